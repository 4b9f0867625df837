#pragma once
// The contact sheet's tour: the screens a play by autoplay alone never opens, opened the way a
// curious player opens them, with the same touches and the back key:
//  - on the bare main screen, the notice (its button, then the popup's OK);
//  - in the gallery, the full view of an open picture (its cell, then a touch on the view);
//  - in the first episode of a route, once a line shows: the history (LOG, the back key), the
//    menu with its save panel, its load panel and its settings (each closed by its own button),
//    and the coin shop of the "+" beside the balance (closed by its back button, then the
//    balance strip by its close button).
// Each visit presses a control, waits for its transcript line (the sheet keeps the screen
// then), and once the game is quiet presses the next one. A visit whose line does not come in
// time is given up and named in missed(); autoplay then takes the game on from there.
#include <string>
#include <vector>

namespace engine {
class App;
}

namespace velmora {

class Autoplay;

// The main screen with nothing over it: its title screen.
bool IsBareMainScreen(engine::App& app);

class ContactSheetTour {
 public:
  ContactSheetTour();
  // One frame: reads the transcript and, when a visit is due, presses what it needs through the
  // autoplay's input. True while the tour has the game (autoplay should hold still).
  bool Act(engine::App& app, Autoplay& autoplay);
  // The visits given up or never come to: their name and why.
  std::vector<std::string> missed() const;

 private:
  struct Step {
    std::string press;      // an object's path; "" for the back key
    std::string awaits;     // the start of the transcript line that says it showed; "" for none
    bool optional = false;  // skipped when the control is not shown
    // A popup's title by its key in the text tables: awaits "popup TITLE |" in the language
    // in force when it is pressed.
    const char* popupTitle = nullptr;
  };
  struct Visit {
    std::string name;
    std::vector<Step> steps;
    bool made = false;
  };
  void ReadTranscript(engine::App& app);
  bool Due(engine::App& app, const Visit& visit) const;
  bool Quiet(engine::App& app, double seconds) const;
  void GiveUp(const std::string& why);

  std::vector<Visit> visits_;
  Visit* current_ = nullptr;
  size_t step_ = 0;
  bool awaiting_ = false;  // the step was pressed; its line has not come yet
  std::string awaited_;    // the start of that line
  double pressedAt_ = 0;
  size_t linesRead_ = 0;
  double lastLine_ = 0;
  std::string scene_;
  bool lineShown_ = false;      // a story line showed in this scene
  std::vector<int> openCells_;  // the gallery page's open cells, as its lines said
  std::vector<std::string> missed_;
};

}  // namespace velmora
