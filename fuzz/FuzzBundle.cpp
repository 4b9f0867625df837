// Asset bundles are downloaded; every asset of a bundle that opens is loaded as its kind.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/bundle/Bundle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto opened = engine::Bundle::FromBytes(std::string(reinterpret_cast<const char*>(data), size));
  if (!opened) return 0;
  auto& bundle = *opened;
  for (const std::string& name : bundle->AssetNames()) {
    bundle->LoadSprite(name);
    bundle->LoadAudio(name);
    bundle->LoadText(name);
    bundle->LoadBytes(name);
  }
  bundle->Unload();
  return 0;
}
