/*
 * Looks up a grid cell's parts by name and resets the cell to its unused state. The lookup runs
 * when the cell wakes, and each use tests its reference first, so a part the cell lacks is passed
 * over.
 */
#include "game/wardrobe/ItemSlot.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace game {

void ItemSlot::FindParts() {
  engine::Object& cell = object();
  if (engine::Object* image = cell.Find("Image")) slotImg = image->GetComponent<engine::Image>();
  if (engine::Object* button = cell.Find("Button")) {
    slotInBtn = button->GetComponent<engine::Button>();
    if (engine::Object* label = button->Find("Text"))
      slotInBtnText = label->GetComponent<engine::Text>();
  }
  slotBtn = cell.GetComponent<engine::Button>();
  lockobj = cell.Find("Lock");
  wearingObj = cell.Find("Wearing");
}

void ItemSlot::SetPictureAlpha(float alpha) {
  if (slotImg) slotImg->color.a = alpha;
}

void ItemSlot::Hide() {
  SetPictureAlpha(kDimmedAlpha);
  if (wearingObj) wearingObj->SetActive(false);
  if (lockobj) lockobj->SetActive(true);
  if (slotInBtnText) slotInBtnText->text = "coin";
  object().SetName("Slot");
  // Actions of the item shown before must go, or a reused cell would still run them.
  if (slotBtn) slotBtn->onClick.RemoveAllListeners();
  if (slotInBtn) slotInBtn->onClick.RemoveAllListeners();
  object().SetActive(false);
}

}  // namespace game
