#pragma once
// Reading motion files (FORMAT.md). Malformed input gives an error, a line saying what and
// where; it never throws or aborts, and never gives a null clip.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/puppet/Limits.h"
#include "engine/puppet/MotionClip.h"

namespace engine::puppet {

Result<std::shared_ptr<MotionClip>> ParseMotion(std::string_view json);

}  // namespace engine::puppet
