/*
 * Runs one wardrobe cell: it looks up the cell's parts by name, shows an item's state on them and
 * clears the cell when it is not needed. The lookup has to run first, because the other methods
 * work through the pointers it stores.
 */
#include "game/wardrobe/ItemSlot.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace game {

void ItemSlot::FindParts() {
  engine::Object& cell = object();
  if (engine::Object* image = cell.Find("Image")) slotImg = image->GetComponent<engine::Image>();
  if (engine::Object* name = cell.Find("Name")) nameText = name->GetComponent<engine::Text>();
  if (engine::Object* button = cell.Find("Button")) {
    slotInBtn = button->GetComponent<engine::Button>();
    if (engine::Object* label = button->Find("Text"))
      slotInBtnText = label->GetComponent<engine::Text>();
  }
  slotBtn = cell.GetComponent<engine::Button>();
  face = cell.GetComponent<engine::Image>();
  lockobj = cell.Find("Lock");
  ownedObj = cell.Find("Owned");
  wearingObj = cell.Find("Wearing");
  tryingObj = cell.Find("Trying");
}

void ItemSlot::SetPictureAlpha(float alpha) {
  if (slotImg) slotImg->color.a = alpha;
}

// Worn counts only for an owned item and replaces the owned mark; the tried mark is independent of
// both.
void ItemSlot::ShowState(bool owned, bool worn, bool tried) {
  engine::Show(wearingObj, owned && worn);
  engine::Show(ownedObj, owned && !worn);
  engine::Show(tryingObj, tried);
  // An item on the model shows its picture whole, tried on or owned.
  SetPictureAlpha(owned || tried ? 1 : kDimmedAlpha);
  // The face changes only when both sprites are set, so it can always be switched back.
  if (face && plainFace && triedFace) face->sprite = tried ? triedFace : plainFace;
}

void ItemSlot::Hide() {
  SetPictureAlpha(kDimmedAlpha);
  ShowState(false, false, false);
  if (lockobj) lockobj->SetActive(true);
  if (nameText) nameText->text.clear();
  if (slotInBtnText) slotInBtnText->text = "coin";
  object().SetName("Slot");
  // Without this, a cell used again would still run the previous item's click handlers.
  if (slotBtn) slotBtn->onClick.RemoveAllListeners();
  if (slotInBtn) slotInBtn->onClick.RemoveAllListeners();
  object().SetActive(false);
}

}  // namespace game
