#pragma once
// The scene "MyVell": the wardrobe. The character on the stage over the chosen background,
// the five character buttons, the item panel with its three tabs and grid, and the wardrobe's
// own popups; SelectVell places the puppets and runs it.
namespace engine {
class App;
}

namespace game {

struct Settings;
void BuildMyVellScene(engine::App& app, const Settings& settings);

}  // namespace game
