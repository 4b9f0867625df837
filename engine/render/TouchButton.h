#pragma once
// The screen's full-screen touch button, for keyboard and scripted touches: a shown,
// interactable Button whose visible rectangle (after clipping, inside the canvas) covers at
// least kTouchButtonCover of the canvas, and which takes a touch at the centre of that
// rectangle (the topmost hit there is the button or lies inside it). Of several, the
// topmost wins.
#include <optional>

#include "engine/core/Input.h"

namespace engine {

class App;
class Button;

inline constexpr float kTouchButtonCover = 0.8f;

struct TouchTarget {
  Button* button;
  PointerPosition point;  // where a touch lands on it, in canvas coordinates
};

std::optional<TouchTarget> FindTouchButton(App& app);

// True while an input field has the keyboard (then Space and Enter type, not touch).
bool AnyInputFieldFocused(App& app);

}  // namespace engine
