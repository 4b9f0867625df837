#pragma once
// A row's state as a small rounded chip (the wardrobe's cards; any list whose rows show a
// state): owned, worn, tried on, locked. An optional line icon sits before the label, which
// shrinks to fit what is left of the chip.
//
//   kit::StateChip(card, "Wearing", Ui("wardrobe.worn"), {0.5f, 1}, {0, -22}, {144, 36},
//                  kit::ChipTone::Worn, "icon_check");
#include <string>
#include <string_view>

#include "game/common/SceneKit.h"

namespace game::kit {

enum class ChipTone {
  Owned,   // blush with a rose name: yours, not in use
  Worn,    // deep rose with a white name: in use now
  Tried,   // gold with a plum name: on for a look, not kept
  Locked,  // plum with a white name: not yours yet
};

// Takes no touches, so the row under it still does.
engine::Object* StateChip(engine::Object* parent, std::string name, Caption label,
                          engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                          ChipTone tone, std::string_view glyph = {});

}  // namespace game::kit
