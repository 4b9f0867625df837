/*
 * Advances a puppet by the clock's delta time and turns its evaluated model into tinted quads,
 * placed in the object's rectangle by PlacementIn.
 */
#include "engine/render/PuppetView.h"

#include <algorithm>

#include "engine/core/App.h"

namespace engine {

// The new Puppet is built on the other's shared model data, so only the state is separate; a view
// without a puppet copies as empty.
PuppetView::PuppetView(const PuppetView& other)
    : Cloneable<PuppetView, CustomDrawable>(other), color(other.color), animate(other.animate) {
  if (other.puppet) puppet = std::make_shared<puppet::Puppet>(other.puppet->model.SharedData());
}

void PuppetView::Animate() {
  if (animate && puppet) puppet->Update(static_cast<float>(app().clock().deltaTime));
}

// A scale of 0 means there is nothing to place, and CollectQuads stops on it. A 1000x1000 model in
// a 300x400 rectangle at 0,0 gets scale 0.3 and origin (0, 100), leaving the free space on top.
PuppetView::Placement PuppetView::PlacementIn(const Rect& rect) const {
  if (!puppet) return {};
  const auto& data = puppet->model.Data();
  if (data.width <= 0 || data.height <= 0) return {};
  float scale = std::min(rect.width / data.width, rect.height / data.height);
  return {
      {rect.x + (rect.width - data.width * scale) / 2, rect.y + rect.height - data.height * scale},
      scale};
}

void PuppetView::CollectQuads(const Rect& rect, std::vector<TexturedQuad>& out) {
  if (!puppet || color.a <= 0) return;
  Placement place = PlacementIn(rect);
  if (place.scale <= 0) return;
  puppet->model.Evaluate(scratch_);
  for (const auto& item : scratch_) {
    if (!item.picture) continue;
    TexturedQuad quad;
    quad.picture = item.picture;
    for (size_t i = 0; i < 4; ++i)
      quad.corners[i] = {place.origin.x + item.corners[i].x * place.scale,
                         place.origin.y + item.corners[i].y * place.scale};
    quad.tint = color;
    // The view's alpha and the item's opacity multiply: 0.5 and 0.5 give 0.25.
    quad.tint.a *= item.opacity;
    out.push_back(std::move(quad));
  }
}

}  // namespace engine
