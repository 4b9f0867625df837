#pragma once
// The scene "Main", the lobby: a title screen (the mansion behind, the logo, the chosen
// character standing, the player's name and balance, "이어하기" and the small actions: notice,
// news, FAQ, settings, quit), with its panels and popups (MainPanels); the controllers on the
// root "Main".
namespace engine {
class App;
}

namespace game {

struct Settings;
void BuildMainScene(engine::App& app, const Settings& settings);

}  // namespace game
