#pragma once
// The wardrobe's item card, the template every cell of its grid is copied from: the thumbnail,
// the item's name under it, and at the bottom either the price button (with a lock: not owned)
// or the state chip ("보유" owned, "착용중" worn); a badge on the picture while the item is tried
// on, whose card then shows its gold edge.
#include "engine/media/Geometry.h"

namespace engine {
class Object;
}

namespace game {

inline constexpr engine::Vec2 kWardrobeCard{160, 190};

// The card template under parent, hidden; its ItemSlot has found its parts.
engine::Object* WardrobeCardTemplate(engine::Object* parent);

}  // namespace game
