#pragma once
// Puppet models and motion clips from an asset bundle. A model is an asset of kind "puppet";
// its textures are assets of kind "sprite" (or "bytes" holding PNG/JPEG) in the same bundle.
// A clip is an asset of kind "motion". Anything missing or malformed gives an error saying why.
#include <memory>
#include <string>
#include <string_view>

#include "engine/bundle/Bundle.h"
#include "engine/puppet/ModelData.h"
#include "engine/puppet/MotionClip.h"

namespace engine::puppet {

Result<std::shared_ptr<ModelData>> LoadPuppet(engine::Bundle& bundle, std::string_view name);

// The clip's `name` is set to the asset name it was loaded under.
Result<std::shared_ptr<MotionClip>> LoadMotion(engine::Bundle& bundle, std::string_view name);

}  // namespace engine::puppet
