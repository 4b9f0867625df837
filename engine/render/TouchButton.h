#pragma once
// The screen's full-screen touch button, for keyboard and scripted touches: a shown,
// interactable Button whose visible rectangle (after clipping, inside the canvas) covers at
// least kTouchButtonCover of the canvas, and which takes a touch at the centre of that
// rectangle (the topmost hit there is the button or lies inside it). Of several, the
// topmost wins.
#include <optional>
#include <string_view>

#include "engine/core/Input.h"

namespace engine {

class App;
class Button;
class Selectable;

inline constexpr float kTouchButtonCover = 0.8f;

struct TouchTarget {
  Button* button;
  PointerPosition point;  // where a touch lands on it, in canvas coordinates
};

std::optional<TouchTarget> FindTouchButton(App& app);

// The shown, interactable control (button, toggle, input field) whose own text (on it or on a
// child of it, or an empty field's placeholder) reads `label` (as a whole or as its first line),
// and which takes a touch at the centre of its visible rectangle: what a player reading the screen
// would touch. Of several, the topmost wins. For scripted players outside the process (the browser
// test).
struct LabelledControl {
  Selectable* control;
  PointerPosition point;  // in canvas coordinates
};
std::optional<LabelledControl> FindLabelledControl(App& app, std::string_view label);

// True while an input field has the keyboard (then Space and Enter type, not touch).
bool AnyInputFieldFocused(App& app);

}  // namespace engine
