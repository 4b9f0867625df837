#include "engine/render/SdlDisplay.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

bool operator==(const WindowSize& a, const WindowSize& b) {
  return a.width == b.width && a.height == b.height;
}

WindowSize RecordedSize(SDL_Window* window) {
  WindowSize size;
  SDL_GetWindowSize(window, &size.width, &size.height);
  return size;
}

#if defined(SDL_VIDEO_DRIVER_X11)
bool X11Window(SDL_Window* window, ::Display*& display, ::Window& handle) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  handle = info.info.x11.window;
  return display != nullptr;
}
#endif

}  // namespace

WindowSize SdlDisplay::ActualSize(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  ::Display* display = nullptr;
  ::Window handle = 0;
  XWindowAttributes attributes;
  if (X11Window(window, display, handle) && XGetWindowAttributes(display, handle, &attributes))
    return {attributes.width, attributes.height};
#endif
  return RecordedSize(window);
}

SdlDisplay::SdlDisplay(SDL_Window* window) : window_(window) {
  SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
  SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
}

bool SdlDisplay::fullScreen() const {
  // The constant also contains the SDL_WINDOW_FULLSCREEN bit, so a nonzero test would accept that
  // mode too; all its bits must match.
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
         SDL_WINDOW_FULLSCREEN_DESKTOP;
}

bool SdlDisplay::SetFullScreen(bool on) {
  if (on == fullScreen()) return true;
  if (on) {
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
    SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
  }
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(Cat("full screen ", on ? "on" : "off", " refused: ", SDL_GetError()));
    return false;
  }
  SDL_Rect bounds{0, 0, 0, 0};
  int index = SDL_GetWindowDisplayIndex(window_);
  if (on && SDL_GetDisplayBounds(index < 0 ? 0 : index, &bounds) != 0) return true;
  const WindowSize wanted = on ? WindowSize{bounds.w, bounds.h} : windowed_;
  // A window manager answers within a few frames; without one the size never follows.
  if (WaitForSize(wanted, 250)) return true;
  // No window manager took the change: SDL draws at the size it asked for (or, coming back,
  // still at the full screen's) while the window keeps its own. The window is given the size
  // itself, so what is drawn is what shows.
  Log::Info(Cat("full screen ", on ? "on" : "off", ": the window kept its size; resizing it"));
  if (on) {
    Place(bounds);
  } else {
    SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
    SDL_SetWindowPosition(window_, windowedX_, windowedY_);
  }
  // The X server has the new size at once; SDL learns it from an event that a busy machine
  // can hold back for a while.
  if (WaitForSize(wanted, 2000)) return true;
  // Still apart: back to the window as it is, at the size it really has.
  WindowSize actual = ActualSize(window_);
  Log::Warning(Cat("full screen ", on ? "on" : "off", ": the window stays ", actual.width, "x",
                   actual.height));
  if (on) SDL_SetWindowFullscreen(window_, 0);
  SDL_SetWindowSize(window_, actual.width, actual.height);
  return !on;
}

bool SdlDisplay::WaitForSize(WindowSize wanted, int patienceMs) const {
  auto there = [&] {
    WindowSize recorded = RecordedSize(window_);
    return ActualSize(window_) == recorded && recorded == wanted;
  };
  for (int waited = 0; waited < patienceMs; waited += 10) {
    SDL_PumpEvents();
    if (there()) return true;
    SDL_Delay(10);
  }
  return there();
}

void SdlDisplay::Place(const SDL_Rect& bounds) {
#if defined(SDL_VIDEO_DRIVER_X11)
  ::Display* display = nullptr;
  ::Window handle = 0;
  if (X11Window(window_, display, handle)) {
    XMoveResizeWindow(display, handle, bounds.x, bounds.y, static_cast<unsigned>(bounds.w),
                      static_cast<unsigned>(bounds.h));
    XSync(display, False);
  }
#else
  (void)bounds;
#endif
}

WindowSize SdlDisplay::windowedSize() const {
  if (fullScreen()) return windowed_;
  return RecordedSize(window_);
}

}  // namespace engine
