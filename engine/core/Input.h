#pragma once
// Per-frame input state, filled by the App from queued backend or test events.
#include <string>
#include <vector>

namespace engine {

struct PointerPosition {
  float x = 0, y = 0;  // canvas coordinates, origin top left, y down
};

struct Touch {
  int id = 0;
  PointerPosition position = {};
  enum class Phase { Began, Moved, Stationary, Ended } phase = Phase::Began;
};

enum class InputKey { Submit, Backspace, Delete, Left, Right, Home, End, Tab };

struct InputEvent {
  enum class Kind { PointerMove, PointerPress, PointerRelease, BackPress, BackRelease, Text, Key };
  Kind kind = Kind::PointerMove;
  PointerPosition position = {};
  std::string text = {};
  InputKey key = InputKey::Submit;
};

struct Input {
  // Primary pointer (mouse or first touch).
  bool pointerDown = false;  // pressed this frame
  bool pointerHeld = false;
  bool pointerUp = false;  // released this frame
  PointerPosition pointer;
  std::vector<Touch> touches;
  // Back key (Escape on the desktop).
  bool backDown = false;
  bool backUp = false;
  bool backHeld = false;
  // Typed text and editing keys of this frame, for the focused input field.
  std::string text = {};
  std::vector<InputKey> keys;
  // The design canvas the pointer is mapped into.
  int screenWidth = 720;
  int screenHeight = 1280;
};

}  // namespace engine
