#pragma once
// The Display of an SDL window: full screen is SDL's desktop full screen (borderless, the
// current display's own mode, no mode switch).
#include "engine/core/Display.h"

struct SDL_Window;

namespace engine {

class SdlDisplay final : public Display {
 public:
  explicit SdlDisplay(SDL_Window* window);
  bool fullScreen() const override;
  bool SetFullScreen(bool on) override;
  WindowSize windowedSize() const override;

 private:
  SDL_Window* window_;
  WindowSize windowed_;  // remembered while full screen
};

}  // namespace engine
