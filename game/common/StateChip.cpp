#include "game/common/StateChip.h"

#include <algorithm>

#include "engine/core/App.h"
#include "game/common/Skin.h"

namespace game::kit {

namespace {

struct ChipColours {
  engine::Color face, ink;
};

ChipColours ColoursOf(ChipTone tone) {
  switch (tone) {
    case ChipTone::Owned:
      return {kBlush, kRoseInk};
    case ChipTone::Worn:
      return {kDeepRose, engine::Color::White()};
    case ChipTone::Tried:
      return {kGold, kPlum};
    case ChipTone::Locked:
      return {engine::Color::Rgb(42, 31, 45, 0.85f), engine::Color::White()};
  }
  return {kBlush, kInk};
}

}  // namespace

engine::Object* StateChip(engine::Object* parent, std::string name, Caption label,
                          engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                          ChipTone tone, std::string_view glyph) {
  const ChipColours colours = ColoursOf(tone);
  engine::Object* chip = Box(parent, std::move(name), anchor, position, size, colours.face);
  auto& face = *chip->GetComponent<engine::Image>();
  face.raycastTarget = false;
  // The pill is white, tinted to the tone.
  if (Skin(face, "ui_chip", colours.face)) face.color = colours.face;
  const float iconSize = size.y * 0.6f;
  const bool withIcon = !glyph.empty() && SkinSprite(parent->app(), glyph) != nullptr;
  const float left = withIcon ? iconSize + 10 : 0;
  if (withIcon) Icon(chip, "Icon", glyph, {0, 0.5f}, {10 + iconSize / 2, 0}, iconSize, colours.ink);
  engine::Vec2 inner{size.x - left - 16, size.y - 4};
  // Never under the fine print's size.
  const int fontSize = std::max(18, static_cast<int>(size.y * 0.55f));
  auto& text = Label(chip, "Text", std::move(label), {0.5f, 0.5f}, {left / 2, 0}, inner, fontSize);
  text.color = colours.ink;
  text.bold = true;
  return chip;
}

}  // namespace game::kit
