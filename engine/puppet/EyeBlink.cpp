#include "engine/puppet/EyeBlink.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/puppet/Model.h"

namespace engine::puppet {
namespace {

float Positive(float v, float fallback) {
  return std::isfinite(v) && v > 0 ? v : fallback;
}

}  // namespace

EyeBlink::EyeBlink(std::vector<std::string> parameters, Timing timing)
    : parameters_(std::move(parameters)), timing_(timing) {
  Timing defaults;
  timing_.interval = Positive(timing_.interval, defaults.interval);
  timing_.closing = Positive(timing_.closing, defaults.closing);
  timing_.closed = std::isfinite(timing_.closed) ? std::max(timing_.closed, 0.0f) : 0.0f;
  timing_.opening = Positive(timing_.opening, defaults.opening);
  blinkStart_ = Gap(0);
}

// A gap of 0.6..1.4 times the interval, from a hash of the blink number: irregular enough to look
// alive, but the same on every run.
float EyeBlink::Gap(int blink) const {
  std::uint32_t h = static_cast<std::uint32_t>(blink) * 2654435761u + 0x9e3779b9u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  float unit = static_cast<float>(h % 1000u) / 999.0f;
  return timing_.interval * (0.6f + 0.8f * unit);
}

float EyeBlink::Openness() const {
  float t = static_cast<float>(time_ - blinkStart_);
  if (t < 0) return 1;
  if (t < timing_.closing) return 1 - t / timing_.closing;
  t -= timing_.closing;
  if (t < timing_.closed) return 0;
  t -= timing_.closed;
  if (t < timing_.opening) return t / timing_.opening;
  return 1;
}

float EyeBlink::UntilNextBlink() const {
  return static_cast<float>(std::max(blinkStart_ - time_, 0.0));
}

void EyeBlink::Update(float dt, Model& model) {
  if (std::isfinite(dt) && dt > 0) {
    time_ += dt;
    float length = timing_.closing + timing_.closed + timing_.opening;
    // A long step may pass several blinks; skip to the one that covers the current time.
    for (int skipped = 0; time_ - blinkStart_ >= length; ++skipped) {
      ++blink_;
      blinkStart_ += length + Gap(blink_);
      if (skipped == 1000) blinkStart_ = time_ + Gap(blink_);  // an absurd step: start afresh
    }
  }
  if (!enabled) return;
  float open = Openness();
  const ModelData& data = model.Data();
  for (const auto& id : parameters_) {
    auto index = data.FindParameter(id);
    if (index) model.SetParameterValue(*index, model.ParameterValue(*index) * open);
  }
}

}  // namespace engine::puppet
