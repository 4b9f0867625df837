#pragma once
// SDL events to engine input. Mouse and the first finger are the primary pointer, in canvas
// coordinates through the letterbox; Escape and AC Back are the back key; text input and the
// editing keys go to the focused input field; the screens' own keys (InputKey) and the wheel
// (InputEvent::Kind::Wheel) are queued for them too. Space and Enter (while no input field has the
// keyboard) press the screen's full-screen touch button, as a finger would, for as long as the
// key is held (see TouchButton.h); the mouse wheel scrolls the list under the pointer.
#include <cstdint>
#include <optional>

#include "engine/core/Input.h"
#include "engine/render/Letterbox.h"

union SDL_Event;

namespace engine {

class App;
class SdlRenderer;

class SdlInput {
 public:
  // Takes every pending SDL event. False once the window was closed.
  bool Pump(App& app, SdlRenderer& renderer);
  // One event; `box` maps window coordinates to the canvas.
  void Handle(const SDL_Event& event, App& app, const Letterbox& box);
  bool closed() const { return closed_; }

 private:
  std::optional<std::int64_t> finger_;  // the touch that is the primary pointer
  std::optional<int> touchKey_;         // the key holding a keyboard touch
  PointerPosition touchPoint_;
  bool closed_ = false;
};

}  // namespace engine
