#include "engine/puppet/PuppetBundle.h"

#include "engine/bundle/BundleFormat.h"
#include "engine/media/Picture.h"
#include "engine/puppet/ModelParser.h"
#include "engine/puppet/MotionParser.h"

namespace engine::puppet {
namespace {

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// The file of an asset of the given kind, or nothing with the reason in `error`.
std::optional<std::string> AssetOfKind(engine::Bundle& bundle, std::string_view name,
                                       std::string_view kind, std::string* error) {
  auto found = bundle.Kind(name);
  if (!found) {
    SetError(error, "no asset \"" + std::string(name) + "\" in the bundle");
    return std::nullopt;
  }
  if (*found != kind) {
    SetError(error,
             "asset \"" + std::string(name) + "\" is a " + *found + ", not a " + std::string(kind));
    return std::nullopt;
  }
  auto bytes = bundle.LoadBytes(name);
  if (!bytes) SetError(error, "asset \"" + std::string(name) + "\" cannot be read");
  return bytes;
}

}  // namespace

std::shared_ptr<ModelData> LoadPuppet(engine::Bundle& bundle, std::string_view name,
                                      std::string* error) {
  auto json = AssetOfKind(bundle, name, engine::kKindPuppet, error);
  if (!json) return nullptr;
  auto textures = [&bundle](std::string_view texture) -> std::shared_ptr<engine::Picture> {
    auto kind = bundle.Kind(texture);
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
  return ParseModel(*json, textures, error);
}

std::shared_ptr<MotionClip> LoadMotion(engine::Bundle& bundle, std::string_view name,
                                       std::string* error) {
  auto json = AssetOfKind(bundle, name, engine::kKindMotion, error);
  if (!json) return nullptr;
  auto clip = ParseMotion(*json, error);
  if (clip) clip->name = std::string(name);
  return clip;
}

}  // namespace engine::puppet
