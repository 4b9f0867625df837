#pragma once
// Reading puppet models and motion clips out of puppet bundles. A model bundle holds the model
// (kind "puppet", named after its letter) and the textures it names (kind "sprite"); a motion
// bundle holds clips (kind "motion") named by motion number. Anything missing or malformed
// gives null with a log line, never a crash.
#include <memory>
#include <string_view>

#include "engine/puppet/ModelData.h"
#include "engine/puppet/MotionClip.h"

namespace engine {
class Bundle;
}

namespace game {

// The model asset `name` of a bundle, its textures taken from the bundle's sprites.
std::shared_ptr<const engine::puppet::ModelData> ReadPuppetModel(engine::Bundle& bundle,
                                                                 std::string_view name);
// The motion asset `name` of a bundle (the clip carries the name).
std::shared_ptr<const engine::puppet::MotionClip> ReadMotionClip(engine::Bundle& bundle,
                                                                 std::string_view name);

}  // namespace game
