#pragma once
// The window's size and the full-screen choice, kept in the config file ("window": "WxH",
// "fullscreen": "on"|"off") for the next start. The file's other settings stay as they are; a
// file that is not a JSON object is left alone.
#include <filesystem>

#include "engine/core/Display.h"
#include "engine/core/Result.h"

namespace velmora {

engine::Result<void> KeepWindowChoice(const std::filesystem::path& configFile,
                                      engine::WindowSize size, bool fullScreen);

}  // namespace velmora
