#include "game/puppet/PuppetLookTarget.h"

#include "engine/core/App.h"

namespace game {

engine::Vec2 PuppetLookTarget::GetPosition() const {
  const engine::Input& input = app().input();
  if (!input.pointerHeld || input.screenWidth <= 0 || input.screenHeight <= 0) return {0, 0};
  // Viewport coordinates run 0..1 with y upwards; the pointer's y runs downwards.
  float vx = input.pointer.x / static_cast<float>(input.screenWidth);
  float vy = 1.0f - input.pointer.y / static_cast<float>(input.screenHeight);
  return {vx * 2 - 1, vy * 2 - 1};
}

}  // namespace game
