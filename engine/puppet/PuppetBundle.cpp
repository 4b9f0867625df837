/*
 * Fetches an asset's text from a bundle, after checking that it has the expected kind, and passes
 * it to the matching parser. A model also needs pictures, so its parser gets a callback that looks
 * textures up in the same bundle.
 */
#include "engine/puppet/PuppetBundle.h"

#include "engine/bundle/BundleFormat.h"
#include "engine/media/Picture.h"
#include "engine/puppet/ModelParser.h"
#include "engine/puppet/MotionParser.h"

namespace engine::puppet {
namespace {

// The file of an asset of the given kind.
Result<std::string> AssetOfKind(engine::Bundle& bundle, std::string_view name,
                                std::string_view kind) {
  auto found = bundle.Kind(name);
  if (!found) return Error("no asset \"" + std::string(name) + "\" in the bundle");
  if (*found != kind) {
    return Error("asset \"" + std::string(name) + "\" is a " + *found + ", not a " +
                 std::string(kind));
  }
  auto bytes = bundle.LoadBytes(name);
  if (!bytes) return Error("asset \"" + std::string(name) + "\" cannot be read");
  return std::move(*bytes);
}

}  // namespace

Result<std::shared_ptr<ModelData>> LoadPuppet(engine::Bundle& bundle, std::string_view name) {
  auto json = AssetOfKind(bundle, name, engine::kKindPuppet);
  // Wrapped again because the text and the model are different Result types; the message stays the
  // same.
  if (!json) return Error(json.error());
  auto textures = [&bundle](std::string_view texture) -> std::shared_ptr<engine::Picture> {
    auto kind = bundle.Kind(texture);
    // A missing texture, or one of another kind, gives null, which tells the parser there is no
    // picture.
    if (!kind) return nullptr;
    if (*kind == engine::kKindSprite) {
      auto sprite = bundle.LoadSprite(texture);
      return sprite ? sprite->picture : nullptr;
    }
    if (*kind == engine::kKindBytes) {
      auto bytes = bundle.LoadBytes(texture);
      return bytes ? engine::DecodeImage(*bytes) : nullptr;
    }
    return nullptr;
  };
  return ParseModel(*json, textures);
}

Result<std::shared_ptr<MotionClip>> LoadMotion(engine::Bundle& bundle, std::string_view name) {
  auto json = AssetOfKind(bundle, name, engine::kKindMotion);
  if (!json) return Error(json.error());
  auto clip = ParseMotion(*json);
  // The parser leaves the name empty, and only a successful result holds a clip to write it to.
  if (clip) (*clip)->name = std::string(name);
  return clip;
}

}  // namespace engine::puppet
