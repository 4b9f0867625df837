#pragma once
// The scene "Main": the lobby's place. Until the lobby's own builder replaces it, it shows the
// menu bar and the popup layer over a plain background.
namespace engine {
class App;
}

namespace game {

struct Settings;
void BuildMainScene(engine::App& app, const Settings& settings);

}  // namespace game
