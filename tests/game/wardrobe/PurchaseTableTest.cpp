// Every coin purchase through the real client and the reference server, each kind against each
// way a purchase can go wrong: afterwards the coins taken are the price exactly once and the
// thing is recorded (or nothing is taken), and every failure was told to the player.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Files.h"
#include "engine/ui/InputField.h"
#include "game/shop/PurchaseRunner.h"
#include "game/story/GetScript.h"
#include "game/story/StoryManager.h"
#include "server/Store.h"
#include "tests/game/wardrobe/WardrobeFixture.h"

namespace wardrobetest {
namespace {

const std::string kMessage = "KeepGoingObject/PopUp/PurchaseMessage";
const std::string kSetting = "KeepGoingObject/PopUp/Setting/";
const std::string kRecordFailed =
    "구매 기록 실패 | 코인은 사용되었지만 구매가 아직 기록되지 않았습니다.\n다시 시도하면 코인을 "
    "다시 쓰지 않고 기록합니다.";
const std::string kSpendUnanswered =
    "연결 실패 | 코인 사용 결과를 받지 못했습니다.\n다시 시도하면 코인을 두 번 쓰지 않고 이어서 "
    "진행합니다.";

class PurchaseTable;

// One kind of purchase: how the player gets to it and buys it, and what the server holds once
// it is bought.
struct Kind {
  const char* name;
  int price;
  const char* recordPath;
  const char* recordMode;
  bool unique;  // a second purchase of it charges nothing (an item, an episode)
  std::function<void(PurchaseTable&)> open;
  std::function<void(PurchaseTable&)> buy;  // presses up to the purchase's last OK
  const char* lastOk;                       // that OK, which a double tap presses twice
  std::function<bool(PurchaseTable&)> bought;
  std::function<void(PurchaseTable&)> boughtElsewhere;  // another client of the player buys it
};

enum class Fault {
  None,
  RecordRefused,
  Record500,
  SpendAnswerLost,  // the server took the coins; the answer never came
  LeaveByMenuBar,   // the player leaves while the spend is on its way
  LeaveByBackKey,
  SceneChange,
  Restart,  // the process ends while the spend is on its way; a later launch buys again
  DoubleTap,
  OtherClient,  // the player's other device bought the same thing first
};

const char* FaultName(Fault f) {
  switch (f) {
    case Fault::None:
      return "Plain";
    case Fault::RecordRefused:
      return "RecordRefused";
    case Fault::Record500:
      return "Record500";
    case Fault::SpendAnswerLost:
      return "SpendAnswerLost";
    case Fault::LeaveByMenuBar:
      return "LeaveByMenuBar";
    case Fault::LeaveByBackKey:
      return "LeaveByBackKey";
    case Fault::SceneChange:
      return "SceneChange";
    case Fault::Restart:
      return "Restart";
    case Fault::DoubleTap:
      return "DoubleTap";
    case Fault::OtherClient:
      return "OtherClient";
  }
  return "?";
}

class PurchaseTable : public WardrobeFixture,
                      public ::testing::WithParamInterface<std::tuple<Kind, Fault>> {
 public:
  using WardrobeFixture::app;
  using WardrobeFixture::ClickCell;
  using WardrobeFixture::ClickPrice;
  using WardrobeFixture::g;
  using WardrobeFixture::h;
  using WardrobeFixture::OpenWardrobe;
  using WardrobeFixture::Own;
  using WardrobeFixture::Press;
  using WardrobeFixture::Settle;
  server::Store& store() { return g->server().store(); }
  std::string uid() const { return g->uid(); }
  void Once(const std::string& path, const std::string& mode, int status, std::string body,
            int delayMs = 0) {
    server::Override o;
    o.path = path;
    o.mode = mode;
    o.status = status;
    o.body = std::move(body);
    o.times = 1;
    o.delay = std::chrono::milliseconds(delayMs);
    g->server().SetOverride(o);
  }
  // The spend reaches the server and takes the coins, but its answer is slow (or lost): the
  // staged answer stands in for the server's, the coins are taken here as the server would.
  void SpendTakenAnswer(int status, int delayMs) {
    Once("update_coin.php", "consume_coin", status, status == 200 ? "ok" : "busy", delayMs);
    ASSERT_EQ(store().SpendCoins(uid(), std::get<0>(GetParam()).price, "spend"),
              server::WriteResult::Ok);
  }
  // Steps frames until the spend has reached the server (its answer still on its way).
  void UntilSpendSent() {
    for (int i = 0; i < 600 && Count("update_coin.php", "consume_coin") == 0; ++i) h().Step();
    ASSERT_EQ(Count("update_coin.php", "consume_coin"), 1);
  }
  bool Idle() {
    auto* runner = game::PurchaseRunner::OnPopupLayer();
    return !runner || !runner->Busy();
  }
  // The story screen on route 1's first episode, its first line shown.
  void OpenStory() {
    h().Frames(3);
    Settle();
    game::StoryManager::SetLaunch("main", "1", "1");
    app().scenes().Load("Story");
    ASSERT_TRUE(g->RunUntilScene("Story", 10));
    ASSERT_TRUE(h().RunUntil([&] { return h().IsShown("frontCanvas/TouchButton"); }, 20));
    Settle();
  }
  // Touches the story on until the preview of the next episode is up.
  void PlayToPreview() {
    for (int i = 0; i < 400 && !h().IsShown("NextStoryCanvas"); ++i) {
      if (h().IsShown("frontCanvas/SelectBox/Answer0")) h().Click("frontCanvas/SelectBox/Answer0");
      for (int f = 0; f < 200 && game::GetScript::ins && game::GetScript::ins->isPrintText(); ++f)
        h().Step(0.02);
      h().Click("frontCanvas/TouchButton");
      h().WaitForNetwork();
      h().Frames(2);
    }
    ASSERT_TRUE(h().IsShown("NextStoryCanvas"));
  }
};

const Kind kKinds[] = {
    {"Outfit", 10, "get_myvell.php", "set_myvell", true, [](PurchaseTable& t) { t.OpenWardrobe(); },
     [](PurchaseTable& t) {
       ASSERT_TRUE(t.ClickPrice("A_2_p"));
       t.h().Click("MyVellUI/popup2/OK");
     },
     "MyVellUI/popup2/OK",
     [](PurchaseTable& t) {
       auto owned = t.store().OwnedItems(t.uid(), 1, "clothes");
       return std::find(owned.begin(), owned.end(), "A_2_p") != owned.end();
     },
     [](PurchaseTable& t) { t.Own(1, "clothes", "A_2_p", 10); }},
    {"SideStoryItem", 15, "get_myvell.php", "set_myvell", true,
     [](PurchaseTable& t) {
       t.OpenWardrobe();
       ASSERT_TRUE(t.ClickCell("A_3_p"));  // tried on: its side story's button shows
     },
     [](PurchaseTable& t) {
       ASSERT_TRUE(t.Press("SideStoryBtn"));
       t.h().Click("MyVellUI/sideBuyPopup/OK");
     },
     "MyVellUI/sideBuyPopup/OK",
     [](PurchaseTable& t) {
       auto owned = t.store().OwnedItems(t.uid(), 1, "clothes");
       return std::find(owned.begin(), owned.end(), "A_3_p") != owned.end();
     },
     [](PurchaseTable& t) { t.Own(1, "clothes", "A_3_p", 15); }},
    {"ShopSlot", 12, "update_coin.php", "set_slot", false,
     [](PurchaseTable& t) {
       t.h().Frames(3);
       t.Settle();
       ASSERT_TRUE(t.h().Click("MenuBar/Bar/Shop"));
       ASSERT_TRUE(t.g->RunUntilScene("Shop", 10));
       t.Settle();
     },
     [](PurchaseTable& t) {
       ASSERT_TRUE(t.h().Click("Shop/shop/slotRow/SlotItem"));
       t.h().Click("Shop/popup2/ok");
     },
     "Shop/popup2/ok", [](PurchaseTable& t) { return t.store().GetPlayer(t.uid())->slots >= 3; },
     [](PurchaseTable& t) {
       ASSERT_EQ(t.store().SpendCoins(t.uid(), 12, "spend"), server::WriteResult::Ok);
       ASSERT_TRUE(t.store().AddSlot(t.uid(), 16, 12));
     }},
    {"StorySlot", 12, "update_coin.php", "set_slot", false,
     [](PurchaseTable& t) {
       ASSERT_NO_FATAL_FAILURE(t.OpenStory());
       ASSERT_TRUE(t.h().Click("frontCanvas/MenuBtn"));  // the menu reads the balance
       t.Settle();
       ASSERT_TRUE(t.h().Click("MenuCanvas/Menulist/Save"));
       t.Settle();
     },
     [](PurchaseTable& t) {
       // The first entry not owned (another device may have bought one meanwhile).
       std::string entry;
       for (int n = 1; n <= 20 && entry.empty(); ++n) {
         std::string path = "MenuCanvas/SavePanel/slot" + std::to_string(n) + "/SlotBuyBtn";
         if (t.h().IsShown(path)) entry = path;
       }
       ASSERT_FALSE(entry.empty()) << "no entry to buy";
       ASSERT_TRUE(t.h().Click(entry));
       t.h().Click("MenuCanvas/buyPopup/ok");
     },
     "MenuCanvas/buyPopup/ok",
     [](PurchaseTable& t) { return t.store().GetPlayer(t.uid())->slots >= 3; },
     [](PurchaseTable& t) {
       ASSERT_EQ(t.store().SpendCoins(t.uid(), 12, "spend"), server::WriteResult::Ok);
       ASSERT_TRUE(t.store().AddSlot(t.uid(), 16, 12));
     }},
    {"NameChange", 12, "getuser.php", "changeName", false,
     [](PurchaseTable& t) {
       t.h().Frames(3);
       t.Settle();
       ASSERT_TRUE(t.h().Click("Main/Buttons/Setting"));
       t.h().Frames(2);
     },
     [](PurchaseTable& t) {
       t.h().Find(kSetting + "frame/Username")->GetComponent<engine::InputField>()->SetText("벨라");
       ASSERT_TRUE(t.h().Click(kSetting + "frame/ChangeName"));
       t.h().Click(kSetting + "username_popup/ok");
     },
     "KeepGoingObject/PopUp/Setting/username_popup/ok",
     [](PurchaseTable& t) { return t.store().GetPlayer(t.uid())->lastName == "벨라"; },
     [](PurchaseTable& t) {
       ASSERT_EQ(t.store().SpendCoins(t.uid(), 12, "spend"), server::WriteResult::Ok);
       ASSERT_EQ(t.store().ChangeName(t.uid(), "다른 이름", 12), server::WriteResult::Ok);
     }},
    {"Episode", 4, "update_coin.php", "set_userOpenStory", true,
     [](PurchaseTable& t) {
       ASSERT_NO_FATAL_FAILURE(t.OpenStory());
       t.PlayToPreview();
     },
     [](PurchaseTable& t) { t.h().Click("NextStoryCanvas/NextBtn"); }, "NextStoryCanvas/NextBtn",
     [](PurchaseTable& t) { return t.store().IsOpened(t.uid(), "main", 1, 2); },
     [](PurchaseTable& t) {
       ASSERT_EQ(t.store().SpendCoins(t.uid(), 4, "spend"), server::WriteResult::Ok);
       ASSERT_EQ(t.store().OpenEpisode(t.uid(), "main", 1, 2, "ko", 4), server::WriteResult::Ok);
     }},
};

TEST_P(PurchaseTable, CoinsAreTakenOnceForWhatIsRecorded) {
  const Kind& kind = std::get<0>(GetParam());
  const Fault fault = std::get<1>(GetParam());
  ASSERT_NO_FATAL_FAILURE(Boot());
  ASSERT_NO_FATAL_FAILURE(kind.open(*this));
  g->server().journal().Clear();
  const size_t popupsBefore = g->Lines("popup").size();
  std::string told;  // the message the player must have seen

  switch (fault) {
    case Fault::RecordRefused:
      Once(kind.recordPath, kind.recordMode, 200, "fail");
      told = kRecordFailed;
      break;
    case Fault::Record500:
      Once(kind.recordPath, kind.recordMode, 500, "error");
      told = kRecordFailed;
      break;
    case Fault::SpendAnswerLost:
      ASSERT_NO_FATAL_FAILURE(SpendTakenAnswer(503, 0));
      told = kSpendUnanswered;
      break;
    case Fault::LeaveByMenuBar:
    case Fault::LeaveByBackKey:
    case Fault::SceneChange:
    case Fault::Restart:
      ASSERT_NO_FATAL_FAILURE(SpendTakenAnswer(200, 400));
      break;
    case Fault::OtherClient:
      ASSERT_NO_FATAL_FAILURE(kind.boughtElsewhere(*this));
      break;
    default:
      break;
  }

  ASSERT_NO_FATAL_FAILURE(kind.buy(*this));
  switch (fault) {
    case Fault::DoubleTap:
      h().Click(kind.lastOk);  // the second tap of the same touch, before any frame
      break;
    case Fault::LeaveByMenuBar:
      ASSERT_NO_FATAL_FAILURE(UntilSpendSent());
      ASSERT_TRUE(h().Click("MenuBar/Bar/Gallery"));
      break;
    case Fault::LeaveByBackKey:
      ASSERT_NO_FATAL_FAILURE(UntilSpendSent());
      h().PressBack();
      break;
    case Fault::SceneChange:
      ASSERT_NO_FATAL_FAILURE(UntilSpendSent());
      app().scenes().Load("Gallery");
      break;
    case Fault::Restart:
      ASSERT_NO_FATAL_FAILURE(UntilSpendSent());
      g->Quit();
      ASSERT_NO_FATAL_FAILURE(Relaunch());
      ASSERT_NO_FATAL_FAILURE(kind.open(*this));
      ASSERT_NO_FATAL_FAILURE(kind.buy(*this));  // the next attempt sends the record alone
      break;
    default:
      break;
  }
  ASSERT_TRUE(h().RunUntil([&] { return Idle(); }, 20));
  Settle();
  if (!told.empty()) {
    ASSERT_TRUE(h().IsShown(kMessage)) << "no message after the spend";
    // The spend waits for its record in the data folder, readable by the player alone.
    const auto note = g->dataDir() / "pending_purchases.json";
    ASSERT_TRUE(std::filesystem::exists(note));
    EXPECT_EQ(std::filesystem::status(note).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_NE(engine::ReadFile(note).value_or("").find(g->uid()), std::string::npos);
    auto popups = g->Lines("popup");
    EXPECT_NE(std::find(popups.begin() + popupsBefore, popups.end(), told), popups.end());
    ASSERT_TRUE(h().Click(kMessage + "/retry"));
    ASSERT_TRUE(h().RunUntil([&] { return Idle(); }, 20));
    Settle();
  }

  EXPECT_TRUE(kind.bought(*this)) << "not recorded";
  EXPECT_EQ(engine::ReadFile(g->dataDir() / "pending_purchases.json").value_or(R"({"pending":[]})"),
            R"({"pending":[]})")
      << "a recorded purchase is still waiting";
  const int charges = fault == Fault::OtherClient && !kind.unique ? 2 : 1;
  EXPECT_EQ(Balance(), 30 - charges * kind.price);
  // The server's answer decides: spends it took and never claimed would be given back later.
  std::string player = store().Describe(uid()).value_or("");
  EXPECT_EQ(player.find("(spend)"), std::string::npos) << "a spend left unclaimed:\n" << player;
  // The spend went out once (a lost answer: its retry records without spending again).
  EXPECT_EQ(Count("update_coin.php", "consume_coin"), 1);
}

std::string RowName(const ::testing::TestParamInfo<std::tuple<Kind, Fault>>& info) {
  return std::string(std::get<0>(info.param).name) + FaultName(std::get<1>(info.param));
}

std::vector<std::tuple<Kind, Fault>> Rows() {
  std::vector<std::tuple<Kind, Fault>> rows;
  for (const Kind& kind : kKinds) {
    for (Fault fault : {Fault::None, Fault::RecordRefused, Fault::Record500, Fault::SpendAnswerLost,
                        Fault::LeaveByMenuBar, Fault::LeaveByBackKey, Fault::SceneChange,
                        Fault::Restart, Fault::DoubleTap, Fault::OtherClient}) {
      // The story screen hides the menu bar: there is none to leave by.
      const std::string name = kind.name;
      if ((name == "Episode" || name == "StorySlot") && fault == Fault::LeaveByMenuBar) continue;
      rows.emplace_back(kind, fault);
    }
  }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Rows, PurchaseTable, ::testing::ValuesIn(Rows()), RowName);

}  // namespace
}  // namespace wardrobetest
