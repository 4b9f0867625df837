#pragma once
// A state chip standing on its own (a grid card's, where a list row has its own through
// SetChip): the same pill, colours and icon as a card row's chip in that state, the words
// shrinking to fit what the icon leaves. Takes no touches, so the card under it still does.
//
//   kit::StateChip(card, "Wearing", Ui("wardrobe.worn"), {0.5f, 1}, {0, -22}, {144, 36},
//                  kit::ChipState::Worn);
#include <string>

#include "game/common/CardRow.h"
#include "game/common/SceneKit.h"

namespace game::kit {

engine::Object* StateChip(engine::Object* parent, std::string name, Caption label,
                          engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                          ChipState state);

}  // namespace game::kit
