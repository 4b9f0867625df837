#pragma once
// What a save or load panel knows of its rows in one opening: which slots hold a save (from
// the slot list) and how many manual slots the player owns (from the slot count). The two
// replies come in either order; a row without a save is labelled once its side is known: an
// owned one "빈 슬롯", one not owned with the lock and the slot price.
#include <array>
#include <optional>
#include <string>

#include "game/common/SaveRecord.h"

namespace game {

class SlotRowStates {
 public:
  enum class Row { Unknown, Saved, Empty, Locked };

  // A new opening: nothing known yet.
  void Reset();
  // The slot list arrived: these slots hold a save (kAutoSlot for the automatic one).
  void Listed(const std::array<bool, kManualSlots>& manual, bool automatic);
  // The owned count arrived (at least two are always owned).
  void Counted(int owned);

  Row Of(int slotIndex) const;
  // The text of a row without a save ("" while unknown or for a saved row).
  std::string Label(int slotIndex) const;
  // Once both replies are in: "E empty | L locked P" (the manual rows without a save that are
  // owned, those not owned and the price of one); nullopt before.
  std::optional<std::string> Summary() const;

 private:
  std::optional<std::array<bool, kManualSlots>> saved_;
  std::optional<bool> autoSaved_;
  std::optional<int> owned_;
};

// The labels, in one place for every panel.
std::string EmptySlotText();
std::string LockedSlotText();

}  // namespace game
