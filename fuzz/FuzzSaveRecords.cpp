// Save records come back from the game API: one record ("getStoryInfo", the first of "data")
// and the slot list ("countCheck", every member of "data").
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/net/Json.h"
#include "game/common/ServerRequest.h"
#include "game/story/SaveSlots.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto json = engine::ParseJson({reinterpret_cast<const char*>(data), size});
  if (!json) return 0;
  if (auto first = game::FirstRecord(*json)) game::ReadSaveRecord(*first);
  if (json->is_object() && json->contains("data") && (*json)["data"].is_array())
    for (const auto& member : (*json)["data"]) game::ReadSaveRecord(member);
  return 0;
}
