#pragma once
// Per-frame input state, filled by the App from queued backend or test events.
#include <algorithm>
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

// Editing keys for the focused input field, then the keys the screens use for themselves
// (the letters and digits only arrive while no input field has the keyboard). `FullScreen` is
// F11 or Alt+Enter.
enum class InputKey {
  Submit,
  Backspace,
  Delete,
  Left,
  Right,
  Home,
  End,
  Tab,
  PageUp,
  PageDown,
  Ctrl,
  A,
  S,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  FullScreen
};

struct InputEvent {
  enum class Kind {
    PointerMove,
    PointerPress,
    PointerRelease,
    BackPress,
    BackRelease,
    Text,
    Key,
    KeyRelease,
    Wheel  // position.y: notches, up positive
  };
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
  std::vector<InputKey> keys;  // pressed this frame (key repeats included)
  std::vector<InputKey> held;  // down now
  float wheel = 0;             // wheel notches of this frame, up positive
  bool Pressed(InputKey key) const;
  bool Held(InputKey key) const;
  // The design canvas the pointer is mapped into.
  int screenWidth = 720;
  int screenHeight = 1280;
};

inline bool Input::Pressed(InputKey key) const {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}
inline bool Input::Held(InputKey key) const {
  return std::find(held.begin(), held.end(), key) != held.end();
}

}  // namespace engine
