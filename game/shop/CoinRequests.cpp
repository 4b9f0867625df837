/*
 * Sends the two coin requests and turns their replies into results that Purchase can act on.
 * ReadBalance hands back the raw reply beside the parsed number, while SpendCoins reduces its
 * reply to three outcomes. Neither retries or keeps state between calls.
 */
#include "game/shop/CoinRequests.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "game/common/ServerTool.h"

namespace game {

using engine::Cat;
using engine::Log;

engine::Task<BalanceReply> ReadBalance(engine::App& app) {
  BalanceReply result;
  engine::FormFields query = {
      {"mode", "getCoinInfo"}, {"uid", ServerTool::GetUID()}, {"service", ServerTool::service}};
  result.reply = co_await ApiGet(app, "getuser.php", std::move(query));
  if (result.reply.Failed()) {
    Log::Warning(Cat("getCoinInfo : ", result.reply.error));
    co_return result;
  }
  // A "fail" reply needs no branch of its own: it is not a number, so coins stays empty, as it
  // does for "-5".
  result.coins = ParseBoundedInt(result.reply.text, 0, kMaxCoins);
  if (!result.coins) Log::Warning(Cat("getCoinInfo : not a balance: ", result.reply.text));
  co_return result;
}

engine::Task<SpendResult> SpendCoins(engine::App& app, int amount) {
  engine::FormFields form = {{"mode", "consume_coin"},
                             {"uid", ServerTool::GetUID()},
                             {"service", ServerTool::service},
                             {"coin", std::to_string(amount)}};
  Reply reply = co_await ApiPost(app, "update_coin.php", std::move(form));
  // Kept apart from a refusal because Purchase drops its note on Refused but keeps it on Failed,
  // when the coins may already be gone.
  if (reply.Failed()) {
    Log::Warning(Cat("consume_coin : ", reply.error));
    co_return SpendResult::Failed;
  }
  if (reply.Refused()) {
    Log::Info("fail");
    co_return SpendResult::Refused;
  }
  Log::Info("ok");
  co_return SpendResult::Spent;
}

}  // namespace game
