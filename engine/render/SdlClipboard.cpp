/*
 * Puts text on the clipboard through SDL; the string copy adds the terminating null a string_view
 * may lack.
 */
#include "engine/render/SdlClipboard.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"

namespace engine {

bool SetSdlClipboardText(std::string_view text) {
  if (SDL_SetClipboardText(std::string(text).c_str()) == 0) return true;
  Log::Warning(Cat("clipboard: ", SDL_GetError()));
  return false;
}

}  // namespace engine
