#pragma once
// The look-at target of the models: the player's finger. While the primary pointer (first
// mouse button or first touch) is held, its screen position mapped to -1..1 (the centre is
// 0, the edges -1 and 1, y upwards); when nothing is held, the centre, so the face turns back
// to the front on release.
#include "engine/puppet/view/LookTarget.h"

namespace game {

class PuppetLookTarget : public engine::Cloneable<PuppetLookTarget, engine::LookTarget> {
 public:
  engine::Vec2 GetPosition() const override;
  bool IsActive() const override { return true; }
};

}  // namespace game
