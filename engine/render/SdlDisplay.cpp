/*
 * Toggles SDL's desktop full screen, with the window's own flags as the state, and saves the
 * windowed size before a switch so it can still be reported.
 */
#include "engine/render/SdlDisplay.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

SdlDisplay::SdlDisplay(SDL_Window* window) : window_(window) {
  SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
}

bool SdlDisplay::fullScreen() const {
  // The constant also contains the SDL_WINDOW_FULLSCREEN bit, so a nonzero test would accept that
  // mode too; all its bits must match.
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
         SDL_WINDOW_FULLSCREEN_DESKTOP;
}

bool SdlDisplay::SetFullScreen(bool on) {
  if (on == fullScreen()) return true;
  if (on) SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(Cat("full screen ", on ? "on" : "off", " refused: ", SDL_GetError()));
    return false;
  }
  return true;
}

WindowSize SdlDisplay::windowedSize() const {
  if (fullScreen()) return windowed_;
  WindowSize size;
  SDL_GetWindowSize(window_, &size.width, &size.height);
  return size;
}

}  // namespace engine
