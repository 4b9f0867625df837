#include "game/scenes/TabLook.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/common/SceneKit.h"

namespace game::kit {

void TabLook::LateUpdate() {
  engine::Image* picture = face.get();
  if (!picture) return;
  const bool chosen = picture->color.r > 0.9f && picture->color.g > 0.9f;
  if (engine::Button* b = button.get()) b->selected = chosen;
  if (engine::Text* name = label.get()) name->color = chosen ? engine::Color::White() : kBlush;
}

void LookAsTab(engine::Button& button) {
  auto& look = button.object().AddComponent<TabLook>();
  look.face = button.object().GetComponent<engine::Image>();
  look.button = &button;
  if (engine::Object* text = button.object().Find("Text"))
    look.label = text->GetComponent<engine::Text>();
}

}  // namespace game::kit
