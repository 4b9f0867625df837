#pragma once
// Turns the frame's pointer and keyboard input into widget events: press, drag, click,
// scrolling and text for the focused input field. Installed once per App.
#include "engine/core/Input.h"
#include "engine/core/Ref.h"

namespace engine {

class App;
class Object;
class Selectable;
class ScrollRect;
class InputField;

class EventSystem {
 public:
  static void Install(App& app);  // adds layout + input hooks; safe to call twice

  // The topmost object whose graphic takes hits at a canvas point (null: none).
  static Object* Raycast(App& app, float x, float y);

 private:
  void Process(App& app);
  // Which widget the pointer rests on or presses; each widget then shows its state.
  void UpdateHover(App& app);
  static void ApplyLooks(App& app);
  Ref<Selectable> pressed_;
  Ref<Selectable> hovered_;
  PointerPosition hoverPoint_{-1, -1};
  Ref<ScrollRect> scrolling_;
  Ref<InputField> focused_;
  PointerPosition pressPoint_, lastPoint_;
  bool dragging_ = false;
};

}  // namespace engine
