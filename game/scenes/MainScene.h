#pragma once
// The scene "Main", the lobby: the main screen with its buttons (notice, news, load, FAQ,
// quit), the selection panel (puppets, character buttons, episode list) and, above the menu
// bar, the news popup with the banner strip, the one- and two-button popups, the load panel,
// the network popup and the sister-app box; the controllers on the root "Main".
namespace engine {
class App;
}

namespace game {

struct Settings;
void BuildMainScene(engine::App& app, const Settings& settings);

}  // namespace game
