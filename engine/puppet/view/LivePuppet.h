#pragma once
// A puppet model placed in the object tree: it owns one animated instance of a model (its
// parameters, motion controller, blinking and look-at), advances it in the App's animation
// step and draws it inside the object's rectangle.
//
// Frame order: Animate (defaults restored, motions, blinking, look-at written) -> LateUpdate
// (game code overrides parameters and the render opacity: costumes, visibility) -> render
// (CollectQuads evaluates the model). Because the model starts every frame from its defaults,
// an override holds for the frame it is written in.
//
// Placement: the model canvas is scaled to fit the object's rectangle keeping its proportions,
// centred horizontally and standing on the rectangle's bottom edge.
#include <memory>
#include <vector>

#include "engine/core/Fresh.h"
#include "engine/core/Ref.h"
#include "engine/puppet/Puppet.h"
#include "engine/puppet/view/LookTarget.h"
#include "engine/render/CustomDrawable.h"

namespace engine {

class LivePuppet : public Cloneable<LivePuppet, CustomDrawable> {
 public:
  LivePuppet() = default;
  explicit LivePuppet(std::shared_ptr<const puppet::ModelData> data) { SetModel(std::move(data)); }

  // Replaces the instance with a fresh one of `data` (null: nothing to show).
  void SetModel(std::shared_ptr<const puppet::ModelData> data);
  bool HasModel() const { return live_.puppet != nullptr; }

  // The instance's parts. Only valid while HasModel().
  puppet::Model& model() { return live_.puppet->model; }
  const puppet::Model& model() const { return live_.puppet->model; }
  puppet::MotionController& motions() { return live_.puppet->motions; }
  puppet::EyeBlink& blink() { return live_.puppet->blink; }
  puppet::LookAt& lookAt() { return live_.puppet->lookAt; }
  puppet::Puppet* instance() { return live_.puppet.get(); }

  // The model's render opacity (0 hides it, 1 shows it); 0 without a model.
  float RenderOpacity() const;
  void SetRenderOpacity(float opacity);

  // Where the look-at turns. Null: the LookTarget on this object, if there is one.
  Ref<LookTarget> lookTarget;
  // Tint over the whole model, alpha included.
  Color color = Color::White();
  // Off: the instance stands still (nothing advances, parameters keep what was last written).
  bool animate = true;

  // Advances the instance by dt seconds: what Animate does with the frame's game time.
  void Advance(float dt);

  // Where model units land in the canvas for a rectangle: canvas = origin + model * scale.
  struct Placement {
    Vec2 origin;
    float scale = 0;
  };
  Placement PlacementIn(const Rect& rect) const;

  // This frame's drawing in canvas units for the rectangle, back to front.
  void CollectQuads(const Rect& rect, std::vector<TexturedQuad>& out) override;
  // The same for the object's own rectangle.
  std::vector<TexturedQuad> CanvasQuads();

 protected:
  void Animate() override;

 private:
  void FollowTarget();

  // The live instance of the model. A copy is a new instance of the same authored model:
  // nothing playing, parameters at their defaults, no look (the model is a setting, its
  // animation state is not).
  struct Instance {
    Instance() = default;
    Instance(const Instance& other);
    Instance& operator=(const Instance&) = delete;
    std::unique_ptr<puppet::Puppet> puppet;
  };
  Instance live_;
  Fresh<puppet::DrawList> scratch_;
};

}  // namespace engine
