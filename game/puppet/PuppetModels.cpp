#include "game/puppet/PuppetModels.h"

#include "engine/bundle/Bundle.h"
#include "engine/core/Log.h"
#include "engine/puppet/PuppetBundle.h"

namespace game {

using engine::Cat;
using engine::Log;

std::shared_ptr<const engine::puppet::ModelData> ReadPuppetModel(engine::Bundle& bundle,
                                                                 std::string_view name) {
  std::string error;
  auto model = engine::puppet::LoadPuppet(bundle, name, &error);
  if (!model) Log::Warning(Cat("puppet model ", name, ": ", error));
  return model;
}

std::shared_ptr<const engine::puppet::MotionClip> ReadMotionClip(engine::Bundle& bundle,
                                                                 std::string_view name) {
  std::string error;
  auto clip = engine::puppet::LoadMotion(bundle, name, &error);
  // A clip the bundle does not have is an ordinary miss (the caller falls back to "1").
  if (!clip && bundle.Contains(name)) Log::Warning(Cat("motion ", name, ": ", error));
  return clip;
}

}  // namespace game
