// A desktop entry is a file any installed package (or the user) may have written; the shop
// reads the one named after a partner app to learn whether it is installed.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/platform/DesktopEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto program = engine::ReadDesktopEntry(text)) {
    // What a read entry names is looked up only as an absolute path or on the search path.
    engine::IsExecutableFound(program->exec, "/nonexistent");
    if (!program->tryExec.empty()) engine::IsExecutableFound(program->tryExec, "");
  }
  return 0;
}
