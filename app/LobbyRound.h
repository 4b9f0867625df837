#pragma once
// What scripted play does on the lobby and the screens of its menu bar, as a player would:
//  - on the main screen it first closes what covers it (the network popup by retrying, the
//    sister app's box, the news, a message), then looks at the load panel once: a new player
//    with no save starts a new game (the prologue and the first route) before anything else,
//    a player with saves continues the newest of them (its row, then "yes") and plays on;
//  - back on the main screen (after that first story), it visits each screen of
//    the menu bar that can be opened, once, the shop first (its free coins pay for the
//    wardrobe's purchases); a screen with a round of its own (AddRound) plays it there, any
//    other is left again at once; then the main screen's own round (SetMainRound: the
//    settings, whose name change costs coins too) is played once;
//  - then it plays on: it opens the selection panel and starts
//    the route's next episode (the "end" row of the list), and when a route has none left it
//    picks the next route. When no route has an episode left, the round is done().
//  - in the story, after the end of a route ("ended"), it takes the way back to the lobby;
//    when the story asks for coins the player no longer has (the shop's free coins are
//    claimed once, in the shop round), the round is done() with that as its end.
// It names the button to press; the caller presses it.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {
class App;
class Object;
}  // namespace engine

namespace velmora {

class LobbyRound {
 public:
  // A screen's own round: called once the screen is quiet; true while it has something
  // more to do there, false when it is done and the lobby can be reached again.
  using Round = std::function<bool(engine::App&)>;
  void AddRound(const std::string& scene, Round round) { rounds_[scene] = std::move(round); }
  // A round of the main screen's own panels, played once there after the menu screens.
  void SetMainRound(Round round) { mainRound_ = std::move(round); }

  // One transcript line, in order.
  void ReadLine(const std::string& line);
  // Whether it acts on the scene shown (the lobby, a menu screen, a story after its route
  // ended).
  bool Handles(engine::App& app) const;
  // The button to press now (nullptr: nothing, or the round acted itself); backKey is set
  // when the back key is what to press.
  engine::Object* Next(engine::App& app, bool& backKey);

  bool done() const { return done_; }
  // Why the round is done: every route played, or no coins left for the next episode.
  const std::string& end() const { return end_; }

 private:
  engine::Object* OnMain(engine::App& app);
  engine::Object* CheckSaves(engine::App& app);
  engine::Object* ContinueSave(engine::App& app);
  void Finish(const std::string& why);
  engine::Object* PlayOn(engine::App& app);
  engine::Object* OnMenuScreen(engine::App& app, bool& backKey);

  struct Row {
    int episode = 0;
    std::string state;  // "open", "end", "locked"
  };
  std::map<std::string, Round> rounds_;
  Round mainRound_;
  std::set<std::string> visited_;  // menu screens seen this run
  std::vector<Row> rows_;          // the episode list on show
  std::set<int> routesWithout_;    // routes whose list had no episode left to start
  std::string scene_;              // the scene on show, from the transcript
  std::string savedRow_;           // the load panel's row of the newest save, to continue
  bool savesChecked_ = false;      // the load panel was read once
  bool newGame_ = false;           // no save: the prologue is next
  bool loadAsked_ = false;         // the load question is the one on show
  bool routeEnded_ = false;        // the story reached the end of its route
  bool done_ = false;
  std::string end_;
};

}  // namespace velmora
