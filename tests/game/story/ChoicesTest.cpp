// Questions: the answers shown, each branch, where play goes on, the prologue's route.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/common/StorySession.h"
#include "game/story/GetScript.h"
#include "game/story/StoryManager.h"
#include "tests/game/story/StoryFixture.h"

namespace storytest {
namespace {

using game::GetScript;
using game::StoryManager;

const char* kQuestion =
    "처음이다.\n"
    "질문@\n"
    "답@첫째\n"
    "[지석]하나를 골랐다.\n"
    "답@둘째\n"
    "캐릭터@B_2\n"
    "[하늘]둘을 골랐다.\n"
    "답@셋째\n"
    "질문끝@\n"
    "끝이다.\n";

class ChoicesTest : public StoryFixture {
 protected:
  void Open(const std::string& story, int ch, int ep, const std::string& script) {
    UseEpisodeFolder("prologue");
    WriteScript(story, ch, ep, script);
    ASSERT_NO_FATAL_FAILURE(Boot());
    OpenStory(story, ch, ep, "prologue");
    ASSERT_TRUE(WaitForFirstLine());
    FinishTyping();
  }
  bool TouchButtonTakesTouches() {
    return Find("frontCanvas/TouchButton")->GetComponent<engine::Button>()->interactable;
  }
};

struct BranchCase {
  int answer;
  std::string branchText;  // the first text after the choice
  std::string endLog;      // how the branch ends
};
void PrintTo(const BranchCase& c, std::ostream* os) {
  *os << "answer " << c.answer;
}

class BranchTest : public ChoicesTest, public ::testing::WithParamInterface<BranchCase> {};

TEST_P(BranchTest, EachAnswerPlaysItsBranchThenTheLinesAfterTheQuestion) {
  const BranchCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Open("main", 2, 1, kQuestion));
  ASSERT_TRUE(Touch());
  // Three answers collected within the touch; boxes 3 and 4 stay hidden.
  EXPECT_TRUE(Shown("frontCanvas/SelectBox"));
  EXPECT_TRUE(Shown("frontCanvas/viewSelectbg"));
  EXPECT_FALSE(Shown("frontCanvas/ScriptBox"));
  EXPECT_FALSE(Shown("frontCanvas/progressBox"));
  // The question stays readable in its own card, under the answers.
  EXPECT_TRUE(Shown("frontCanvas/QuestionCard"));
  EXPECT_EQ(h().TextOf("frontCanvas/QuestionCard/Text"), "처음이다.");
  h().Step();  // laid out before the frame is drawn
  EXPECT_LT(engine::WorldRectOf(*Find("frontCanvas/SelectBox/Answer2")).y +
                engine::WorldRectOf(*Find("frontCanvas/SelectBox/Answer2")).height,
            engine::WorldRectOf(*Find("frontCanvas/QuestionCard")).y);
  EXPECT_GT(engine::WorldRectOf(*Find("frontCanvas/SelectBox/Answer0")).y, 640);
  const char* labels[] = {"첫째", "둘째", "셋째"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(Shown("frontCanvas/SelectBox/Answer" + std::to_string(i)));
    EXPECT_EQ(h().TextOf("frontCanvas/SelectBox/Answer" + std::to_string(i)), labels[i]);
  }
  EXPECT_FALSE(Shown("frontCanvas/SelectBox/Answer3"));
  EXPECT_FALSE(Shown("frontCanvas/SelectBox/Answer4"));
  EXPECT_EQ(g->Lines("choice"), (std::vector<std::string>{"1 | 첫째", "2 | 둘째", "3 | 셋째"}));
  EXPECT_EQ(GetScript::curLine(), 8);  // stays on the question end
  EXPECT_EQ(GetScript::ins->SelectBoxCount(), 1);

  // While the box waits, touches on the story do nothing.
  EXPECT_FALSE(Touch());
  h().TapAt(360, 1200);  // on the backdrop, away from the answers
  EXPECT_EQ(GetScript::curLine(), 8);

  game::Session().ChooseRoute("4");  // a route chosen earlier, not the reset value
  ASSERT_TRUE(Choose(c.answer));
  EXPECT_FALSE(Shown("frontCanvas/SelectBox"));
  EXPECT_FALSE(Shown("frontCanvas/QuestionCard"));
  EXPECT_TRUE(Shown("frontCanvas/ScriptBox"));
  EXPECT_TRUE(TouchButtonTakesTouches());
  FinishTyping();
  EXPECT_EQ(Text(), c.branchText);
  if (c.branchText != "끝이다.") {
    EXPECT_TRUE(GetScript::ins->SelectIng());
    ASSERT_TRUE(Touch());
    FinishTyping();
    EXPECT_EQ(Text(), "끝이다.");
  }
  EXPECT_FALSE(GetScript::ins->SelectIng());
  EXPECT_EQ(LogCount(c.endLog), 1);
  EXPECT_EQ(LogCount(c.endLog == "답 끝" ? "질문 끝" : "답 끝"), 0);
  EXPECT_EQ(GetScript::curLine(), 10);
  // A choice outside the prologue leaves the route alone.
  EXPECT_EQ(StoryManager::Choice_Ch_Prologue(), "4");
  EXPECT_EQ(g->Lines("chose"), (std::vector<std::string>{std::to_string(c.answer + 1)}));
}

INSTANTIATE_TEST_SUITE_P(Answers, BranchTest,
                         ::testing::Values(BranchCase{0, "하나를 골랐다.", "답 끝"},
                                           BranchCase{1, "둘을 골랐다.", "답 끝"},
                                           // An empty branch ends at once, at the question end.
                                           BranchCase{2, "끝이다.", "질문 끝"}),
                         [](const auto& info) {
                           return "answer" + std::to_string(info.param.answer);
                         });

TEST_F(ChoicesTest, TheProloguesLastAnswerPicksTheRoute) {
  ASSERT_NO_FATAL_FAILURE(
      Open("prologue", 0, 0, std::string("시작.\n질문@\n답@가\n답@나\n질문끝@\n") + kQuestion));
  ASSERT_TRUE(Touch());
  ASSERT_TRUE(Choose(1));  // answers other than the first: the reset value is "1"
  EXPECT_EQ(StoryManager::Choice_Ch_Prologue(), "2");
  FinishTyping();
  EXPECT_EQ(Text(), "처음이다.");
  ASSERT_TRUE(Touch());  // the second question
  ASSERT_TRUE(Choose(2));
  EXPECT_EQ(StoryManager::Choice_Ch_Prologue(), "3");
}

TEST_F(ChoicesTest, AQuestionSwitchesAutoModeOffAndHidesItsToggle) {
  ASSERT_NO_FATAL_FAILURE(Open("main", 2, 1, kQuestion));
  auto& toggle = *Find("frontCanvas/autoBtn")->GetComponent<engine::Toggle>();
  ASSERT_TRUE(h().Click("frontCanvas/autoBtn"));
  RunFor(2.01);  // the tick opens the question
  EXPECT_TRUE(Shown("frontCanvas/SelectBox"));
  EXPECT_FALSE(toggle.isOn());
  EXPECT_FALSE(GetScript::ins->auto_toggle());
  EXPECT_FALSE(Shown("frontCanvas/autoBtn"));
  RunFor(4.0);  // no more ticks
  ASSERT_TRUE(Choose(0));
  EXPECT_TRUE(Shown("frontCanvas/autoBtn"));
  EXPECT_FALSE(toggle.isOn());
  EXPECT_EQ(SpriteName("frontCanvas/autoBtn"), "auto_off");
  RunFor(4.0);
  EXPECT_EQ(Text(), "하나를 골랐다.");
}

TEST_F(ChoicesTest, SixAnswersShowFiveAndASkippedBranchStopsAtTheScriptsEnd) {
  ASSERT_NO_FATAL_FAILURE(
      Open("main", 2, 1,
           "처음이다.\n질문@\n답@1\n답@2\n답@3\n답@4\n답@5\n답@6\n[지석]여섯째.\n질문끝@\n끝.\n"));
  ASSERT_TRUE(Touch());
  for (int i = 0; i < 5; ++i)
    EXPECT_TRUE(Shown("frontCanvas/SelectBox/Answer" + std::to_string(i))) << i;
  EXPECT_EQ(g->Lines("choice").size(), 5u);
  EXPECT_EQ(h().TextOf("frontCanvas/SelectBox/Answer4"), "5");
  ASSERT_TRUE(Choose(4));  // its branch is empty: the sixth answer line ends it
  FinishTyping();
  EXPECT_EQ(Text(), "끝.");

  // A block without its end: skipping the last branch meets the end of the script.
  WriteScript("main", 2, 1, "처음이다.\n질문@\n답@1\n[지석]가지.\n");
  OpenStory("main", 2, 1, "prologue");
  ASSERT_TRUE(WaitForFirstLine());
  FinishTyping();
  ASSERT_TRUE(Touch());
  EXPECT_EQ(LogCount("스크립트 끝!"), 1);
  EXPECT_EQ(GetScript::curLine(), 5);
}

}  // namespace
}  // namespace storytest
