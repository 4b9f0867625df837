#pragma once
// A key-framed curve: y as a function of x through sorted keys. Used both for parameter-driven
// deformations (x = a parameter value) and for motion clips (x = time in seconds).
#include <utility>
#include <vector>

namespace engine::puppet {

enum class Interpolation { Linear, Step };

struct CurveKey {
  float x = 0;
  float y = 0;
};

class Curve {
 public:
  Curve() = default;
  // Keys must be sorted by strictly increasing x; the parsers guarantee it.
  Curve(std::vector<CurveKey> keys, Interpolation interpolation = Interpolation::Linear)
      : keys_(std::move(keys)), interpolation_(interpolation) {}

  // Value at x; outside the keys the first or last value holds. An empty curve gives `fallback`.
  float Evaluate(float x, float fallback = 0) const;

  const std::vector<CurveKey>& Keys() const { return keys_; }
  Interpolation GetInterpolation() const { return interpolation_; }
  bool Empty() const { return keys_.empty(); }

 private:
  std::vector<CurveKey> keys_;
  Interpolation interpolation_ = Interpolation::Linear;
};

}  // namespace engine::puppet
