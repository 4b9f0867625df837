#include "engine/puppet/Curve.h"

#include <algorithm>

namespace engine::puppet {

float Curve::Evaluate(float x, float fallback) const {
  if (keys_.empty()) return fallback;
  if (!(x > keys_.front().x)) return keys_.front().y;  // also catches NaN
  if (x >= keys_.back().x) return keys_.back().y;
  // First key with key.x > x; x lies strictly inside the key range here.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), x,
                               [](float value, const CurveKey& key) { return value < key.x; });
  auto prev = next - 1;
  if (interpolation_ == Interpolation::Step) return prev->y;
  float t = (x - prev->x) / (next->x - prev->x);
  return prev->y + (next->y - prev->y) * t;
}

}  // namespace engine::puppet
