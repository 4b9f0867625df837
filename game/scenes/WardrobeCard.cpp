/*
 * Builds one hidden card with the parts for every state already in it, so a copy changes state by
 * showing and hiding children. The price button and the owned and worn chips share one place at
 * the foot, so only one of them should show at a time. ItemSlot is added last and looks up its
 * parts among the finished children.
 */
#include "game/scenes/WardrobeCard.h"

#include "engine/core/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/common/SceneKit.h"
#include "game/common/Skin.h"
#include "game/common/StateChip.h"
#include "game/wardrobe/ItemSlot.h"

namespace game {

using engine::Color;
using engine::Object;

namespace {

// Negative y goes up from the bottom edge: a 36 high chip centred at -22 covers 4 to 40 above it.
constexpr engine::Vec2 kChipPlace{0, -22};  // from the card's bottom
constexpr engine::Vec2 kChipSize{144, 36};

}  // namespace

Object* WardrobeCardTemplate(Object* parent) {
  Object* cell = kit::Box(parent, "Slot", kit::kCenter, {0, 0}, kWardrobeCard, Color::White());
  auto& face = *cell->GetComponent<engine::Image>();
  kit::Skin(face, "ui_card", Color::White());
  cell->AddComponent<engine::Button>();

  Object* picture = kit::Box(cell, "Image", {0.5f, 0}, {0, 54}, {124, 86}, Color::White());
  // The picture takes no pointer hits, leaving them to the card's own button.
  picture->GetComponent<engine::Image>()->raycastTarget = false;
  picture->GetComponent<engine::Image>()->preserveAspect = true;
  // Room for two lines of 18 px: a long name wraps before it shrinks.
  auto& name = kit::Label(cell, "Name", "", {0.5f, 0}, {0, 124}, {150, 50}, 20);
  name.bold = true;

  // Not owned: the price on a button, the lock before it.
  auto& price = kit::PushButton(cell, "Button", "coin", {0.5f, 1}, kChipPlace, kChipSize);
  Object* priceLabel = price.object().Find("Text");
  priceLabel->GetComponent<engine::Text>()->fontSize = 20;
  // Shifted right by 12, the 104 wide label starts 40 left of the chip's centre, just where the 20
  // wide lock centred at -50 ends.
  priceLabel->GetComponent<engine::RectTransform>()->Place(kit::kCenter, {12, 0}, {104, 32});
  kit::Icon(cell, "Lock", "icon_lock", {0.5f, 1}, {kChipPlace.x - 50, kChipPlace.y}, 20);

  // Owned: what it is to the player now.
  kit::StateChip(cell, "Owned", Ui("wardrobe.owned"), {0.5f, 1}, kChipPlace, kChipSize,
                 kit::ChipState::Owned)
      ->SetActive(false);
  kit::StateChip(cell, "Wearing", Ui("wardrobe.worn"), {0.5f, 1}, kChipPlace, kChipSize,
                 kit::ChipState::Worn)
      ->SetActive(false);
  kit::StateChip(cell, "Trying", Ui("wardrobe.trying"), {0.5f, 0}, {0, 22}, {140, 32},
                 kit::ChipState::Tried)
      ->SetActive(false);

  auto& slot = cell->AddComponent<ItemSlot>();
  slot.plainFace = kit::SkinSprite(parent->app(), "ui_card");
  slot.triedFace = kit::SkinSprite(parent->app(), "ui_card_on");
  // Must follow the creation of all the children above.
  slot.FindParts();
  cell->SetActive(false);
  return cell;
}

}  // namespace game
