/*
 * Drives the model's opacity from the show flag after looking the model up once in Start.
 */
#include "game/puppet/RenderLastUpdate.h"

#include "engine/core/Object.h"
#include "engine/puppet/view/LivePuppet.h"

namespace game {

void RenderLastUpdate::Start() {
  model = object().GetComponent<engine::LivePuppet>();
  if (model) model->SetRenderOpacity(0);
}

void RenderLastUpdate::LateUpdate() {
  if (model) model->SetRenderOpacity(show ? 1.0f : 0.0f);
}

// Leaves show unchanged, so the next LateUpdate can restore full opacity.
void RenderLastUpdate::OnDisable() {
  if (model) model->SetRenderOpacity(0);
}

void RenderLastUpdate::ActiveFalse() {
  object().SetActive(false);
}

}  // namespace game
