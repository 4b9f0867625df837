/*
 * Connects one puppet instance to the object tree: each step points its look-at and advances it,
 * and drawing evaluates the model and maps the result into the object's rectangle. The instance
 * may be absent, in which case advancing and drawing do nothing.
 */
#include "engine/puppet/view/LivePuppet.h"

#include <algorithm>
#include <cmath>

#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Shares the authored model data but builds a new Puppet around it, so the copy and the original
// animate independently.
LivePuppet::Instance::Instance(const Instance& other) {
  if (other.puppet) puppet = std::make_unique<puppet::Puppet>(other.puppet->model.SharedData());
}

void LivePuppet::SetModel(std::shared_ptr<const puppet::ModelData> data) {
  if (!data) {
    live_.puppet.reset();
    return;
  }
  live_.puppet = std::make_unique<puppet::Puppet>(std::move(data));
}

float LivePuppet::RenderOpacity() const {
  return live_.puppet ? live_.puppet->model.renderOpacity : 0.0f;
}

void LivePuppet::SetRenderOpacity(float opacity) {
  if (!live_.puppet || !std::isfinite(opacity)) return;
  live_.puppet->model.renderOpacity = std::clamp(opacity, 0.0f, 1.0f);
}

// Needs a live instance, which Advance checks first. It runs before the update so that the look-at
// works with this frame's target.
void LivePuppet::FollowTarget() {
  const LookTarget* target = lookTarget.get();
  if (!target) target = object().GetComponent<LookTarget>();
  if (target && target->IsActive()) {
    Vec2 at = target->GetPosition();
    live_.puppet->lookAt.SetTarget(at.x, at.y);
  } else {
    live_.puppet->lookAt.ResetTarget();
  }
}

void LivePuppet::Advance(float dt) {
  if (!live_.puppet) return;
  FollowTarget();
  live_.puppet->Update(dt);
}

void LivePuppet::Animate() {
  if (animate) Advance(static_cast<float>(app().clock().deltaTime));
}

LivePuppet::Placement LivePuppet::PlacementIn(const Rect& rect) const {
  if (!live_.puppet) return {};
  const auto& data = live_.puppet->model.Data();
  if (!(data.width > 0) || !(data.height > 0)) return {};
  // The smaller ratio makes both sides fit: a 100 x 200 canvas in a 300 x 400 rectangle at (0, 0)
  // gets min(3, 2) = 2, then origin x = (300 - 200) / 2 = 50 and y = 0.
  float scale = std::min(rect.width / data.width, rect.height / data.height);
  // An empty rectangle ends here; the default placement has scale 0, which CollectQuads takes as
  // nothing to draw.
  if (!(scale > 0) || !std::isfinite(scale)) return {};
  return {
      {rect.x + (rect.width - data.width * scale) / 2, rect.y + rect.height - data.height * scale},
      scale};
}

void LivePuppet::CollectQuads(const Rect& rect, std::vector<TexturedQuad>& out) {
  if (!live_.puppet || color.a <= 0) return;
  Placement place = PlacementIn(rect);
  if (place.scale <= 0) return;
  live_.puppet->model.Evaluate(*scratch_);  // already carries the part and render opacities
  for (const auto& item : *scratch_) {
    if (!item.picture) continue;
    TexturedQuad quad;
    quad.picture = item.picture;
    for (size_t i = 0; i < quad.corners.size(); ++i)
      quad.corners[i] = {place.origin.x + item.corners[i].x * place.scale,
                         place.origin.y + item.corners[i].y * place.scale};
    quad.tint = color;
    // Opacities multiply: a tint alpha of 0.5 on an item at 0.5 draws at 0.25.
    quad.tint.a *= item.opacity;
    out.push_back(std::move(quad));
  }
}

std::vector<TexturedQuad> LivePuppet::CanvasQuads() {
  std::vector<TexturedQuad> out;
  CollectQuads(WorldRectOf(object()), out);
  return out;
}

}  // namespace engine
