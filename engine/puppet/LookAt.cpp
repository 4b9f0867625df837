/*
 * Eases a stored position toward a target and adds it, scaled per binding, to model parameters.
 * SetTarget only stores the goal; Update moves the position and writes the offsets. Since it adds
 * to the current values, parameters have to be reset between updates or the offsets pile up.
 */
#include "engine/puppet/LookAt.h"

#include <algorithm>
#include <cmath>

#include "engine/puppet/Model.h"

namespace engine::puppet {
namespace {

float Clamp1(float v) {
  return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
}

}  // namespace

std::vector<LookAt::Binding> LookAt::DefaultBindings() {
  return {
      {"ParamAngleX", 30, 0, 0},     {"ParamAngleY", 0, 30, 0},  {"ParamAngleZ", 0, 0, -30},
      {"ParamBodyAngleX", 10, 0, 0}, {"ParamEyeBallX", 1, 0, 0}, {"ParamEyeBallY", 0, 1, 0},
  };
}

void LookAt::SetTarget(float x, float y) {
  targetX_ = Clamp1(x);
  targetY_ = Clamp1(y);
}

void LookAt::SetRate(float perSecond) {
  if (std::isfinite(perSecond) && perSecond > 0) rate_ = perSecond;
}

void LookAt::Update(float dt, Model& model) {
  if (std::isfinite(dt) && dt > 0) {
    // Frame-rate independent exponential approach.
    float keep = std::exp(-rate_ * dt);
    // With rate 6 and dt 0.1, `keep` is about 0.55, so a position of 0 heading for 1 lands near
    // 0.45.
    x_ = targetX_ + (x_ - targetX_) * keep;
    y_ = targetY_ + (y_ - targetY_) * keep;
  }
  // Offsets are added even when dt is zero or not finite; only the easing is skipped.
  const ModelData& data = model.Data();
  for (const auto& binding : bindings_) {
    auto index = data.FindParameter(binding.parameter);
    if (!index) continue;
    float delta = binding.xFactor * x_ + binding.yFactor * y_ + binding.xyFactor * x_ * y_;
    model.SetParameterValue(*index, model.ParameterValue(*index) + delta);
  }
}

}  // namespace engine::puppet
