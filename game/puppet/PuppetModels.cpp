/*
 * Turns the result-or-error values of the engine's puppet loaders into plain shared pointers, so a
 * caller only has to test for null; the error text ends here as a log warning.
 */
#include "game/puppet/PuppetModels.h"

#include "engine/bundle/Bundle.h"
#include "engine/core/Log.h"
#include "engine/puppet/PuppetBundle.h"

namespace game {

using engine::Cat;
using engine::Log;

std::shared_ptr<const engine::puppet::ModelData> ReadPuppetModel(engine::Bundle& bundle,
                                                                 std::string_view name) {
  auto model = engine::puppet::LoadPuppet(bundle, name);
  if (!model) Log::Warning(Cat("puppet model ", name, ": ", model.error()));
  // An error result holds no value, so value_or gives null. The move comes after the warning,
  // which still reads the error.
  return std::move(model).value_or(nullptr);
}

std::shared_ptr<const engine::puppet::MotionClip> ReadMotionClip(engine::Bundle& bundle,
                                                                 std::string_view name) {
  auto clip = engine::puppet::LoadMotion(bundle, name);
  // A clip the bundle does not have is an ordinary miss (the caller falls back to "1").
  if (!clip && bundle.Contains(name)) Log::Warning(Cat("motion ", name, ": ", clip.error()));
  return std::move(clip).value_or(nullptr);
}

}  // namespace game
