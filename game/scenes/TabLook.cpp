#include "game/scenes/TabLook.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/common/SceneKit.h"

namespace game::kit {

bool TabLook::Chosen() const {
  const engine::Image* picture = face.get();
  return picture && picture->color.r > 0.9f && picture->color.g > 0.9f;
}

void TabLook::LateUpdate() {
  if (!face) return;
  const bool chosen = Chosen();
  if (engine::Button* b = button.get()) b->selected = chosen;
  if (underline) underline->SetActive(chosen);
  if (engine::Text* name = label.get()) {
    name->color = chosen ? chosenInk : otherInk;
    if (underline) name->bold = chosen;
  }
}

void LookAsTab(engine::Button& button, TabStyle style) {
  engine::Object& tab = button.object();
  auto& look = tab.AddComponent<TabLook>();
  auto* face = tab.GetComponent<engine::Image>();
  look.face = face;
  look.button = &button;
  look.otherInk = kBlush;
  if (engine::Object* text = tab.Find("Text")) look.label = text->GetComponent<engine::Text>();
  if (style == TabStyle::Faced) return;

  // No face: the controller still tints the picture to mark the chosen one, so it stays, drawn
  // as nothing; the pointer's looks go to the name.
  face->sprite = PlainSprite("tab", engine::Color::Clear());
  face->type = engine::Image::Type::Simple;
  button.targetGraphic = look.label.get();
  button.labelGraphic = nullptr;
  button.selectedSprite = nullptr;
  const bool dark = style == TabStyle::UnderlinedOnDark;
  look.chosenInk = dark ? engine::Color::White() : kInk;
  look.otherInk = dark ? kBlush : kMuted;
  const engine::Vec2 size = tab.GetComponent<engine::RectTransform>()->sizeDelta;
  engine::Object* line = Box(&tab, "Underline", {0.5f, 1}, {0, -8}, {size.x - 24, 24}, kGold);
  auto& bar = *line->GetComponent<engine::Image>();
  bar.raycastTarget = false;
  // The gold bar of the tab picture sits at its foot; without it a thin gold box.
  if (!Skin(bar, "ui_tab_on", kGold))
    line->GetComponent<engine::RectTransform>()->Place({0.5f, 1}, {0, -6}, {size.x - 36, 5});
  look.underline = line;
}

void TabRule(engine::Object* row, float width) {
  Box(row, "Rule", {0.5f, 1}, {0, -2}, {width, 1}, kGoldLine)
      ->GetComponent<engine::Image>()
      ->raycastTarget = false;
}

}  // namespace game::kit
