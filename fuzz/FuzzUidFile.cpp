// The uid file lies in the player's data folder, where anything may have written it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/common/UidFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const game::UidFileText read = game::ReadUidText({reinterpret_cast<const char*>(data), size});
  if (read.kind != game::UidFileText::Kind::Uid) return 0;
  // A uid that is taken is one this client could have written, and writes back the same.
  if (!game::IsUidShape(read.uid)) __builtin_trap();
  if (game::ReadUidText(game::UidJson(read.uid)).uid != read.uid) __builtin_trap();
  return 0;
}
