#pragma once
// What scripted play does on the lobby and the screens of its menu bar, as a player would:
//  - on the main screen it first closes what covers it (the network popup by retrying, the
//    sister app's box, the news, a message);
//  - the first time, it plays on at once, as a new player does: it continues the newest save
//    of the load panel, or with no save at all starts a new game, and plays that route to its
//    end;
//  - back on the main screen after that first route, it plays the main screen's own round,
//    then visits each screen of the menu bar that can be opened, once (a screen with a round of
//    its own (AddRound) plays it there, any other is left again at once); then it opens the
//    selection panel and starts the route's next episode (the "end" row of the list), and
//    when a route has none left it picks the next route. When no route has an episode left,
//    the round is done().
//  - in the story, after the end of a route ("ended"), it takes the way back to the lobby.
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
  // A round of the main screen's own panels, played once there before the menu screens.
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

 private:
  engine::Object* OnMain(engine::App& app);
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
  bool loadTried_ = false;         // the first continue was tried
  bool newGame_ = false;           // no save: the prologue is next
  bool loadAsked_ = false;         // the load question is the one on show
  bool routeEnded_ = false;        // the story reached the end of its route
  bool firstRouteEnded_ = false;   // the route played first is over: the screens come next
  bool done_ = false;
};

}  // namespace velmora
