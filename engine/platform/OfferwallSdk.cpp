/*
 * Passes events between threads: Queue appends under the lock, TakeEvents empties the list in one
 * swap.
 */
#include "engine/platform/OfferwallSdk.h"

#include <utility>

namespace engine {

std::vector<OfferwallEvent> OfferwallSdk::TakeEvents() {
  std::lock_guard lock(mutex_);
  return std::exchange(events_, {});
}

void OfferwallSdk::Queue(OfferwallEvent event) {
  std::lock_guard lock(mutex_);
  events_.push_back(std::move(event));
}

}  // namespace engine
