#pragma once
// The main screen's panels and popups. Each is built under its layer, its buttons wired to the
// main screen's controller, and its widgets written into the screen's widget struct:
//   the selection panel "tableContents" (puppets, character tabs, episode rows) under the root;
//   on the popup layer the load panel "LoadUI", the news popup "NewsBox" with its banner strip,
//   the one- and two-button popups "popup"/"popup2", "NetworkPopup" and the sister app's box
//   "QuenwickAppBox".
namespace engine {
class Object;
}

namespace game {

class MainManager;
struct MainWidgets;
struct Settings;

void BuildSelection(engine::Object* root, MainManager& main, MainWidgets& w);
void BuildLoad(engine::Object* layer, MainManager& main, MainWidgets& w);
void BuildNews(engine::Object* layer, MainManager& main, MainWidgets& w);
void BuildPopups(engine::Object* layer, MainManager& main, MainWidgets& w,
                 const Settings& settings);

}  // namespace game
