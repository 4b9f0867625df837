#pragma once
// Puppet models and motion clips from an asset bundle. A model is an asset of kind "puppet";
// its textures are assets of kind "sprite" (or "bytes" holding PNG/JPEG) in the same bundle.
// A clip is an asset of kind "motion". Anything missing or malformed gives null and, when
// `error` is given, why.
#include <memory>
#include <string>
#include <string_view>

#include "engine/bundle/Bundle.h"
#include "engine/puppet/ModelData.h"
#include "engine/puppet/MotionClip.h"

namespace engine::puppet {

std::shared_ptr<ModelData> LoadPuppet(engine::Bundle& bundle, std::string_view name,
                                      std::string* error = nullptr);

// The clip's `name` is set to the asset name it was loaded under.
std::shared_ptr<MotionClip> LoadMotion(engine::Bundle& bundle, std::string_view name,
                                       std::string* error = nullptr);

}  // namespace engine::puppet
