#pragma once
// The two coin requests every spender uses: the balance read and the spend. The balance lives
// on the server only; the client never works out a new balance, it reads it again.
//
//   BalanceReply balance = co_await ReadBalance(app());
//   if (!balance.coins) co_return;                 // failed or not a balance (logged)
//   if (*balance.coins < kEpisodePrice) ...        // shortage message
//   if (co_await SpendCoins(app(), kEpisodePrice) != SpendResult::Spent) co_return;
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/BoundedInt.h"
#include "engine/core/Task.h"
#include "game/common/ServerRequest.h"
#include "rules/GameRules.h"

namespace engine {
class App;
}

namespace game {

// Prices and limits, shared with the server.
using rules::kEpisodePrice;
using rules::kMaxCoins;
using rules::kNameChangePrice;
using rules::kSlotPrice;

struct BalanceReply {
  Reply reply;               // as received (the in-story menu shows its trimmed text as is)
  std::optional<int> coins;  // the balance when the reply is a whole number in 0..kMaxCoins
};

// GET "getuser.php?mode=getCoinInfo&uid=..&service=..". A failed request or a reply that is
// not a balance in range leaves coins empty (and is logged).
engine::Task<BalanceReply> ReadBalance(engine::App& app);

enum class SpendResult { Spent, Refused, Failed };

// POST "update_coin.php": mode "consume_coin", uid, service, coin. Any reply other than
// "fail" means the server took the coins.
engine::Task<SpendResult> SpendCoins(engine::App& app, int amount);

// A decimal whole number in [min, max] after trimming; nothing otherwise.
inline std::optional<int> ParseBoundedInt(std::string_view text, int min, int max) {
  auto value = engine::ParseBoundedInt(text, min, max, engine::Blanks::Trimmed);
  return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
}

}  // namespace game
