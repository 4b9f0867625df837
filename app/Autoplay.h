#pragma once
// Scripted play for headless runs and tests, as an agreeable player would play:
//  - answers: when answers are shown (the "choice N | LABEL" lines of the transcript) it
//    touches the button that carries the label of the next listed answer (then always the
//    first);
//  - touch on: it touches the screen's full-screen touch button every half second;
//  - a clip playing (the intro): it touches it, to skip it;
//  - forms, once the screen has been quiet for a second (no new transcript line, no request in
//    flight, no clip playing): it types AutoplayName into an empty input field, ticks an unticked
//    check box that is in no group, or else touches a button: of the buttons that take touches, the
//    one pressed least so far, the topmost of those (so a press that changed nothing is followed by
//    the next button). A next button (named "NextBtn", the preview's included) goes first, as a
//    player moving forward presses it. A retry button (its label holds the interface's "retry"
//    words) is pressed at most kMaxRetries times in a row; wanting it once more gives the run up:
//    gaveUp(). The same holds for error popups (a failed download's or the boot's network
//    popup): the popups of one attempt count once, and a (kMaxRetries + 1)th attempt that ends
//    in one before the story moves on gives the run up: gaveUpOnErrors();
//  - a stuck screen: when nothing has changed for kStuckSeconds (no new transcript line, no
//    request in flight, no clip playing), it leaves the screen as a player would: the back key,
//    then the menu bar's way to the main screen, in turn; each such screen is kept in
//    stuckScreens(). When kMaxEscapes tries in a row change nothing, the run is stuckForGood();
//  - on the lobby and the screens of its menu bar it plays the lobby round (LobbyRound.h): a
//    new player starts with the prologue and the first route; then it visits each screen
//    once (the wardrobe plays WardrobeRound there), then continues a save or starts the next
//    episode, and after the end of a route
//    ("ended" in the transcript) it goes back and picks the next route; when no route has an
//    episode left, or the next episode wants coins the player no longer has, the run is
//    finished().
// Every touch is a real press and release through the input queue, one frame apart.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "app/LobbyRound.h"
#include "app/WardrobeRound.h"
#include "engine/core/Input.h"
#include "engine/ui/DrawOrder.h"

namespace engine {
class App;
class Object;
}  // namespace engine

namespace velmora {

// The name autoplay types into an empty field: a name in the script of the language in force.
inline const char* AutoplayName(bool global) {
  return global ? "Player" : "플레이어";
}
inline constexpr int kMaxRetries = 3;       // retry presses in a row before the run gives up
inline constexpr double kStuckSeconds = 6;  // game seconds without change before a screen is left
inline constexpr int kMaxEscapes = 6;       // tries in a row to leave a stuck screen

class Autoplay {
 public:
  // language: the one the settings round chooses ("en" unless the run was started in one).
  explicit Autoplay(std::vector<int> answers = {}, std::string language = "en");

  // Queues this frame's input; call before each App::Step.
  void BeforeFrame(engine::App& app);

  int touches() const { return touches_; }
  int answered() const { return answered_; }
  // Every route is played: nothing more to play.
  bool finished() const { return lobby_.done(); }
  // The lobby round, where a screen of the menu bar plugs in its own round.
  LobbyRound& lobby() { return lobby_; }
  // A retry was wanted a (kMaxRetries + 1)th time in a row: the run should end as failed.
  bool gaveUp() const { return gaveUp_; }
  // Of those, the runs given up because error popups kept coming back.
  bool gaveUpOnErrors() const { return gaveUpOnErrors_; }
  // The screens it had to leave because nothing changed on them, in order (a scene name,
  // "Main" included, once per time it got stuck).
  const std::vector<std::string>& stuckScreens() const { return stuck_; }
  // Neither the back key nor the menu bar got a stuck screen moving: the run should end.
  bool stuckForGood() const { return stuckForGood_; }
  // The wardrobe's own round (a round of the lobby's) has been played.
  bool wardrobeRoundDone() const { return wardrobe_.Done(); }

  // No input is waiting for the coming frames: another player of the same game (the contact
  // sheet's tour) may take a turn without splitting a touch.
  bool idle() const { return queued_.empty(); }
  // A touch on the control (a click when something lies on top of it), and the back key: queued
  // for the coming frames, which BeforeFrame plays out.
  bool PressControl(engine::App& app, engine::Object& button);
  void PressBackKey();

 private:
  void ReadTranscript(engine::App& app);
  bool PickAnswer(engine::App& app);
  bool FillForm(engine::App& app);
  bool PressNext(engine::App& app, const std::vector<engine::DrawEntry>& order);
  bool Press(engine::Object& button);
  bool PlayLobby(engine::App& app);
  void Tap(engine::PointerPosition at);
  void LeaveStuckScreen(engine::App& app);
  void CountErrorPopup();

  struct Choice {
    int number;
    std::string label;
  };
  std::vector<int> answers_;
  std::vector<Choice> choices_;                         // the question being asked; empty: none
  std::deque<std::vector<engine::InputEvent>> queued_;  // input for the coming frames
  size_t linesRead_ = 0;
  double lastLine_ = 0;    // game time of the newest transcript line
  double lastBusy_ = 0;    // game time work was last under way
  double nextTouch_ = 0;   // game time of the next touch on the touch button
  double nextPick_ = 0;    // game time of the next attempt at an answer
  double nextForm_ = 0;    // game time of the next form action
  double lastEscape_ = 0;  // game time a stuck screen was last tried to be left
  int escapes_ = 0;        // tries to leave since the last change
  std::vector<std::string> stuck_;
  bool stuckForGood_ = false;
  std::map<std::string, int> presses_;  // form buttons pressed so far, by path
  int pickAttempts_ = 0;
  int touches_ = 0, answered_ = 0;
  int retriesInRow_ = 0;
  int errorRoundsInRow_ = 0;     // attempts that ended in an error popup, since the story moved on
  bool errorRoundOpen_ = false;  // this attempt's error popup has been counted
  bool gaveUp_ = false;
  bool gaveUpOnErrors_ = false;
  LobbyRound lobby_;
  WardrobeRound wardrobe_;
};

}  // namespace velmora
