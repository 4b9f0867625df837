#pragma once
// The Display of an SDL window: full screen is SDL's desktop full screen (borderless, the
// current display's own mode, no mode switch). Where no window manager carries the change out
// (a bare X server), the window is moved and sized by hand, so the size SDL draws at is the
// size the window really has.
#include "engine/core/Display.h"

struct SDL_Window;
struct SDL_Rect;

namespace engine {

class SdlDisplay final : public Display {
 public:
  explicit SdlDisplay(SDL_Window* window);
  bool fullScreen() const override;
  bool SetFullScreen(bool on) override;
  WindowSize windowedSize() const override;

  // The size the window has on the screen, asked of the window system (SDL's own record is
  // the size it last asked for).
  static WindowSize ActualSize(SDL_Window* window);

 private:
  // True once the window has the wanted size, both as SDL records it and really; pumps events
  // for at most `patienceMs` while it waits.
  bool WaitForSize(WindowSize wanted, int patienceMs) const;
  void Place(const SDL_Rect& bounds);

  SDL_Window* window_;
  WindowSize windowed_;  // remembered while full screen
  int windowedX_ = 0, windowedY_ = 0;
};

}  // namespace engine
