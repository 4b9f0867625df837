#pragma once
// The save-slot purchase both sellers run (the save panel's locked entries in a story, the
// shop's item tab): test the cached balance, ask how many slots the player owns, spend 12
// coins, add the slot. The caller shows its own messages for the outcome.
//
//   PurchaseRunner::Start(SlotOrder(app(), [] { Menu::Refresh(); }), this,
//                         [](const PurchaseResult& r) { switch (SlotOutcome(r).outcome) ... });
#include <functional>
#include <optional>

#include "engine/core/Task.h"
#include "rules/GameRules.h"

namespace engine {
class App;
}

namespace game {

using rules::kSlotLimit;  // owned slots; a player with this many buys no more
inline constexpr int kSlotEntries = rules::kManualSlots;  // manual entries of the save panel

enum class SlotPurchaseOutcome {
  ShortOfCoins,  // cached balance below the price: nothing was sent
  CountFailed,   // the owned count did not come (or was no count): nothing spent
  Full,          // the player owns kSlotLimit slots already: nothing spent
  SpendFailed,   // the balance was not read, or the spend refused: no slot asked for
  AddFailed,     // coins spent, the slot request was refused or failed (the purchase
                 // message offers the retry)
  Busy,          // another purchase was under way: nothing sent
  Bought,        // slots holds the count the server reported
};

struct SlotPurchaseResult {
  SlotPurchaseOutcome outcome = SlotPurchaseOutcome::CountFailed;
  int slots = 0;
};

struct PurchaseOrder;
struct PurchaseResult;

// The purchase of one slot; afterSpend runs once the server took the coins (the seller
// refreshes the balance it shows).
PurchaseOrder SlotOrder(engine::App& app, std::function<void()> afterSpend);
SlotPurchaseResult SlotOutcome(const PurchaseResult& result);

// The sequence as one task of the caller (it dies with the caller; sellers use the runner).
engine::Task<SlotPurchaseResult> PurchaseSlot(engine::App& app, std::function<void()> afterSpend);

// GET "set_proceed.php?mode=userSlotCheck&uid=..": the manual slots owned, 0..kSlotEntries.
engine::Task<std::optional<int>> RequestSlotCount(engine::App& app);

}  // namespace game
