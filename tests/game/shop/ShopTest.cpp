// The shop screen against the reference server with its sister service and offerwall: the tab
// it opens on, the free-app entries (installed on the test desktop or not, rewarded or not),
// claims, the slot item, and the offerwall's points becoming coins.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/common/PopupManager.h"
#include "game/shop/CoinPurchase.h"
#include "game/shop/ShopManager.h"
#include "server/Offerwall.h"
#include "server/Store.h"
#include "tests/harness/GameHarness.h"

namespace {

// Plays the shop from the lobby: it opens the scene or the panel, taps entries, waits for the
// replies and compares the screen and log with the server's store. The fixture signs in a player
// with 30 coins and lets the lobby's requests finish, so later waits belong to the shop. Tests
// reach the free-app list through OpenFreeTab, and apps to install, rewards or overrides have to
// be prepared before the step that reads them. Three tables vary the opening tab, the tap on an
// entry and the closing of the offer list; single tests cover the back key, rebuilding the list
// and buying a slot.
const std::string kList = "Shop/free/FreeItemPos/";

class Shop : public ::testing::Test {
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
    for (int i = 0; i < 5; ++i) {  // the main screen's own requests
      g.h().WaitForNetwork();
      g.h().Step();
    }
  }
  // Waits for the network before returning, so the balance has been read and cached when a test
  // goes on to buy something.
  void OpenShopScene() {
    ASSERT_TRUE(g.h().Click("MenuBar/Bar/Shop"));
    ASSERT_TRUE(g.RunUntilScene("Shop"));
    g.h().Frames(2);
    ASSERT_TRUE(g.h().WaitForNetwork());
  }
  void OpenFreeTab() {
    OpenShopScene();
    ASSERT_TRUE(g.h().Click("Shop/FreeTab"));
    g.h().Frames(2);
    ASSERT_TRUE(g.h().WaitForNetwork());
    // The entries depend on a reply, so two more frames run after it to let the list be built
    // before a test looks up or taps one.
    g.h().Frames(2);
  }
  // True for an existing button that can be pressed now. A missing object or one without a Button
  // gives false, not a crash, so callers can also ask during a rebuild.
  bool Usable(const std::string& path) {
    engine::Object* o = g.h().Find(path);
    auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
    return button && button->IsInteractable();
  }
  int64_t Coins() { return *g.server().store().Coins(g.uid()); }
  // Counts the claims sent, whatever the answer was, so a refused claim counts too.
  size_t Claims() { return g.Requests("update_coin.php", "free_app_install").size(); }
  harness::GameHarness g{Quick()};
};

// ---- the opening tab ----

struct OpeningCase {
  std::string name;
  bool inShopScene;
  bool coinShop;  // a name change lacked coins earlier in the run
  // The tab expected to be open, shop or coin; the free tab is expected closed in each row.
  std::string shownTab;
};

class OpeningTab : public Shop, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(OpeningTab, DependsOnWhereTheShopOpens) {
  const OpeningCase& c = GetParam();
  // Sets the mark directly instead of playing a failed name change. It has to happen before the
  // shop opens, since that is when the tab is chosen.
  if (c.coinShop) game::ShopManager::OpenNextOnCoinTab();
  std::string root = "Shop/";
  if (c.inShopScene) {
    OpenShopScene();
    EXPECT_TRUE(g.h().IsShown("KeepGoingObject/PopUp/CoinState"));
  } else {
    // The same shop also exists as a panel under the popups, so from here on the paths start at
    // another root.
    game::PopupManager::ins->ShowCoinShop();
    g.h().Frames(2);
    root = "KeepGoingObject/PopUp/Shop/";
  }
  // Looks at both tabs, so showing the right one while leaving the other open fails too.
  for (const std::string tab : {"shop", "coin"})
    EXPECT_EQ(g.h().IsShown(root + tab), tab == c.shownTab) << tab;
  EXPECT_FALSE(g.h().IsShown(root + "free"));
  auto panels = g.Lines("panel");
  // Searches the whole log, since the test does not fix where among the panel lines this one
  // comes.
  EXPECT_NE(std::ranges::find(panels, "shop " + c.shownTab), panels.end());
}

// The panel over the lobby opens on the coin tab without the mark, while the scene needs the mark
// for that.
INSTANTIATE_TEST_SUITE_P(Places, OpeningTab,
                         ::testing::Values(OpeningCase{"ShopScene", true, false, "shop"},
                                           OpeningCase{"ShopSceneAfterShortage", true, true,
                                                       "coin"},
                                           OpeningCase{"PanelOverMain", false, false, "coin"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Shop, BackLeavesTheSceneForMainAndHidesTheCoinState) {
  OpenShopScene();
  g.h().PressBack();
  ASSERT_TRUE(g.RunUntilScene("Main"));
  // The coin state sits outside the Shop object, among the popups, so it does not go away merely
  // because the scene changes; leaving has to hide it.
  EXPECT_FALSE(g.h().IsShown("KeepGoingObject/PopUp/CoinState"));
}

// Each press of the back key must do one thing: close the panel, leave the shop, then ask about
// ending the game. A panel that left something behind on the back key would swallow the last
// press.
TEST_F(Shop, TheCoinShopPanelOpenedInTheShopLeavesTheLobbysBackKeyAlone) {
  OpenShopScene();
  ASSERT_TRUE(g.h().Click("KeepGoingObject/PopUp/CoinState/CoinShopBtn"));
  g.h().Frames(2);
  ASSERT_TRUE(g.h().IsShown("KeepGoingObject/PopUp/Shop"));
  g.h().PressBack();  // closes the panel
  EXPECT_FALSE(g.h().IsShown("KeepGoingObject/PopUp/Shop"));
  EXPECT_EQ(g.app().scenes().Current(), "Shop");
  g.h().PressBack();  // leaves the shop
  ASSERT_TRUE(g.RunUntilScene("Main"));
  for (int i = 0; i < 5; ++i) {
    g.h().WaitForNetwork();
    g.h().Step();
  }
  // News or app boxes may cover the lobby and would take the back key first. Either may be absent,
  // so the click results are ignored.
  for (const char* covering : {"MainPopups/QuenwickAppBox/Close", "MainPopups/NewsBox/Close"})
    g.h().Click(covering);
  g.h().Frames(2);
  g.h().PressBack();  // the lobby's own: the game-end question
  EXPECT_TRUE(g.h().IsShown("KeepGoingObject/PopUp/GameEnd"));
}

// ---- free apps ----

TEST_F(Shop, EntriesAreDisabledOnceRewardedAndOnlyInTheList) {
  g.InstallDesktopApp("com.quenwick.garden");
  // The reward is booked in the store before the shop opens, so the list has to learn of it from
  // the server.
  ASSERT_EQ(g.server().store().ClaimReward(g.uid(), "com.quenwick.diary", 8),
            server::WriteResult::Ok);
  OpenShopScene();
  // Something else on the screen that happens to carry an app's name.
  engine::Object* stranger = g.h().Find("Shop")->CreateChild("com.quenwick.diary");
  // Its object shares the rewarded app's name but stands outside the list. If entries were
  // disabled by a search over the whole screen, this button would be caught as well.
  auto& strangerButton = stranger->AddComponent<engine::Button>();
  ASSERT_TRUE(g.h().Click("Shop/FreeTab"));
  g.h().Frames(2);
  ASSERT_TRUE(g.h().WaitForNetwork());

  EXPECT_TRUE(g.h().IsShown("Shop/free"));
  EXPECT_FALSE(g.h().IsShown("Shop/DisablePanel"));
  EXPECT_EQ(g.h().Find("Shop/free/FreeItemPos")->Child(0)->name(), "header");
  EXPECT_TRUE(Usable(kList + "com.quenwick.garden"));
  EXPECT_FALSE(Usable(kList + "com.quenwick.diary"));
  EXPECT_TRUE(Usable(kList + "twitter"));
  // The rewarded one says so; the others name what they give.
  EXPECT_EQ(g.h().TextOf(kList + "com.quenwick.diary/chip"), "받음");
  // Checks the sign alone, since the number after it depends on the app.
  EXPECT_EQ(g.h().TextOf(kList + "com.quenwick.garden/chip").substr(0, 1), "+");
  EXPECT_TRUE(strangerButton.interactable);
  EXPECT_TRUE(
      g.h().Find(kList + "com.quenwick.garden/picture")->GetComponent<engine::Image>()->sprite);

  // A second visit rebuilds the list: one entry per app, the header kept.
  ASSERT_TRUE(g.h().Click("Shop/FreeTab"));
  g.h().Frames(2);
  ASSERT_TRUE(g.h().WaitForNetwork());
  g.h().Frames(2);
  // The header and three entries make 4. Without clearing the old entries, a second build would
  // leave 1 + 3 + 3 = 7.
  EXPECT_EQ(g.h().Find("Shop/free/FreeItemPos")->ChildCount(), 4u);
}

struct TapCase {
  std::string name;
  std::string entry;
  bool installed;
  int claimStatus;        // 0: the server answers as it would
  std::string claimBody;  // with claimStatus
  std::string popup;      // the free-coin popup's title | content start
  std::string reward;     // the "reward" line; "" none
  int coinsAfter;
  // Claims that must be sent: 0 when the tap only leads to the install popup.
  size_t claims;
  bool usableAfter;
};

class EntryTap : public Shop, public ::testing::WithParamInterface<TapCase> {};

TEST_P(EntryTap, ARewardShowsOnlyAfterTheServerGrantedIt) {
  const TapCase& c = GetParam();
  // Done before the free tab opens, so that the app is already there when the entry is tapped.
  if (c.installed) g.InstallDesktopApp(c.entry);
  if (c.claimStatus)
    g.server().SetOverride("update_coin.php", "free_app_install", c.claimStatus, c.claimBody);
  OpenFreeTab();
  // An installed app and the social entry send a claim at once and are locked until the answer. An
  // app that is not installed only brings up the popup, so in that row the second tap below still
  // lands.
  ASSERT_TRUE(g.h().Click(kList + c.entry));
  // A second tap before the answer does nothing.
  EXPECT_EQ(g.h().Click(kList + c.entry), !c.installed && c.entry != "twitter");
  g.h().Frames(2);
  ASSERT_TRUE(g.h().WaitForNetwork());
  g.h().Frames(2);

  auto popups = g.Lines("popup");
  ASSERT_FALSE(popups.empty());
  // rfind from position 0 is a starts-with test: the rows hold just the beginning of the message.
  EXPECT_EQ(popups.back().rfind(c.popup, 0), 0u) << popups.back();
  EXPECT_EQ(g.Lines("reward"),
            c.reward.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.reward});
  EXPECT_EQ(Coins(), c.coinsAfter);
  EXPECT_EQ(Claims(), c.claims);
  // A granted entry stays locked, while one refused or failed must open again so that the player
  // can retry.
  EXPECT_EQ(Usable(kList + c.entry), c.usableAfter);
}

// Rewards add to the starting 30: the app gives 10 for 40, the social page 5 for 35. Refused is a
// normal reply saying fail and Failed a server error; neither changes the coins, but each has its
// own message.
INSTANTIATE_TEST_SUITE_P(
    Taps, EntryTap,
    ::testing::Values(TapCase{"Installed", "com.quenwick.garden", true, 0, "",
                              "무료코인지급 | 아가씨 별장의 공사가 완료되었습니다.", "10", 40, 1,
                              false},
                      TapCase{"NotInstalled", "com.quenwick.diary", false, 0, "",
                              "무료코인지급 | <size=26>아가씨께서 아직 소유하지 않으신 저택입니다.",
                              "", 30, 0, true},
                      TapCase{"Refused", "com.quenwick.garden", true, 200, "fail",
                              "지급 실패 | 코인을", "", 30, 1, true},
                      TapCase{"Failed", "com.quenwick.garden", true, 500, "down",
                              "지급 실패 | 서버와", "", 30, 1, true},
                      TapCase{"SocialPage", "twitter", false, 0, "",
                              "무료코인지급 | 아가씨 별장의 공사가 완료되었습니다.", "5", 35, 1,
                              false}),
    [](const auto& info) { return info.param.name; });

TEST_F(Shop, AClaimUnderWaySurvivesAnotherVisitToTheFreeTab) {
  g.InstallDesktopApp("com.quenwick.garden");
  OpenFreeTab();
  // No frame or wait may come between this tap and the next one, or the claim could be answered
  // before the list is rebuilt and the test would show nothing.
  ASSERT_TRUE(g.h().Click(kList + "com.quenwick.garden"));
  ASSERT_TRUE(g.h().Click("Shop/FreeTab"));  // the list is built again meanwhile
  g.h().Frames(2);
  ASSERT_TRUE(g.h().WaitForNetwork());
  g.h().Frames(2);
  // A second wait, because both the list and the claim have replies under way and handling one may
  // lead to another request.
  ASSERT_TRUE(g.h().WaitForNetwork());
  EXPECT_EQ(g.Lines("reward"), (std::vector<std::string>{"10"}));
  EXPECT_EQ(Coins(), 40);
  EXPECT_FALSE(Usable(kList + "com.quenwick.garden"));  // rewarded, in the new list too
  EXPECT_EQ(g.h().Find("Shop/free/FreeItemPos")->ChildCount(), 4u);
}

// The diary app is not installed, so its tap asks first and the store page opens on ok. The social
// entry opens its page on the tap itself. The whole list of links is compared, so an extra or
// repeated opening fails too.
TEST_F(Shop, TheInstallPopupOpensTheStorePageAndTheSocialEntryItsPage) {
  OpenFreeTab();
  ASSERT_TRUE(g.h().Click(kList + "com.quenwick.diary"));
  EXPECT_EQ(g.h().TextOf("Shop/popup/ok"), "지금 설치");
  ASSERT_TRUE(g.h().Click("Shop/popup/ok"));
  EXPECT_FALSE(g.h().IsShown("Shop/popup"));
  ASSERT_TRUE(g.h().Click(kList + "twitter"));
  EXPECT_EQ(g.device().openedLinks(), (std::vector<std::string>{"https://example.org/store/diary",
                                                                "https://example.org/social"}));
}

// ---- the item tab ----

TEST_F(Shop, TheSlotItemBuysOneSlotPerConfirmedPurchase) {
  OpenShopScene();
  // The purchase decides by the cached balance, so the test stops here if the shop has not read
  // it.
  ASSERT_EQ(game::CoinPurchase::CurCoin(), 30);
  ASSERT_TRUE(g.h().Click("Shop/shop/slotRow/SlotItem"));
  EXPECT_EQ(g.Lines("popup").back(), "슬롯 구매 | 슬롯을 추가하시겠습니까?");
  ASSERT_TRUE(g.h().Click("Shop/popup2/ok"));
  EXPECT_FALSE(g.h().Click("Shop/shop/slotRow/SlotItem"));  // disabled while it is on its way
  g.h().Frames(2);
  // Two waits cover the spend and the slot request that follows it, together with the new balance
  // read.
  ASSERT_TRUE(g.h().WaitForNetwork());
  g.h().Frames(2);
  ASSERT_TRUE(g.h().WaitForNetwork());
  EXPECT_EQ(g.Lines("popup").back(), "구매 완료 | 슬롯 구매가 완료 되었습니다.");
  EXPECT_EQ(g.server().store().GetPlayer(g.uid())->slots, 3);
  EXPECT_EQ(Coins(), 18);
  EXPECT_EQ(g.Requests("update_coin.php", "consume_coin").size(), 1u);
  // The coin display must follow the purchase without being reopened: 30 - 12 = 18.
  EXPECT_EQ(g.h().TextOf("KeepGoingObject/PopUp/CoinState/CoinText"), "18");
  EXPECT_TRUE(Usable("Shop/shop/slotRow/SlotItem"));
}

// ---- the offerwall ----

struct WallCase {
  std::string name;
  bool completeSurvey;      // done in the offer list before closing it
  std::string pointsReply;  // an override of the points reply; "" none
  std::string withdrawn;    // the points sent with the withdrawal; "" no withdrawal
  std::string reward;       // the "reward" line; "" none
  int coinsAfter;
};

class Offerwall : public Shop, public ::testing::WithParamInterface<WallCase> {};

TEST_P(Offerwall, ClosingTheOfferListWithdrawsThePointsAndReadsTheBalance) {
  const WallCase& c = GetParam();
  OpenFreeTab();
  ASSERT_TRUE(g.h().Click("Shop/free/freeCharge"));
  g.h().Frames(2);
  ASSERT_TRUE(g.h().WaitForNetwork());
  ASSERT_TRUE(g.h().IsShown("OfferwallView"));
  // Both offers must start open; the first number after the title is its points, which is where
  // the 7 of the Earned row comes from.
  EXPECT_EQ(g.Lines("offer"),
            (std::vector<std::string>{"설문 참여 | 7 | open", "퀴즈 풀기 | 3 | open"}));
  if (c.completeSurvey) {
    ASSERT_TRUE(g.h().Click("OfferwallView/frame/Offers/survey/join"));
    g.h().Frames(2);
    ASSERT_TRUE(g.h().WaitForNetwork());
    g.h().Frames(2);
    // A finished offer must not be joined again, or its points could be earned twice.
    EXPECT_FALSE(Usable("OfferwallView/frame/Offers/survey/join"));
  }
  // Installed before the list closes, as closing it is what asks for the points.
  if (!c.pointsReply.empty())
    g.server().SetOverride("/offerwall/api/points", std::nullopt, 200, c.pointsReply);
  // From here on the journal holds just what closing the list causes.
  g.server().journal().Clear();
  g.h().PressBack();  // the offer list closes like any popup
  ASSERT_TRUE(g.h().RunUntil([&] { return !g.h().IsShown("OfferwallView"); }, 2));
  // The view disappears before the work is done: the points, the withdrawal and the balance are
  // still requested after it, so the test keeps running.
  g.h().Run(3);

  auto withdrawals = g.Requests("/offerwall/api/withdraw");
  if (c.withdrawn.empty()) {
    EXPECT_TRUE(withdrawals.empty());
  } else {
    ASSERT_EQ(withdrawals.size(), 1u);
    // The number is sent as received, so the Negative row expects points=-5 here and relies on
    // getting neither a reward nor a change of coins.
    EXPECT_NE(withdrawals[0].body.find("points=" + c.withdrawn + "&description=Coin"),
              std::string::npos)
        << withdrawals[0].body;
  }
  EXPECT_EQ(g.Lines("reward"),
            c.reward.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.reward});
  EXPECT_EQ(Coins(), c.coinsAfter);
  // The balance is read again after the close (and after a granted withdrawal).
  auto entries = g.server().journal().Entries();
  // Searches from the end for the latest balance read; finding none would mean the display below
  // could be showing an old number.
  auto lastRead = std::find_if(entries.rbegin(), entries.rend(),
                               [](const auto& e) { return e.mode == "getCoinInfo"; });
  ASSERT_NE(lastRead, entries.rend());
  EXPECT_EQ(g.h().TextOf("KeepGoingObject/PopUp/CoinState/CoinText"), std::to_string(c.coinsAfter));
  // The back press must stop at the offer list and not go on to the question about ending the
  // game.
  EXPECT_FALSE(g.h().IsShown("KeepGoingObject/PopUp/GameEnd"));
}

TEST_F(Shop, TheOfferListsOwnCloseLeavesTheBackKeyToTheShop) {
  OpenFreeTab();
  ASSERT_TRUE(g.h().Click("Shop/free/freeCharge"));
  g.h().Frames(2);
  ASSERT_TRUE(g.h().WaitForNetwork());
  // Uses the button where the table above uses the back key. Both ways of closing must release the
  // back key, or the press below would be spent on the hidden list.
  ASSERT_TRUE(g.h().Click("OfferwallView/frame/close"));
  g.h().Run(3);
  g.h().PressBack();  // one press: the shop goes back to the lobby
  ASSERT_TRUE(g.RunUntilScene("Main"));
}

// Earned turns the survey's 7 points into 7 coins, 30 + 7 = 37. None has no points and must send
// no withdrawal.
INSTANTIATE_TEST_SUITE_P(Points, Offerwall,
                         ::testing::Values(WallCase{"None", false, "", "", "", 30},
                                           WallCase{"Earned", true, "", "7", "7", 37},
                                           WallCase{"Negative", false, R"({"points":-5})", "-5", "",
                                                    30}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
