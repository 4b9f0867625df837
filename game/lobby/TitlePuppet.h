#pragma once
// The chosen character standing on the title screen and idling: a copy of its model placed from
// the bundles the boot downloaded, put under this object. It follows the chosen route
// (GameManager::mainSelChar), which the selection panel, the gallery and the wardrobe change.
// It is the title's own copy: the puppets the selection panel places and controls are others.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/media/Geometry.h"

namespace engine {
class Object;
}

namespace game {

class TitlePuppet : public engine::Behaviour {
 public:
  engine::Vec2 position{0, 0};  // of the placed model, in this object
  engine::Vec2 scale{1, 1};

  // The character standing now (1 to 5), 0 while none is placed.
  int Shown() const { return shown_; }

 protected:
  void Update() override;

 private:
  int shown_ = 0;
  engine::Ref<engine::Object> puppet_;
};

}  // namespace game
