#pragma once
// The desktop session's clipboard through SDL (needs the video subsystem of an open window).
#include <string_view>

namespace engine {

bool SetSdlClipboardText(std::string_view text);

}  // namespace engine
