#pragma once
// Where a puppet should look: a component that yields a point in -1..1 on both axes (x to the
// right, y upwards, (0, 0) straight ahead). A LivePuppet asks its target once per frame.
#include "engine/core/Behaviour.h"
#include "engine/media/Geometry.h"

namespace engine {

class LookTarget : public Behaviour {
 public:
  virtual Vec2 GetPosition() const = 0;
  // An inactive target sends the look back to straight ahead.
  virtual bool IsActive() const = 0;
};

}  // namespace engine
