// Buying in the wardrobe: the question, the balance check, the spend and the record, answered
// by the reference server as it is and with its faults staged by overrides.
#include <functional>

#include "engine/core/App.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/Button.h"
#include "game/common/PopupManager.h"
#include "tests/game/wardrobe/WardrobeFixture.h"

namespace wardrobetest {
namespace {

using WardrobePurchase = WardrobeFixture;

constexpr const char* kQuestion = "MyVellUI/popup2";
constexpr const char* kResult = "MyVellUI/popup";
constexpr const char* kPurchaseMessage = "KeepGoingObject/PopUp/PurchaseMessage";

std::string RecordForm(const std::string& uid, const std::string& ch, const std::string& category,
                       const std::string& item, const std::string& price) {
  return engine::EncodeForm({{"mode", "set_myvell"},
                             {"uid", uid},
                             {"ch", ch},
                             {"category", category},
                             {"item", item},
                             {"price", price}});
}

TEST_F(WardrobePurchase, AnOutfitBoughtAsTheServerAnswers) {
  // One failure of the request at path and mode.
  auto once = [](server::Server& s, const char* path, const char* mode, int status,
                 const char* body) {
    server::Override o;
    o.path = path;
    o.mode = mode;
    o.status = status;
    o.body = body;
    o.times = 1;
    s.SetOverride(o);
  };
  struct Case {
    const char* what;
    std::function<void(server::Server&)> stage;
    int spends;   // consume_coin requests
    int records;  // set_myvell requests
    int balance;
    const char* popup;    // the last popup line
    const char* cell;     // the item's line in the list shown after
    const char* message;  // the purchase message, whose retry is pressed; "" none
  };
  const char* kRecordFailed =
      "구매 기록 실패 | 코인은 사용되었지만 구매가 아직 기록되지 않았습니다.\n다시 시도하면 "
      "코인을 다시 쓰지 않고 기록합니다.";
  const Case cases[] = {
      {"accepted", [](server::Server&) {}, 1, 1, 20, "구매 완료 | 의상구매가 완료되었습니다.",
       "2 | A_2_p | owned", ""},
      {"spend refused",
       [&](server::Server& s) { s.SetOverride("update_coin.php", "consume_coin", 200, "fail"); }, 1,
       0, 30, "구매 실패 | 구매하지 못했습니다.\n 코인은 사용되지 않았습니다.", "2 | A_2_p | 10",
       ""},
      // The spend's fate is unknown: the retry's record finds no spend, so it buys afresh.
      {"spend lost on the network",
       [&](server::Server& s) { once(s, "update_coin.php", "consume_coin", 503, "busy"); }, 2, 2,
       20, "구매 완료 | 의상구매가 완료되었습니다.", "2 | A_2_p | owned",
       "연결 실패 | 코인 사용 결과를 받지 못했습니다.\n다시 시도하면 코인을 두 번 쓰지 않고 "
       "이어서 진행합니다."},
      {"balance read lost on the network",
       [&](server::Server& s) { s.SetOverride("getuser.php", "getCoinInfo", 503, "busy"); }, 0, 0,
       30, "구매 실패 | 코인 정보를 불러오지 못했습니다.\n 잠시 후 다시 시도해 주세요.",
       "2 | A_2_p | 10", ""},
      // The coins are spent by then: the retry sends the record alone.
      {"record refused",
       [&](server::Server& s) { once(s, "get_myvell.php", "set_myvell", 200, "fail"); }, 1, 2, 20,
       "구매 완료 | 의상구매가 완료되었습니다.", "2 | A_2_p | owned", kRecordFailed},
      {"record lost on the network",
       [&](server::Server& s) { once(s, "get_myvell.php", "set_myvell", 503, "busy"); }, 1, 2, 20,
       "구매 완료 | 의상구매가 완료되었습니다.", "2 | A_2_p | owned", kRecordFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Boot();
    OpenWardrobe();
    c.stage(g->server());
    ASSERT_TRUE(ClickPrice("A_2_p"));
    EXPECT_EQ(h().TextOf(std::string(kQuestion) + "/title"), "의상 구매");
    EXPECT_EQ(h().TextOf(std::string(kQuestion) + "/content"),
              "아가씨\n 해당 의상을 구매하시겠습니까?");
    NewItemLines();
    ASSERT_TRUE(h().Click(std::string(kQuestion) + "/OK"));
    if (*c.message) {
      ASSERT_TRUE(h().RunUntil([&] { return h().IsShown(kPurchaseMessage); }, 20));
      EXPECT_EQ(g->Lines("popup").back(), c.message);
      EXPECT_FALSE(h().IsShown(kResult)) << "the progress popup gives way to the message";
      ASSERT_TRUE(h().Click(std::string(kPurchaseMessage) + "/retry"));
    }
    ASSERT_TRUE(h().RunUntil([&] { return h().IsShown(std::string(kResult) + "/OK"); }, 20))
        << "the progress popup never gave way";
    g->server().ClearOverrides();
    Settle();
    EXPECT_EQ(Count("update_coin.php", "consume_coin"), c.spends);
    EXPECT_EQ(Count("get_myvell.php", "set_myvell"), c.records);
    EXPECT_EQ(Balance(), c.balance);
    ASSERT_FALSE(g->Lines("popup").empty());
    EXPECT_EQ(g->Lines("popup").back(), c.popup);
    auto lines = NewItemLines();
    if (c.records > 0 && std::string(c.popup).starts_with("구매 완료")) {
      ASSERT_GE(lines.size(), 2u);
      EXPECT_EQ(lines[1], c.cell);
      EXPECT_EQ(g->Lines("bought"), std::vector<std::string>{"A_2_p"});
      EXPECT_EQ(h().TextOf(std::string(kPanel) + "/countText"), "2/4");
    } else {
      EXPECT_TRUE(lines.empty()) << "the list was rebuilt after a failed purchase";
      EXPECT_TRUE(g->Lines("bought").empty());
    }
    // The result's OK leaves the screen uncovered and the purchase buttons working.
    ASSERT_TRUE(h().Click(std::string(kResult) + "/OK"));
    EXPECT_FALSE(h().IsShown(kResult));
    EXPECT_TRUE(h().IsShown(Cell("A_3_p") + "/Button"));
    EXPECT_TRUE(h().Find(Cell("A_3_p") + "/Button")->GetComponent<engine::Button>()->interactable);
  }
}

TEST_F(WardrobePurchase, ShortOfCoinsAsksToCharge) {
  Boot();
  ASSERT_EQ(g->server().store().SpendCoins(g->uid(), 21, "test"), server::WriteResult::Ok);  // 9
  OpenWardrobe();
  ASSERT_TRUE(ClickPrice("A_2_p"));
  ASSERT_TRUE(h().Click(std::string(kQuestion) + "/OK"));
  Settle();
  EXPECT_EQ(g->Lines("popup").back(), "코인 부족 | 코인이 부족합니다. 코인을 충전해주세요.");
  EXPECT_EQ(game::PopupManager::ins->type, "LackCoin");
  EXPECT_EQ(Count("update_coin.php", "consume_coin"), 0);
  EXPECT_EQ(Balance(), 9);
}

TEST_F(WardrobePurchase, TheRecordIsTheRecordOfTheItemAskedAbout) {
  Boot();
  OpenWardrobe();
  const std::string uid = g->uid();
  // The spend is slow to answer: meanwhile a second tap on a price does nothing.
  server::Override slow;
  slow.path = "update_coin.php";
  slow.mode = "consume_coin";
  slow.status = 200;
  slow.body = "ok";
  slow.delay = std::chrono::milliseconds(300);
  ASSERT_TRUE(ClickPrice("A_2_p"));
  // A touch on another cell while the question is open tries that one on ...
  ASSERT_TRUE(ClickCell("A_4_p"));
  EXPECT_EQ(Pref("clothesTest_1"), "A_4_p");
  // ... and the question still buys the item it asked about.
  g->server().SetOverride(slow);
  ASSERT_TRUE(h().Click(std::string(kQuestion) + "/OK"));
  h().Step();
  EXPECT_FALSE(h().Click(Cell("A_3_p") + "/Button")) << "a price took a tap during a purchase";
  // The staged spend took no coins, so the server refuses the record: the purchase message.
  EXPECT_TRUE(h().RunUntil([&] { return h().IsShown(kPurchaseMessage); }, 20));
  g->server().ClearOverrides();
  Settle();
  EXPECT_EQ(Count("update_coin.php", "consume_coin"), 1);
  auto records = g->Requests("get_myvell.php", "set_myvell");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].body, RecordForm(uid, "1", "clothes", "A_2_p", "10"));
}

}  // namespace
}  // namespace wardrobetest
