#pragma once
// Shows a puppet inside its object's rectangle: the model canvas is scaled to fit the rectangle
// (keeping its proportions), centred horizontally and standing on the rectangle's bottom edge.
// With `animate` on, the view advances the puppet's motions, blinking and look-at in the
// animation step, so game code can override parameters in LateUpdate before the frame is drawn.
#include <memory>

#include "engine/puppet/Puppet.h"
#include "engine/render/CustomDrawable.h"

namespace engine {

class PuppetView : public Cloneable<PuppetView, CustomDrawable> {
 public:
  PuppetView() = default;
  // A copy shows the same model with its own animation state.
  PuppetView(const PuppetView& other);

  std::shared_ptr<puppet::Puppet> puppet;
  Color color = Color::White();  // tint and alpha over the whole model
  bool animate = true;

  void CollectQuads(const Rect& rect, std::vector<TexturedQuad>& out) override;
  // Where model units land in the canvas for this rectangle: canvas = origin + model * scale.
  struct Placement {
    Vec2 origin;
    float scale = 0;
  };
  Placement PlacementIn(const Rect& rect) const;

 protected:
  void Animate() override;

 private:
  puppet::DrawList scratch_;
};

}  // namespace engine
