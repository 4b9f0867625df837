/*
 * Sells one save slot as a single coroutine in which each step must succeed before the next
 * request goes out: cached balance, owned count, coin spend, slot request. PurchaseSlot takes the
 * count from RequestSlotCount and returns early with an outcome that tells the caller how far it
 * got. Every return before the spend leaves the player's coins alone.
 */
#include "game/shop/SlotPurchase.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "game/shop/CoinPurchase.h"
#include "game/shop/CoinRequests.h"
#include "game/startup/ServerRequest.h"
#include "game/startup/ServerTool.h"

namespace game {

using engine::Cat;
using engine::Log;

engine::Task<std::optional<int>> RequestSlotCount(engine::App& app) {
  engine::FormFields query = {{"mode", "userSlotCheck"}, {"uid", ServerTool::GetUID()}};
  Reply reply = co_await ApiGet(app, "set_proceed.php", std::move(query));
  if (reply.Failed()) {
    Log::Warning(Cat("userSlotCheck : ", reply.error));
    co_return std::nullopt;
  }
  // Text that is no number, or a count outside 0 to kSlotEntries, becomes nullopt too, so
  // PurchaseSlot treats it like a failed request.
  auto count = ParseBoundedInt(reply.text, 0, kSlotEntries);
  if (!count) Log::Warning(Cat("userSlotCheck : not a slot count: ", reply.text));
  co_return count;
}

engine::Task<SlotPurchaseResult> PurchaseSlot(engine::App& app, std::function<void()> afterSpend) {
  using Outcome = SlotPurchaseOutcome;
  // The cached balance decides: it is 0 until a balance read completed.
  if (CoinPurchase::CurCoin < kSlotPrice) co_return SlotPurchaseResult{Outcome::ShortOfCoins};
  std::optional<int> owned = co_await RequestSlotCount(app);
  if (!owned) co_return SlotPurchaseResult{Outcome::CountFailed};
  Log::Info(Cat("보유 슬롯 ", *owned));
  // The count read accepts up to 20 while buying ends at 16, so a player who owns 17 is Full as
  // well.
  if (*owned >= kSlotLimit) co_return SlotPurchaseResult{Outcome::Full, *owned};
  if (co_await SpendCoins(app, kSlotPrice) != SpendResult::Spent)
    co_return SlotPurchaseResult{Outcome::SpendFailed, *owned};
  if (afterSpend) afterSpend();
  engine::FormFields query = {
      {"mode", "set_slot"}, {"uid", ServerTool::GetUID()}, {"service", ServerTool::service}};
  Reply reply = co_await ApiGet(app, "update_coin.php", std::move(query));
  if (reply.Failed()) {
    Log::Warning(Cat("set_slot : ", reply.error));
    co_return SlotPurchaseResult{Outcome::AddFailed, *owned};
  }
  Log::Info(Cat("slot 몇개? ", reply.text));
  if (reply.Refused()) co_return SlotPurchaseResult{Outcome::AddFailed, *owned};
  // A reply that is no count still means the slot was added; the panel reads the count again.
  auto slots = ParseBoundedInt(reply.text, 0, kSlotEntries);
  // With 5 slots owned, an unreadable reply is reported as 6.
  co_return SlotPurchaseResult{Outcome::Bought, slots.value_or(*owned + 1)};
}

}  // namespace game
