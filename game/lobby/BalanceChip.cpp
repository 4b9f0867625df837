#include "game/lobby/BalanceChip.h"

#include "engine/ui/Graphic.h"
#include "game/shop/CoinPurchase.h"
#include "game/shop/CoinRequests.h"

namespace game {

void BalanceChip::Start() {
  StartTask(Read());
}

engine::Task<> BalanceChip::Read() {
  BalanceReply balance = co_await ReadBalance(app());
  // Until the server has answered (or when it cannot), the chip shows no number at all.
  if (!balance.coins) co_return;
  CoinPurchase::ShowBalance(app(), label.get(), std::to_string(*balance.coins));
}

}  // namespace game
