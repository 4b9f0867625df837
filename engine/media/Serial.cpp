/*
 * Draws serials from one atomic counter, so concurrent callers never collide.
 */
#include "engine/media/Serial.h"

#include <atomic>

namespace engine {

std::uint64_t NewMediaSerial() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine
