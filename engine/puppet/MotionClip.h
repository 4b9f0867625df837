#pragma once
// A motion: key-framed parameter curves over time. FORMAT.md describes the file.
#include <string>
#include <vector>

#include "engine/puppet/Curve.h"

namespace engine::puppet {

struct MotionCurve {
  std::string parameter;  // parameter id; a model without it ignores the curve
  Curve curve;            // x = seconds from the start of the clip
};

struct MotionClip {
  std::string name;  // the asset name it was loaded under, empty when parsed directly
  float duration = 0;
  bool loop = false;  // used when a caller plays the clip without saying
  float fadeIn = 0;   // seconds to blend in from what was there before
  float fadeOut = 0;  // seconds to blend out at the end of a non-looping play or when replaced
  std::vector<MotionCurve> curves;
};

}  // namespace engine::puppet
