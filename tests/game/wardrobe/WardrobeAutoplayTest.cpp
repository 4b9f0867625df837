// The wardrobe as --autoplay plays it, all through real touches: on each tab a try-on and a
// purchase it can afford, worn; the clothes' side story played back to the wardrobe; the view
// mode once; out by the back key.
#include <algorithm>

#include "app/Autoplay.h"
#include "engine/core/App.h"
#include "server/Store.h"
#include "tests/game/wardrobe/WardrobeFixture.h"

namespace wardrobetest {
namespace {

using WardrobeAutoplay = WardrobeFixture;

TEST_F(WardrobeAutoplay, OnEveryTabTriesBuysAndWearsThenViewsAndLeavesByTheBackKey) {
  Boot();
  OpenWardrobe();
  velmora::Autoplay autoplay;
  for (int frame = 0; frame < 60 * 600 && app().scenes().Current() != "Main"; ++frame) {
    autoplay.BeforeFrame(app());
    h().Step();
    if (app().HasPendingWork()) h().WaitForNetwork();
  }
  ASSERT_TRUE(autoplay.wardrobeRoundDone());
  EXPECT_EQ(app().scenes().Current(), "Main");
  const auto lines = app().transcript().Lines();
  // Each line after the one before it: 30 coins pay for the side story's outfit (15), the
  // cheapest accessory (4) and the cheapest background (8).
  const std::vector<std::string> inOrder = {
      "try 1 A_2_p",  "try 1 A_3_p",    "sidestory A_3_p", "bought A_3_p", "wear 1 A_3_p",
      "scene Story",  "scene MyVell",   "tab accessory",   "try 1 A_1_f",  "bought A_1_f",
      "wear 1 A_1_f", "tab background", "try 1 b_1",       "bought b_1",   "wear 1 b_1",
      "view off",     "view on",        "scene Main"};
  auto from = lines.begin();
  for (const std::string& line : inOrder) {
    from = std::find(from, lines.end(), line);
    ASSERT_NE(from, lines.end()) << line << " never came in its turn";
  }
  EXPECT_NE(std::find(lines.begin(), lines.end(), "coins 15"), lines.end());
  EXPECT_EQ(Balance(), 3);
  EXPECT_EQ(Pref("clothes_1"), "A_3_p");
  EXPECT_EQ(Pref("face_1"), "A_1_f");
  EXPECT_EQ(Pref("background_1"), "b_1");
  EXPECT_EQ(Count("update_coin.php", "consume_coin"), 3);
  EXPECT_TRUE(autoplay.stuckScreens().empty());
  EXPECT_TRUE(g->LogContains("autoplay: the wardrobe round is over; leaving by the back key"));
}

}  // namespace
}  // namespace wardrobetest

namespace wardrobetest {
namespace {

// A wardrobe whose catalogue does not load does nothing: the player presses back after a
// few seconds and plays on from the main screen; the run reports the screen it left.
TEST_F(WardrobeAutoplay, LeavesAWardrobeWhoseCatalogueFailsByTheBackKeyAndPlaysOn) {
  Boot();
  g->server().SetOverride("get_myvell.php", "get_info", 200, "fail");
  h().Frames(3);
  Settle();
  ASSERT_TRUE(h().Click("MenuBar/Bar/MyVell"));
  ASSERT_TRUE(g->RunUntilScene("MyVell", 10));
  const double entered = app().clock().time;
  velmora::Autoplay autoplay;
  double left = 0;
  size_t linesAtLeaving = 0;
  bool loadPanel = false;
  for (int frame = 0; frame < 60 * 60 && !loadPanel; ++frame) {
    autoplay.BeforeFrame(app());
    h().Step();
    if (app().HasPendingWork()) h().WaitForNetwork();
    const auto& lines = app().transcript().Lines();
    if (left == 0 && app().scenes().Current() == "Main") {
      left = app().clock().time;
      linesAtLeaving = lines.size();
    }
    // The panel's rows may already have told their lines after it.
    loadPanel = left > 0 && std::find(lines.begin() + static_cast<std::ptrdiff_t>(linesAtLeaving),
                                      lines.end(), "panel load") != lines.end();
  }
  ASSERT_GT(left, 0) << "the wardrobe was never left";
  EXPECT_TRUE(loadPanel) << "the play did not go on from the main screen";
  EXPECT_GE(left - entered, velmora::kStuckSeconds);
  EXPECT_LT(left - entered, velmora::kStuckSeconds + 2);
  EXPECT_EQ(autoplay.stuckScreens(), std::vector<std::string>{"MyVell"});
  EXPECT_FALSE(autoplay.stuckForGood());
  EXPECT_TRUE(
      g->LogContains("autoplay: nothing has changed on MyVell for 6 s; leaving it by the "
                     "back key"));
  EXPECT_GE(Count("get_myvell.php", "get_info"), 1);
  EXPECT_TRUE(g->Lines("item").empty());
}

}  // namespace
}  // namespace wardrobetest

namespace wardrobetest {
namespace {

size_t IndexOf(const std::vector<std::string>& lines, const std::string& start, size_t from = 0) {
  for (size_t i = from; i < lines.size(); ++i)
    if (lines[i].starts_with(start)) return i;
  return lines.size();
}

// A player with a save continues the newest one through the load panel before anything else,
// and the story opens at the line it was saved on.
TEST_F(WardrobeAutoplay, ALaunchWithASaveContinuesTheNewestOneFirstAtItsLine) {
  Boot();
  server::SaveRecord save;
  save.slotIndex = 0;
  save.story = "main";
  save.ch = 1;
  save.ep = 1;
  save.location = 6;  // "1분 40초 남기고 도착하셨군요..."
  save.chName = "지석";
  save.curPlace = "현관 홀 · 오전 6시 58분";
  save.curScript = "1분 40초 남기고 도착하셨군요. 합격입니다, 허허 아가씨.";
  save.curBg = "bg_hall";
  save.curSound = "bgm_morning";
  save.curCh = "A_2";
  save.lang = "ko";
  ASSERT_EQ(g->server().store().PutSave(g->uid(), save), server::WriteResult::Ok);
  velmora::Autoplay autoplay;
  auto said = [&] {
    const auto& lines = app().transcript().Lines();
    return IndexOf(lines, "say ", IndexOf(lines, "scene Story")) < lines.size();
  };
  for (int frame = 0; frame < 60 * 120 && !said(); ++frame) {
    autoplay.BeforeFrame(app());
    h().Step();
    if (app().HasPendingWork()) h().WaitForNetwork();
  }
  ASSERT_TRUE(said()) << "the save was not continued";
  const auto& lines = app().transcript().Lines();
  const size_t slot = IndexOf(lines, "slot 0 | 지석 - 현관 홀 · 오전 6시 58분 | ");
  const size_t story = IndexOf(lines, "scene Story");
  EXPECT_LT(slot, story);
  for (const char* screen : {"scene Shop", "scene Gallery", "scene MyVell"})
    EXPECT_EQ(IndexOf(lines, screen), lines.size()) << screen << " came before the save";
  auto asked = g->Requests("set_proceed.php", "getStoryInfo");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].query, "mode=getStoryInfo&uid=" + g->uid() + "&slotIndex=0");
  EXPECT_EQ(lines[IndexOf(lines, "say ", story)],
            "say 지석 | 1분 40초 남기고 도착하셨군요. 합격입니다, 레나 아가씨.");
}

}  // namespace
}  // namespace wardrobetest
