// Every game API reply is read through these helpers.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/net/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::TrimWhitespace(text);
  auto json = engine::ParseJson(text);
  if (!json) return 0;
  // The array must be known to be non-empty before value[0] is read.
  if (json->is_object())
    for (auto& [key, value] : json->items())
      if (value.is_array() && !value.empty()) engine::MemberText(value[0], "uid");
  // Outside the object check, so MemberText also meets roots that are arrays, strings or numbers.
  engine::MemberText(*json, "data");
  return 0;
}
