#pragma once
#include <cstdint>

namespace engine {

// A new process-unique number, never 0. Pictures and clips carry one so that a renderer or an
// audio device can cache what it made of them.
std::uint64_t NewMediaSerial();

}  // namespace engine
