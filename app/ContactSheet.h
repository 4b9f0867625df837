#pragma once
// The contact sheet: plays the game offscreen by itself and keeps one picture of every screen,
// panel and popup it meets once it has settled, with an index.html showing them side by side.
// Each kept frame is checked: no visible text's ink outside its box, no two visible texts'
// ink on each other, no word broken between two lines because it did not fit its box's width.
// Each fault is printed; the run fails when there is one. Its tour (ContactSheetTour.h) opens
// what autoplay alone does not.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/render/SdlRenderer.h"

namespace engine {
class App;
}

namespace velmora {

class Autoplay;

struct InkFault {
  enum class Kind { Outside, Overlap, BrokenWord };
  Kind kind = Kind::Outside;
  std::string screen, text;
  std::string other;  // the second text of an overlap; the broken word ("Locke/d")
  engine::Rect box, ink, otherInk;
};

// The faults of one recorded frame: each visible text whose ink leaves its box (by more than a
// pixel), each pair of visible texts whose ink meets, and each visible text with a word broken
// between characters. A text is visible unless a cover drawn after it lies over all of its ink,
// or its list shows none of it.
std::vector<InkFault> CheckInk(const std::string& screen,
                               const engine::SdlRenderer::InkRecord& record);

// What a transcript line names as a screen of its own ("scene-Main", "panel-news",
// "popup-슬롯 구매", "choice", ...); "" for lines that show nothing new.
std::string ScreenOfLine(const std::string& line);

class ContactSheet {
 public:
  ContactSheet(std::filesystem::path folder, std::ostream& out);

  // Plays until autoplay has finished (or maxSeconds of game time) and the last screen it met
  // is kept; false on a write error.
  bool Run(engine::App& app, Autoplay& autoplay, engine::SdlRenderer& renderer, double maxSeconds);
  int faults() const { return faults_; }
  // Visits of the tour that could not be made: their screens are neither kept nor checked.
  int missed() const { return missed_; }

 private:
  struct Shot {
    std::string scene, screen, file;
    std::vector<InkFault> faults;
  };
  bool Keep(engine::App& app, engine::SdlRenderer& renderer, const std::string& scene,
            const std::string& screen);
  bool WriteIndex() const;

  std::filesystem::path folder_;
  std::ostream& out_;
  std::vector<Shot> shots_;
  int faults_ = 0;
  int missed_ = 0;
};

}  // namespace velmora
