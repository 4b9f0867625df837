// The story screen's reading comforts: the history, skipping read lines (and the read-lines
// file), and the keys that stand for the buttons.
#include <gtest/gtest.h>

#include "engine/core/Files.h"
#include "engine/core/Object.h"
#include "engine/ui/Toggle.h"
#include "game/story/GetScript.h"
#include "game/story/LineSkipper.h"
#include "game/story/ReadLines.h"
#include "tests/game/story/StoryFixture.h"
#include "tests/support/TempFolder.h"

namespace storytest {
namespace {

using engine::InputKey;
using game::GetScript;
using game::LineRange;

// Text lines 0-2, a question (answers on lines 4 and 6), then two lines after it.
const char* kScript =
    "[지석]하나.\n"
    "둘.\n"
    "[하늘]셋.\n"
    "질문@\n"
    "답@왼쪽\n"
    "[지석]왼쪽이다.\n"
    "답@오른쪽\n"
    "질문끝@\n"
    "넷.\n"
    "[하늘]다섯.\n";

class ComfortsTest : public StoryFixture {
 protected:
  void Start(const std::string& script = kScript) {
    UseEpisodeFolder("prologue");
    WriteScript("main", 1, 1, script);
    ASSERT_NO_FATAL_FAILURE(Boot());
    Open();
  }
  void Open() {
    OpenStory("main", 1, 1, "prologue");
    ASSERT_TRUE(WaitForFirstLine());
    FinishTyping();
  }
  // Reads the next line as a player would: a touch, then the typing runs out.
  void Next() {
    ASSERT_TRUE(Touch());
    FinishTyping();
  }
  bool SkipOn() const {
    engine::Object* managers = Find("StoryManager");
    auto* skipper = managers ? managers->GetComponent<game::LineSkipper>() : nullptr;
    return skipper && skipper->skipping();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) h().Step(0.01);
  }
  std::filesystem::path ReadFile() const { return g->dataDir() / game::LineSkipper::kFileName; }
};

TEST_F(ComfortsTest, SkipPassesTheLinesReadBeforeAndStopsAtTheFirstUnreadOne) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Next());  // lines 0 and 1 read
  EXPECT_EQ(Text(), "둘.");

  ASSERT_NO_FATAL_FAILURE(Open());  // the same episode again
  EXPECT_EQ(Text(), "하나.");
  ASSERT_TRUE(h().Click("frontCanvas/skipBtn"));
  EXPECT_TRUE(SkipOn());
  Frames(20);
  // Line 2 is new: it is typed as usual and the skip is over.
  EXPECT_FALSE(SkipOn());
  FinishTyping();
  EXPECT_EQ(Text(), "셋.");
  EXPECT_EQ(Who(), "하늘");
  EXPECT_EQ(g->Lines("skip"), (std::vector<std::string>{"on", "off"}));
  EXPECT_FALSE(Find("frontCanvas/skipBtn")->GetComponent<engine::Toggle>()->isOn());
}

TEST_F(ComfortsTest, SkipStopsAtEveryQuestionAndAtTheLastLineOfTheEpisode) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Next());
  ASSERT_NO_FATAL_FAILURE(Next());
  ASSERT_NO_FATAL_FAILURE(Next());  // the question
  ASSERT_TRUE(Choose(1));
  FinishTyping();
  ASSERT_NO_FATAL_FAILURE(Next());  // every line read once
  EXPECT_EQ(Text(), "다섯.");

  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_TRUE(h().Click("frontCanvas/skipBtn"));
  Frames(30);
  EXPECT_TRUE(Shown("frontCanvas/SelectBox"));
  EXPECT_FALSE(SkipOn());
  ASSERT_TRUE(Choose(1));
  ASSERT_TRUE(h().Click("frontCanvas/skipBtn"));
  Frames(30);
  // The last line is shown and waits for the player; the episode has not ended.
  EXPECT_FALSE(SkipOn());
  EXPECT_EQ(Text(), "다섯.");
  EXPECT_FALSE(Shown("frontCanvas/nextBtnArea"));
  EXPECT_EQ(g->Lines("skip"), (std::vector<std::string>{"on", "off", "on", "off"}));
}

TEST_F(ComfortsTest, HoldingCtrlSkipsUnreadLinesOnlyWhileHeld) {
  ASSERT_NO_FATAL_FAILURE(Start());
  h().HoldKey(InputKey::Ctrl);
  Frames(30);
  EXPECT_TRUE(Shown("frontCanvas/SelectBox"));  // every line up to the question went by
  EXPECT_EQ(g->Lines("say").size(), 2u);
  EXPECT_EQ(g->Lines("narrate"), (std::vector<std::string>{"둘."}));
  ASSERT_TRUE(Choose(0));
  h().ReleaseKey(InputKey::Ctrl);
  Frames(30);
  EXPECT_EQ(Text(), "왼쪽이다.");  // released: the branch's line waits for a touch
  EXPECT_TRUE(g->Lines("skip").empty());
}

TEST(ReadLinesFile, RangesMergeAndAreReadBackByTheNextStart) {
  test_support::TempFolder dir;
  const auto file = dir.path() / "readlines.json";
  const std::string ep = game::ReadLines::EpisodeKey("main", "1", "2", "en");
  {
    game::ReadLines reads(file);
    for (int line : {0, 1, 2, 7, 5, 6, 3, 20}) EXPECT_TRUE(reads.Add(ep, line));
    EXPECT_FALSE(reads.Add(ep, 6));  // already read
    EXPECT_TRUE(reads.Add("main/1/2/ko", 0));
  }
  game::ReadLines again(file);
  EXPECT_EQ(again.Ranges(ep), (std::vector<LineRange>{{0, 3}, {5, 7}, {20, 20}}));
  EXPECT_TRUE(again.Contains(ep, 6));
  EXPECT_FALSE(again.Contains(ep, 4));
  EXPECT_FALSE(again.Contains("main/1/2/ko", 1));
  auto text = engine::ReadFile(file);
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(*text, R"({"episodes":{"main/1/2/en":[[0,3],[5,7],[20,20]],"main/1/2/ko":[[0,0]]}})");
}

TEST_F(ComfortsTest, LinesReadBeforeARestartAreSkippedAfterIt) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Next());
  ASSERT_NO_FATAL_FAILURE(Next());  // lines 0-2 read
  g->Launch();                      // a later start on the same device
  if (!g->RunUntilScene("Main", 5)) {
    ASSERT_TRUE(h().Click("Init/SocialLogin/SignInBtn"));
    ASSERT_TRUE(g->RunUntilScene("Main", 30));
  }
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_TRUE(h().Click("frontCanvas/skipBtn"));
  Frames(30);
  EXPECT_TRUE(Shown("frontCanvas/SelectBox"));  // a question is never read past
  EXPECT_FALSE(SkipOn());
}

TEST_F(ComfortsTest, TheHistoryHoldsTheLinesAndTheChosenAnswerAndTheBackKeyClosesIt) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Next());
  ASSERT_NO_FATAL_FAILURE(Next());
  ASSERT_NO_FATAL_FAILURE(Next());
  ASSERT_TRUE(Choose(0));
  FinishTyping();
  ASSERT_TRUE(h().Click("frontCanvas/historyBtn"));
  EXPECT_TRUE(Shown("frontCanvas/HistoryPanel"));
  EXPECT_EQ(g->Lines("history"), (std::vector<std::string>{"5"}));
  EXPECT_EQ(g->Lines("history-row"),
            (std::vector<std::string>{"1 | 지석 | 하나.", "2 |  | 둘.", "3 | 하늘 | 셋.",
                                      "4 |  | ▶ 왼쪽", "5 | 지석 | 왼쪽이다."}));
  const std::string row = "frontCanvas/HistoryPanel/frame/List/Row3/";
  EXPECT_EQ(h().TextOf(row + "Text"), "▶ 왼쪽");
  EXPECT_FALSE(Shown("frontCanvas/HistoryPanel/frame/List/Row5"));  // rows beyond the lines

  // A touch on the panel does not move the story on; the back key closes the panel only.
  h().TapAt(360, 640);
  EXPECT_EQ(Text(), "왼쪽이다.");
  h().PressBack();
  EXPECT_FALSE(Shown("frontCanvas/HistoryPanel"));
  EXPECT_FALSE(Shown("MenuCanvas/Menulist"));  // the press did nothing else
  EXPECT_EQ(g->Lines("history").back(), "closed");
}

TEST_F(ComfortsTest, TheWheelOpensAndScrollsALongHistory) {
  std::string script;
  for (int i = 1; i <= 30; ++i) script += "줄 " + std::to_string(i) + ".\n";
  ASSERT_NO_FATAL_FAILURE(Start(script));
  for (int i = 0; i < 19; ++i) ASSERT_NO_FATAL_FAILURE(Next());  // 20 lines shown
  h().Wheel(1);
  ASSERT_TRUE(Shown("frontCanvas/HistoryPanel"));
  const std::string first = "frontCanvas/HistoryPanel/frame/List/Row0/Text";
  EXPECT_EQ(h().TextOf(first), "줄 14.");  // the newest seven
  h().Wheel(1);
  EXPECT_EQ(h().TextOf(first), "줄 12.");
  h().PressKey(InputKey::PageUp);
  EXPECT_EQ(h().TextOf(first), "줄 5.");
  h().Wheel(-20);
  EXPECT_EQ(h().TextOf(first), "줄 14.");  // no further than the newest line
}

TEST_F(ComfortsTest, KeysReachTheButtonsOperationsOnlyWhereAClickWould) {
  ASSERT_NO_FATAL_FAILURE(Start());
  auto* autoBtn = Find("frontCanvas/autoBtn")->GetComponent<engine::Toggle>();
  h().PressKey(InputKey::A);
  EXPECT_TRUE(autoBtn->isOn());
  EXPECT_TRUE(GetScript::ins->auto_toggle());
  h().PressKey(InputKey::A);
  EXPECT_FALSE(GetScript::ins->auto_toggle());
  h().PressKey(InputKey::S);  // on, and off at once: the first line was never read before
  EXPECT_EQ(g->Lines("skip"), (std::vector<std::string>{"on", "off"}));

  h().PressKey(InputKey::PageUp);
  EXPECT_TRUE(Shown("frontCanvas/HistoryPanel"));
  h().PressKey(InputKey::A);  // the panel covers the auto toggle
  EXPECT_FALSE(autoBtn->isOn());
  h().PressBack();
  EXPECT_FALSE(Shown("frontCanvas/HistoryPanel"));

  h().PressKey(InputKey::Digit1);  // no question up: nothing to pick
  EXPECT_TRUE(g->Lines("chose").empty());
  ASSERT_NO_FATAL_FAILURE(Next());
  ASSERT_NO_FATAL_FAILURE(Next());
  ASSERT_NO_FATAL_FAILURE(Next());
  ASSERT_TRUE(Shown("frontCanvas/SelectBox"));
  h().PressKey(InputKey::Digit3);  // only two answers
  EXPECT_TRUE(g->Lines("chose").empty());
  h().PressKey(InputKey::Digit2);
  EXPECT_EQ(g->Lines("chose"), (std::vector<std::string>{"2"}));
  FinishTyping();
  EXPECT_EQ(Text(), "넷.");
}

}  // namespace
}  // namespace storytest
