/*
 * Staged replies sit in one vector in the order they were set. Set, Clear and Take each hold the
 * same lock, and Take hands out a copy, so a caller can wait out the delay without blocking
 * others.
 */
#include "server/Overrides.h"

#include "server/Journal.h"

namespace server {

void OverrideTable::Set(Override o) {
  o.path = Journal::FullPath(o.path);
  std::lock_guard<std::mutex> lock(mutex_);
  overrides_.push_back(std::move(o));
}

void OverrideTable::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  overrides_.clear();
}

std::optional<Override> OverrideTable::Take(const std::string& path, const std::string& mode) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto pick = [&](bool wantMode) -> std::optional<Override> {
    // Walks from the back, so the newest match is found first.
    for (size_t i = overrides_.size(); i-- > 0;) {
      Override& o = overrides_[i];
      if (o.path != path || o.mode.has_value() != wantMode) continue;
      if (wantMode && *o.mode != mode) continue;
      Override chosen = o;
      // With times = 1 the count drops to 0 and the entry goes; -1 is never counted down.
      if (o.times > 0 && --o.times == 0) {
        overrides_.erase(overrides_.begin() + static_cast<std::ptrdiff_t>(i));
      }
      return chosen;
    }
    return std::nullopt;
  };
  if (auto o = pick(true)) return o;
  return pick(false);
}

}  // namespace server
