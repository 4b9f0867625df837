#pragma once
// A list row drawn as a card: room for a thumbnail or icon at the left, the title "Text" over
// a detail line "detail", and the row's state at the right as a chip "chip" (a pill with an
// icon "chip/Icon" and words "chip/Text"). The row is a button with the kit's hover, pressed
// and disabled looks. Rows copied from a template keep those names, so SetChip works on every
// copy.
//
//   auto row = kit::CardRow(list, "EpisodeRow", {0.5f, 0}, {0, 0}, {680, 96});
//   kit::SetChip(*row.row, kit::ChipState::Locked, Ui("chip.episodePrice"));
#include <string>

#include "engine/media/Geometry.h"
#include "engine/ui/Color.h"
#include "game/common/SceneKit.h"

namespace engine {
class Button;
class Object;
class Text;
}  // namespace engine

namespace game::kit {

// What a row's chip says about it; each state has its own colour and icon.
enum class ChipState {
  Open,     // rose, a play mark: it can be started
  Locked,   // plum with a gold padlock: it must be opened or bought (the words give the price)
  Owned,    // blush: the player has it
  Worn,     // gold with a tick: in use now
  Claimed,  // grey with a tick: already received, nothing more to get
  Empty,    // cream with a quiet outline: nothing in it yet
  Tried,    // deep rose: on for a look, not kept (a wardrobe item tried on)
  Offer,    // blush with a gold coin: what it gives (the words say how much)
};

// A state's colours and icon (null: words only), for chips drawn outside a row as well.
struct ChipLook {
  engine::Color face;
  engine::Color ink;
  const char* icon;
  bool iconInInk = true;  // false: the icon keeps its own colours (the coin)
};
ChipLook LookOf(ChipState state);

struct CardRowParts {
  engine::Object* row = nullptr;
  engine::Button* button = nullptr;
  engine::Text* title = nullptr;
  engine::Text* detail = nullptr;  // empty until set; the title centres itself without one
  engine::Object* chip = nullptr;  // hidden until SetChip
};

// `textLeft` is where the title and detail begin (past a thumbnail the caller adds at the left).
CardRowParts CardRow(engine::Object* parent, std::string name, engine::Vec2 anchor,
                     engine::Vec2 position, engine::Vec2 size, float textLeft = 28);
// Shows the chip of the row in that state with those words (Caption as for any kit label).
void SetChip(engine::Object& row, ChipState state, Caption words);
void HideChip(engine::Object& row);
// The detail line under the title; an empty one gives the title the whole height.
void SetDetail(engine::Object& row, std::string text);

}  // namespace game::kit
