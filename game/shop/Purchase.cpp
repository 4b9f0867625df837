#include "game/shop/Purchase.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "game/common/Platform.h"
#include "game/common/ServerTool.h"
#include "game/shop/CoinPurchase.h"
#include "game/shop/CoinRequests.h"
#include "game/shop/PendingPurchases.h"

namespace game {

using engine::Cat;
using engine::Log;

namespace {

PendingPurchases Notes(engine::App& app) {
  engine::Device* device = GetDevice(app);
  return PendingPurchases(PendingPurchases::FileIn(device ? device->DataFolder() : "."));
}

bool Accepted(const PurchaseRecord& record, const Reply& reply) {
  if (!reply.Succeeded()) return false;
  return record.accept == RecordAcceptance::AnyButFail || reply.text == "ok";
}

engine::Task<Reply> SendRecord(engine::App& app, const PurchaseRecord& record) {
  engine::FormFields fields = record.fields;
  std::string path = record.path;
  // Plain statements around each co_await: GCC 12 mishandles temporaries of a conditional
  // whose operands await.
  Reply reply;
  if (record.post)
    reply = co_await ApiPost(app, std::move(path), std::move(fields));
  else
    reply = co_await ApiGet(app, std::move(path), std::move(fields));
  if (reply.Failed())
    Log::Warning(Cat("purchase record ", record.path, " : ", reply.error));
  else
    Log::Info(Cat("purchase record ", record.path, " : ", reply.text));
  co_return reply;
}

}  // namespace

bool HasPendingPurchase(engine::App& app, const std::string& key) {
  return Notes(app).Find(ServerTool::GetUID(), key).has_value();
}

engine::Task<PurchaseResult> Purchase(engine::App& app, PurchaseOrder order) {
  using Outcome = PurchaseOutcome;
  const std::string uid = ServerTool::GetUID();
  PurchaseResult result;

  if (auto note = Notes(app).Find(uid, order.key)) {
    // An earlier attempt spent the coins; this one records what they bought, once.
    result.retried = true;
    bool already = false;
    if (order.recordedAlready) already = co_await order.recordedAlready(note->before);
    if (already) {
      Log::Info(Cat("purchase ", order.key, " was recorded already"));
      Notes(app).Erase(uid, order.key);
      result.outcome = Outcome::Recorded;
      co_return result;
    }
    result.record = co_await SendRecord(app, order.record);
    if (Accepted(order.record, result.record)) {
      Notes(app).Erase(uid, order.key);
      result.outcome = Outcome::Recorded;
      co_return result;
    }
    if (result.record.Failed()) {
      result.outcome = Outcome::RecordFailed;
      co_return result;
    }
    // Refused: the server holds no spend for it (given back after too long, or the spend
    // never arrived). The note goes; a new attempt buys afresh.
    Log::Info(Cat("purchase ", order.key, ": the record of the earlier spend was refused"));
    Notes(app).Erase(uid, order.key);
    if (order.retryOnly) {
      result.outcome = Outcome::RecordRefused;
      co_return result;
    }
    result = {};
  } else if (order.retryOnly) {
    result.outcome = Outcome::Recorded;  // recorded meanwhile by another attempt
    co_return result;
  }

  if (order.cachedBalance) {
    // The cached balance decides: it is 0 until a balance read completed.
    if (CoinPurchase::CurCoin() < order.price) {
      result.outcome = Outcome::ShortOfCoins;
      co_return result;
    }
  } else {
    BalanceReply balance = co_await ReadBalance(app);
    if (!balance.coins) {
      result.outcome = Outcome::BalanceFailed;
      co_return result;
    }
    Log::Info(Cat("coin 몇개? ", balance.reply.text));
    if (*balance.coins < order.price) {
      Log::Info("코인 부족");
      result.outcome = Outcome::ShortOfCoins;
      co_return result;
    }
    Log::Info("코인 충분");
  }
  if (order.beforeSpend) {
    int stop = co_await order.beforeSpend(order);
    if (stop != 0) {
      result.outcome = Outcome::Stopped;
      result.stop = stop;
      co_return result;
    }
  }

  // The note first: whatever happens to this process after the spend, the next attempt knows.
  if (!Notes(app).Put({uid, order.key, order.price, order.before})) {
    result.outcome = Outcome::NotSaved;
    co_return result;
  }
  SpendResult spent = co_await SpendCoins(app, order.price);
  if (spent == SpendResult::Refused) {
    Notes(app).Erase(uid, order.key);
    result.outcome = Outcome::SpendRefused;
    co_return result;
  }
  if (spent == SpendResult::Failed) {
    // The spend may have gone through with its answer lost: the note stays, and the next
    // attempt's record tells (refused: nothing was spent, buy afresh).
    result.outcome = Outcome::SpendUnknown;
    co_return result;
  }
  if (order.afterSpend) order.afterSpend();
  result.record = co_await SendRecord(app, order.record);
  if (!Accepted(order.record, result.record)) {
    result.outcome = Outcome::RecordFailed;
    co_return result;
  }
  Notes(app).Erase(uid, order.key);
  result.outcome = Outcome::Recorded;
  co_return result;
}

}  // namespace game
