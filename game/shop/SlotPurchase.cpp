/*
 * Runs the save-slot purchase on top of the general purchase sequence. SlotOrder fills an order
 * whose hooks ask the server for the owned slot count, and SlotOutcome folds the general result
 * into the few outcomes a seller shows. PurchaseSlot joins the two for a caller that awaits the
 * whole sequence.
 */
#include "game/shop/SlotPurchase.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "game/common/ServerRequest.h"
#include "game/common/ServerTool.h"
#include "game/shop/CoinPurchase.h"
#include "game/shop/CoinRequests.h"
#include "game/shop/Purchase.h"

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
  // Text that is no number, or a number outside 0..kSlotEntries, becomes nullopt, so a caller
  // cannot mistake it for zero owned slots.
  auto count = ParseBoundedInt(reply.text, 0, kSlotEntries);
  if (!count) Log::Warning(Cat("userSlotCheck : not a slot count: ", reply.text));
  co_return count;
}

namespace {

// Codes of the count check that stop a purchase before the spend.
constexpr int kCountFailed = 1, kFull = 2;

}  // namespace

PurchaseOrder SlotOrder(engine::App& app, std::function<void()> afterSpend) {
  PurchaseOrder order;
  order.key = "slot";
  order.price = kSlotPrice;
  order.cachedBalance = true;
  order.record.path = "update_coin.php";
  order.record.post = false;
  order.record.fields = {
      {"mode", "set_slot"}, {"uid", ServerTool::GetUID()}, {"service", ServerTool::service}};
  order.record.accept = RecordAcceptance::AnyButFail;
  engine::App* game = &app;
  // The captured pointer lives in the closure held by the order, not in the coroutine, so the
  // order must outlive a running check.
  order.beforeSpend = [game](PurchaseOrder& o) -> engine::Task<int> {
    std::optional<int> owned = co_await RequestSlotCount(*game);
    if (!owned) co_return kCountFailed;
    Log::Info(Cat("보유 슬롯 ", *owned));
    // The baseline for recordedAlready: with 2 owned before the spend, a later count of 3 proves
    // the slot was added, while 2 does not.
    o.before = *owned;
    co_return *owned >= kSlotLimit ? kFull : 0;
  };
  // A slot added with its answer lost shows in the count: it is not bought twice.
  order.recordedAlready = [game](int before) -> engine::Task<bool> {
    if (before < 0) co_return false;
    std::optional<int> owned = co_await RequestSlotCount(*game);
    co_return owned&&* owned > before;
  };
  order.afterSpend = std::move(afterSpend);
  return order;
}

SlotPurchaseResult SlotOutcome(const PurchaseResult& result) {
  using Outcome = SlotPurchaseOutcome;
  switch (result.outcome) {
    case PurchaseOutcome::Busy:
      return {Outcome::Busy};
    case PurchaseOutcome::ShortOfCoins:
      return {Outcome::ShortOfCoins};
    case PurchaseOutcome::Stopped:
      // The stop code is the one beforeSpend returned; anything but kFull is reported as a failed
      // count.
      return {result.stop == kFull ? Outcome::Full : Outcome::CountFailed};
    case PurchaseOutcome::BalanceFailed:
    case PurchaseOutcome::NotSaved:
    case PurchaseOutcome::SpendRefused:
      return {Outcome::SpendFailed};
    // An unknown spend counts as AddFailed, not SpendFailed, because the coins may already be
    // gone.
    case PurchaseOutcome::SpendUnknown:
    case PurchaseOutcome::RecordFailed:
    case PurchaseOutcome::RecordRefused:
      return {Outcome::AddFailed};
    case PurchaseOutcome::Recorded:
      break;
  }
  Log::Info(Cat("slot 몇개? ", result.record.text));
  // A reply that is no count still means the slot was added; the panel reads the count again.
  auto slots = ParseBoundedInt(result.record.text, 0, kSlotEntries);
  // Here 0 slots means the count was unreadable, not that the player owns none.
  return {Outcome::Bought, slots.value_or(0)};
}

engine::Task<SlotPurchaseResult> PurchaseSlot(engine::App& app, std::function<void()> afterSpend) {
  PurchaseOrder order = SlotOrder(app, std::move(afterSpend));
  PurchaseResult result = co_await Purchase(app, std::move(order));
  co_return SlotOutcome(result);
}

}  // namespace game
