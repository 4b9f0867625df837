#pragma once
// A key press that stands for a click: it reaches a widget only where a click at the widget's
// centre would (shown, interactable, nothing drawn over it), and then does what the click does.
namespace engine {
class App;
class Object;
class Selectable;
}  // namespace engine

namespace game {

bool Reachable(engine::App& app, const engine::Object& object);
// Clicks the widget if a click at its centre reaches it; false otherwise.
bool PressIfReachable(engine::App& app, engine::Selectable* widget);

}  // namespace game
