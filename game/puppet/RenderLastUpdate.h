#pragma once
// Holds a puppet model's opacity: invisible from its first frame until ShowLive, set again
// every frame after the animation, and 0 when its object is hidden. Scene and animation
// bindings call ShowLive, HideLive and ActiveFalse.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class LivePuppet;
}

namespace game {

class RenderLastUpdate : public engine::Cloneable<RenderLastUpdate> {
 public:
  RenderLastUpdate() = default;

  engine::Ref<engine::LivePuppet> model;  // the model's render controller
  bool show = false;

  void ShowLive() { show = true; }
  void HideLive() { show = false; }
  // Hides the object that carries this component.
  void ActiveFalse();

 protected:
  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;
};

}  // namespace game
