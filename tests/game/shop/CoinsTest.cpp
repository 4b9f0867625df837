// The coin balance as the coin state panel reads it, and the slot purchase both sellers run,
// against the reference server.
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "game/common/PopupManager.h"
#include "game/shop/CoinPurchase.h"
#include "game/shop/SlotPurchase.h"
#include "server/Store.h"
#include "tests/harness/GameHarness.h"

namespace {

using game::CoinPurchase;
using game::SlotPurchaseOutcome;

// Checks which balance replies the game accepts and which requests a slot purchase sends for given
// coins and slots. The fixture signs in and reaches the lobby; ShowPanel then activates the coin
// state panel, which reads the balance and caches it in CurCoin. The purchase judges by that
// cached number, so whether the panel was shown first changes its outcome. Replies must therefore
// be overridden before ShowPanel, and the server's coins set before it too.
class Coins : public ::testing::Test {
 protected:
  static harness::GameHarness::Options Quick() {
    harness::GameHarness::Options options;
    options.introSeconds = 0.1;
    return options;
  }
  void SetUp() override {
    g.AddSignedInPlayer();
    g.Launch();
    ASSERT_TRUE(g.h().Click("Init/SocialLogin/SignInBtn"));
    ASSERT_TRUE(g.RunUntilScene("Main", 30));
  }
  void ShowPanel() {
    g.app().FindObject("KeepGoingObject")->Find("PopUp/CoinState")->SetActive(true);
    g.h().Frames(2);
    ASSERT_TRUE(g.h().WaitForNetwork());
  }
  void OverrideBalance(const std::string& body) {
    g.server().SetOverride("getuser.php", "getCoinInfo", 200, body);
  }
  std::string PanelText() { return g.h().TextOf("KeepGoingObject/PopUp/CoinState/CoinText"); }
  harness::GameHarness g{Quick()};
};

struct BalanceCase {
  std::string name, reply, shown;
  // What CurCoin must hold afterwards; 0 where the reply is no balance.
  int cached;
};

class BalanceRead : public Coins, public ::testing::WithParamInterface<BalanceCase> {};

TEST_P(BalanceRead, ThePanelShowsAndCachesOnlyAWholeBalance) {
  const BalanceCase& c = GetParam();
  OverrideBalance(c.reply);
  ShowPanel();
  EXPECT_EQ(PanelText(), c.shown);
  EXPECT_EQ(CoinPurchase::CurCoin(), c.cached);
  // A rejected reply leaves the log without a coins line as well, hence the empty list for an
  // empty text.
  EXPECT_EQ(g.Lines("coins"),
            c.shown.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.shown});
}

// The text comes from the parsed number, not from the reply: " 15\n" shows as 15 and 007 as 7. A
// negative number is rejected like a word.
INSTANTIATE_TEST_SUITE_P(Replies, BalanceRead,
                         ::testing::Values(BalanceCase{"Plain", "30", "30", 30},
                                           BalanceCase{"Padded", " 15\n", "15", 15},
                                           BalanceCase{"LeadingZeros", "007", "7", 7},
                                           BalanceCase{"NotANumber", "abc", "", 0},
                                           BalanceCase{"Negative", "-5", "", 0},
                                           BalanceCase{"Refused", "fail", "", 0}),
                         [](const auto& info) { return info.param.name; });

struct SlotCase {
  std::string name;
  bool readBalanceFirst;  // the panel read the balance before the purchase
  int serverCoins;
  int ownedSlots;
  SlotPurchaseOutcome outcome;
  int slotsAfter, coinsAfter;
  size_t spends, adds;
};

class SlotBuy : public Coins, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(SlotBuy, TheSequenceSpendsOnlyForASlotItCanAdd) {
  const SlotCase& c = GetParam();
  auto& store = g.server().store();
  const std::string uid = g.uid();
  ASSERT_EQ(store.GrantCoins(uid, c.serverCoins - 30, "test"), server::WriteResult::Ok);
  // A new player owns 2 slots, so the loop adds the difference: for 16 it runs 14 times, for 2 not
  // at all.
  for (int owned = 2; owned < c.ownedSlots; ++owned) ASSERT_TRUE(store.AddSlot(uid, 100));
  if (c.readBalanceFirst) ShowPanel();
  // Cleared after the setup, so the counts below hold the purchase's own requests.
  g.server().journal().Clear();

  int refreshed = 0;
  std::optional<game::SlotPurchaseResult> result;
  // The lambda captures nothing and takes its data as parameters: the closure is a temporary that
  // is gone after this statement, while parameters live on in the coroutine. The two references
  // point to locals, which is why the test waits for the result next.
  game::PopupManager::ins->StartTask(
      [](engine::App& app, int& refreshed,
         std::optional<game::SlotPurchaseResult>& out) -> engine::Task<> {
        out = co_await game::PurchaseSlot(app, [&refreshed] { ++refreshed; });
      }(g.app(), refreshed, result));
  ASSERT_TRUE(g.h().RunUntil([&] { return result.has_value(); }, 10));

  EXPECT_EQ(result->outcome, c.outcome);
  EXPECT_EQ(store.GetPlayer(uid)->slots, c.slotsAfter);
  EXPECT_EQ(*store.Coins(uid), c.coinsAfter);
  EXPECT_EQ(g.Requests("update_coin.php", "consume_coin").size(), c.spends);
  EXPECT_EQ(g.Requests("update_coin.php", "set_slot").size(), c.adds);
  EXPECT_EQ(refreshed, c.outcome == SlotPurchaseOutcome::Bought ? 1 : 0);
}

// NoBalanceReadYet is short although the server holds 30, as nothing is cached. Owns15 pays 30 -
// 12 = 18 and reaches 16 slots, the limit at which Owns16 is turned away before a spend.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlotBuy,
    ::testing::Values(
        SlotCase{"NoBalanceReadYet", false, 30, 2, SlotPurchaseOutcome::ShortOfCoins, 2, 30, 0, 0},
        SlotCase{"Exactly12", true, 12, 2, SlotPurchaseOutcome::Bought, 3, 0, 1, 1},
        SlotCase{"Only11", true, 11, 2, SlotPurchaseOutcome::ShortOfCoins, 2, 11, 0, 0},
        SlotCase{"Owns15", true, 30, 15, SlotPurchaseOutcome::Bought, 16, 18, 1, 1},
        SlotCase{"Owns16", true, 30, 16, SlotPurchaseOutcome::Full, 16, 30, 0, 0}),
    [](const auto& info) { return info.param.name; });

}  // namespace
