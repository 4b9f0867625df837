/*
 * Builds a pill-shaped chip from the look that LookOf gives for its state: a tinted face, an
 * optional icon at the left and a bold label in the space that remains.
 */
#include "game/common/StateChip.h"

#include <algorithm>

#include "engine/core/App.h"
#include "game/common/Skin.h"

namespace game::kit {

engine::Object* StateChip(engine::Object* parent, std::string name, Caption label,
                          engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                          ChipState state) {
  const ChipLook look = LookOf(state);
  engine::Object* chip = Box(parent, std::move(name), anchor, position, size, look.face);
  auto& face = *chip->GetComponent<engine::Image>();
  face.raycastTarget = false;
  // The pill is white, tinted to the state.
  if (Skin(face, "ui_chip", look.face)) face.color = look.face;
  const float iconSize = size.y * 0.6f;
  // The icon's picture must really load; otherwise the label takes the full width instead of
  // leaving a gap.
  const bool withIcon = look.icon && SkinSprite(parent->app(), look.icon) != nullptr;
  const float left = withIcon ? iconSize + 10 : 0;
  if (withIcon)
    Icon(chip, "Icon", look.icon, {0, 0.5f}, {10 + iconSize / 2, 0}, iconSize, look.ink);
  // Never under the fine print's size.
  const int fontSize = std::max(18, static_cast<int>(size.y * 0.55f));
  // For a 144 by 36 chip with an icon, iconSize is 21.6 and left 31.6, so the text gets 96.4 by 32
  // at size 19, shifted right by 15.8 to centre it in the free part.
  engine::Vec2 inner{size.x - left - 16, size.y - 4};
  auto& text = Label(chip, "Text", std::move(label), kCenter, {left / 2, 0}, inner, fontSize);
  text.color = look.ink;
  text.bold = true;
  return chip;
}

}  // namespace game::kit
