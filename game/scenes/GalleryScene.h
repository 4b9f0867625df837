#pragma once
// The scene "Gallery": the character buttons, nine illustration cells with captions, the
// full-size view and the back button; the controller on the root "Gallery".
namespace engine {
class App;
}

namespace game {

struct Settings;
void BuildGalleryScene(engine::App& app, const Settings& settings);

}  // namespace game
