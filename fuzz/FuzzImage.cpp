// Pictures come from the asset server and the sister service.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/media/Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto picture = engine::DecodeImage({reinterpret_cast<const char*>(data), size});
  if (picture && picture->rgba.size() != static_cast<size_t>(picture->width) * picture->height * 4)
    __builtin_trap();
  return 0;
}
