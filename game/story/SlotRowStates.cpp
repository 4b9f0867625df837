/*
 * Combines two independent replies, the slot list and the owned count, into one state per row.
 * Each stays an empty optional until it arrives, so Of can tell a missing reply from a negative
 * one, and Label takes its text from that state.
 */
#include "game/story/SlotRowStates.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/common/UiText.h"
#include "game/shop/CoinRequests.h"

namespace game {

using engine::Cat;

std::string EmptySlotText() {
  return Tr("save.slot.empty");
}

std::string LockedSlotText() {
  return Tr("save.slot.locked", {std::to_string(kSlotPrice)});
}

void SlotRowStates::Reset() {
  saved_.reset();
  autoSaved_.reset();
  owned_.reset();
}

void SlotRowStates::Listed(const std::array<bool, kManualSlots>& manual, bool automatic) {
  saved_ = manual;
  autoSaved_ = automatic;
}

void SlotRowStates::Counted(int owned) {
  // The lower bound turns a count of 0 into 2; the upper one keeps Summary's loop inside the saved
  // array.
  owned_ = std::clamp(owned, 2, kManualSlots);
}

SlotRowStates::Row SlotRowStates::Of(int slotIndex) const {
  if (slotIndex == kAutoSlot) {
    if (!autoSaved_) return Row::Unknown;
    return *autoSaved_ ? Row::Saved : Row::Empty;
  }
  if (slotIndex < 0 || slotIndex >= kManualSlots) return Row::Unknown;
  // Tested before the lock, so a save in a row beyond the owned count still shows as Saved.
  if (saved_ && (*saved_)[static_cast<size_t>(slotIndex)]) return Row::Saved;
  // Indices start at 0: with 3 owned, row 3 is the first locked one.
  if (owned_ && slotIndex >= *owned_) return Row::Locked;
  if (saved_ && owned_) return Row::Empty;
  // An owned row is known empty from the list alone; its lock needs the count.
  if (saved_ && slotIndex < 2) return Row::Empty;
  return Row::Unknown;
}

std::string SlotRowStates::Label(int slotIndex) const {
  switch (Of(slotIndex)) {
    case Row::Empty:
      return EmptySlotText();
    case Row::Locked:
      return LockedSlotText();
    case Row::Unknown:
    case Row::Saved:
      break;
  }
  return {};
}

std::optional<std::string> SlotRowStates::Summary() const {
  if (!saved_ || !owned_) return std::nullopt;
  int empty = 0;
  for (int i = 0; i < *owned_; ++i) empty += (*saved_)[static_cast<size_t>(i)] ? 0 : 1;
  return Cat(empty, " empty | ", kManualSlots - *owned_, " locked ", kSlotPrice);
}

}  // namespace game
