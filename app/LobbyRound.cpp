#include "app/LobbyRound.h"

#include <charconv>

#include "app/ShownControls.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/common/GameManager.h"
#include "game/common/MainMenu.h"
#include "game/common/UiText.h"

namespace velmora {

using engine::Cat;
using engine::Log;

namespace {

constexpr int kRoutes = 5;

// The button's object at the path when it is shown and takes presses.
engine::Object* ButtonAt(engine::App& app, const std::string& path) {
  engine::Button* button = ShownButton(app, path);
  return button ? &button->object() : nullptr;
}

// A shown, pressable button whose label is the text.
engine::Object* ButtonLabelled(engine::App& app, const std::string& label) {
  for (engine::Object* root : app.Roots())
    for (auto* button : root->GetComponentsInChildren<engine::Button>())
      if (button->IsInteractable())
        if (auto* text = button->object().GetComponentInChildren<engine::Text>();
            text && text->text == label)
          return &button->object();
  return nullptr;
}

std::string TextAt(engine::App& app, const std::string& path) {
  engine::Object* o = app.FindObject(path);
  auto* text = o ? o->GetComponent<engine::Text>() : nullptr;
  return text ? text->text : std::string();
}

// The row of the load panel with the newest save time; empty when no row has a save.
std::string NewestSaveRow(engine::App& app) {
  std::string newest, row;
  for (int i = -1; i < 20; ++i) {
    std::string path = "MainPopups/LoadUI/List/Content/" +
                       (i < 0 ? std::string("auto") : "slot" + std::to_string(i));
    std::string time = TextAt(app, path + "/time");
    if (!time.empty() && time > newest) newest = time, row = path;
  }
  return row;
}

// The menu bar's screens in the order they are visited: the shop first (its free coins pay for
// what the other screens sell), then the others in the bar's own order.
std::vector<std::string> VisitOrder(const std::vector<std::string>& bar) {
  std::vector<std::string> order;
  for (const auto& scene : bar)
    if (scene == "Shop")
      order.insert(order.begin(), scene);
    else
      order.push_back(scene);
  return order;
}

game::MainMenu* Menu() {
  return game::GameManager::ins ? game::GameManager::ins->mainMenu.get() : nullptr;
}

}  // namespace

void LobbyRound::ReadLine(const std::string& line) {
  if (line.starts_with("ended ")) {
    routeEnded_ = true;
  } else if (line.starts_with("episode ")) {
    // "episode N | TITLE | STATE"; episode 1... starts a new list.
    Row row;
    const char* begin = line.data() + 8;
    std::from_chars(begin, line.data() + line.size(), row.episode);
    row.state = line.substr(line.rfind(" | ") + 3);
    if (rows_.empty() || row.episode <= rows_.back().episode) rows_.clear();
    rows_.push_back(row);
  } else if (line.starts_with("scene ")) {
    rows_.clear();
    scene_ = line.substr(6);
    if (line == "scene Main") routeEnded_ = false;
  } else if (scene_ == "Story" && line.starts_with("popup " + game::Tr("coins.lack.title") + " ")) {
    // The next episode costs more than the player has, and the shop's free coins are spent.
    Finish("too few coins for the next episode; the run ends here");
  }
}

void LobbyRound::Finish(const std::string& why) {
  if (done_) return;
  Log::Info(Cat("autoplay: ", why));
  end_ = why;
  done_ = true;
}

bool LobbyRound::Handles(engine::App& app) const {
  const std::string& scene = app.scenes().Current();
  if (scene == "Main") return !done_;
  if (scene == "Story") return routeEnded_;
  game::MainMenu* menu = Menu();
  if (!menu) return false;
  for (const auto& entry : menu->menuName)
    if (entry == scene) return true;
  return false;
}

engine::Object* LobbyRound::Next(engine::App& app, bool& backKey) {
  backKey = false;
  const std::string& scene = app.scenes().Current();
  if (scene == "Main") return OnMain(app);
  if (scene == "Story") {
    // The route's end asks where to go; its first answer leads to the main screen.
    if (engine::Object* home = ButtonAt(app, "PopupCanvas/Popup2/ok")) return home;
    return ButtonLabelled(app, game::Tr("story.toMain"));
  }
  return OnMenuScreen(app, backKey);
}

engine::Object* LobbyRound::OnMenuScreen(engine::App& app, bool& backKey) {
  const std::string& scene = app.scenes().Current();
  visited_.insert(scene);
  if (auto round = rounds_.find(scene); round != rounds_.end() && round->second(app))
    return nullptr;  // the screen's round goes on
  // Done here: back to the lobby through the menu bar, else with the back key.
  if (engine::Object* main = ButtonAt(app, "MenuBar/Bar/Main")) return main;
  backKey = true;
  return nullptr;
}

engine::Object* LobbyRound::OnMain(engine::App& app) {
  // What covers the lobby first.
  for (const char* path :
       {"MainPopups/NetworkPopup/Retry", "MainPopups/QuenwickAppBox/Close",
        "MainPopups/NewsBox/Close", "MainPopups/popup/ok", "Main/tableContents/lastEpisodePop/ok",
        "KeepGoingObject/PopUp/popup/ok", "KeepGoingObject/PopUp/GameEnd/cancel"})
    if (engine::Object* button = ButtonAt(app, path)) return button;
  if (ShownAt(app, "MainPopups/popup2")) {
    const bool load = loadAsked_;
    loadAsked_ = false;
    return ButtonAt(app, load ? "MainPopups/popup2/Yes" : "MainPopups/popup2/No");
  }
  // A new player's first step is the story: with no save, the prologue and the first route
  // come before the menu screens.
  if (!savesChecked_) return CheckSaves(app);
  if (newGame_) {
    if (ShownAt(app, "MainPopups/LoadUI")) return ButtonAt(app, "MainPopups/LoadUI/Back");
    newGame_ = false;
    Log::Info("autoplay: no save; a new game");
    return ButtonAt(app, "MenuBar/Prologue");
  }
  // A player with a save continues it first, as a new player starts the story first.
  if (!savedRow_.empty()) return ContinueSave(app);
  if (ShownAt(app, "MainPopups/LoadUI")) return ButtonAt(app, "MainPopups/LoadUI/Back");
  // Each screen of the menu bar once; the shop before the wardrobe, so that the wardrobe's
  // purchases can use the coins earned on the shop's free tab.
  if (game::MainMenu* menu = Menu())
    for (const auto& scene : VisitOrder(menu->menuName)) {
      if (scene == "Main" || visited_.count(scene)) continue;
      if (engine::Object* entry = ButtonAt(app, "MenuBar/Bar/" + scene)) {
        visited_.insert(scene);
        Log::Info(Cat("autoplay: visits ", scene));
        return entry;
      }
    }
  // The main screen's own panels (the settings), after the menu screens.
  if (mainRound_ && mainRound_(app)) return nullptr;
  mainRound_ = nullptr;
  return PlayOn(app);
}

engine::Object* LobbyRound::CheckSaves(engine::App& app) {
  if (!ShownAt(app, "MainPopups/LoadUI")) return ButtonAt(app, "Main/Buttons/Load");
  savesChecked_ = true;
  savedRow_ = NewestSaveRow(app);
  newGame_ = savedRow_.empty();
  if (!newGame_) return ContinueSave(app);
  return ButtonAt(app, "MainPopups/LoadUI/Back");
}

// The newest save on the load panel, asked for as a player asks: its row, then "yes".
engine::Object* LobbyRound::ContinueSave(engine::App& app) {
  if (!ShownAt(app, "MainPopups/LoadUI")) return ButtonAt(app, "Main/Buttons/Load");
  std::string row = NewestSaveRow(app);
  savedRow_.clear();
  if (row.empty()) return ButtonAt(app, "MainPopups/LoadUI/Back");
  Log::Info(Cat("autoplay: continues the save of ", TextAt(app, row + "/time")));
  loadAsked_ = true;
  return ButtonAt(app, row);
}

engine::Object* LobbyRound::PlayOn(engine::App& app) {
  if (ShownAt(app, "MainPopups/LoadUI")) return ButtonAt(app, "MainPopups/LoadUI/Back");
  if (!ShownAt(app, "Main/tableContents")) return ButtonAt(app, "MenuBar/StoryView");
  // The selection panel: the route's next episode, else the next route.
  const int route = game::GameManager::ins ? game::GameManager::ins->mainSelChar : 1;
  if (rows_.empty()) return nullptr;  // the list is on its way
  for (const Row& row : rows_)
    if (row.state == "end") {
      Log::Info(Cat("autoplay: starts route ", route, " episode ", row.episode));
      return ButtonAt(app,
                      "Main/tableContents/EpisodeList/Content/Ep" + std::to_string(row.episode));
    }
  routesWithout_.insert(route);
  for (int step = 1; step <= kRoutes; ++step) {
    int next = (route - 1 + step) % kRoutes + 1;
    if (routesWithout_.count(next)) continue;
    rows_.clear();
    return ButtonAt(app, "Main/tableContents/Characters/Char" + std::to_string(next));
  }
  Finish("every route is played");
  return nullptr;
}

}  // namespace velmora
