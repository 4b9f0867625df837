#pragma once
// Reading motion files (FORMAT.md). Malformed input gives null and, when `error` is given, a line
// saying what and where; it never throws or aborts.
#include <memory>
#include <string>
#include <string_view>

#include "engine/puppet/Limits.h"
#include "engine/puppet/MotionClip.h"

namespace engine::puppet {

std::shared_ptr<MotionClip> ParseMotion(std::string_view json, std::string* error = nullptr);

}  // namespace engine::puppet
