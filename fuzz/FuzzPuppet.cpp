// Puppet models and motions arrive inside downloaded bundles.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/media/Picture.h"
#include "engine/puppet/ModelParser.h"
#include "engine/puppet/MotionParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto texture = engine::MakePicture(2, 2, std::vector<std::uint8_t>(16, 255));
  // Only that they return matters: an error is as good an answer as a model.
  static_cast<void>(engine::puppet::ParseModel(text, [&](std::string_view) { return texture; }));
  static_cast<void>(engine::puppet::ParseMotion(text));
  return 0;
}
