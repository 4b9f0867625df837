#include "game/puppet/PuppetModels.h"

#include "engine/bundle/Bundle.h"
#include "engine/bundle/BundleFormat.h"
#include "engine/core/Log.h"
#include "engine/puppet/ModelParser.h"
#include "engine/puppet/MotionParser.h"

namespace game {

using engine::Cat;
using engine::Log;

namespace {

std::optional<std::string> AssetOfKind(engine::Bundle& bundle, std::string_view name,
                                       std::string_view kind) {
  auto found = bundle.Kind(name);
  if (!found || *found != kind) return std::nullopt;
  return bundle.LoadBytes(name);
}

}  // namespace

std::shared_ptr<const engine::puppet::ModelData> ReadPuppetModel(engine::Bundle& bundle,
                                                                 std::string_view name) {
  auto json = AssetOfKind(bundle, name, engine::kKindPuppet);
  if (!json) {
    Log::Warning(Cat("no puppet model ", name, " in the bundle"));
    return nullptr;
  }
  std::string error;
  auto data = engine::puppet::ParseModel(
      *json,
      [&bundle](std::string_view texture) -> std::shared_ptr<engine::Picture> {
        auto sprite = bundle.LoadSprite(texture);
        return sprite ? sprite->picture : nullptr;
      },
      &error);
  if (!data) Log::Warning(Cat("puppet model ", name, " does not read: ", error));
  return data;
}

std::shared_ptr<const engine::puppet::MotionClip> ReadMotionClip(engine::Bundle& bundle,
                                                                 std::string_view name) {
  auto json = AssetOfKind(bundle, name, engine::kKindMotion);
  if (!json) return nullptr;
  std::string error;
  auto clip = engine::puppet::ParseMotion(*json, &error);
  if (!clip) {
    Log::Warning(Cat("motion ", name, " does not read: ", error));
    return nullptr;
  }
  clip->name = std::string(name);
  return clip;
}

}  // namespace game
