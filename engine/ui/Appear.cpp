#include "engine/ui/Appear.h"

#include <algorithm>

#include "engine/core/App.h"

namespace engine {

namespace {
// Quick at first, settling gently: the panel is readable well before it stops.
float EaseOut(float t) {
  float u = 1 - t;
  return 1 - u * u * u;
}
}  // namespace

void Appear::Update() {
  elapsed_ = std::min(seconds, elapsed_ + static_cast<float>(app().clock().unscaledDeltaTime));
}

float Appear::Progress() const {
  return seconds <= 0 ? 1 : std::clamp(elapsed_ / seconds, 0.f, 1.f);
}

float Appear::Alpha() const {
  return std::min(1.f, EaseOut(Progress()) * 1.25f);
}

float Appear::Offset() const {
  return rise * (1 - EaseOut(Progress()));
}

}  // namespace engine
