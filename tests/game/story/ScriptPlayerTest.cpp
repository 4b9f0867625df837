// The script player as a player meets it: each touch completes the text or goes on to the
// next text line past every command, typed at the stored speed; auto mode touches alone.
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "game/story/GetScript.h"
#include "tests/game/story/StoryFixture.h"

namespace storytest {
namespace {

using game::GetScript;

// Seven lines: three commands, narration, a named speaker with the placeholder, the player's
// own line (no replacement) and the empty last line after the final line feed.
const char* kTalk =
    "배경@bg_gate\n"
    "장소@벨모라 저택 정문\n"
    "배경음악@bgm_road\n"
    "안녕하세요.\n"
    "[한 변호사]허허 님, 어서 오세요.\n"
    "[나]허허, 네.\n";

class ScriptPlayerTest : public StoryFixture {
 protected:
  void Open(const std::string& script, const std::string& speed = "normal") {
    UseEpisodeFolder("prologue");
    WriteScript("main", 1, 1, script);
    ASSERT_NO_FATAL_FAILURE(Boot());
    app().prefs().SetString("scriptspeed", speed);
    OpenStory("main", 1, 1, "prologue");
    ASSERT_TRUE(WaitForFirstLine());
  }
};

struct Expect {
  enum Action { First, Touch, TouchWhileTyping } action;
  std::string text, who;
  float progress;
  bool blink;
  int curLine;
};

class TouchSequenceTest : public ScriptPlayerTest,
                          public ::testing::WithParamInterface<std::string> {};

TEST_P(TouchSequenceTest, TouchesCompleteTextsOrGoOnPastCommands) {
  const std::string speed = GetParam();
  const bool fast = speed == "fast";  // whole texts at once, no next-indicator
  ASSERT_NO_FATAL_FAILURE(Open(kTalk, speed));
  const Expect steps[] = {
      // The first touch is the player's own: three commands and the narration, 4 lines.
      {Expect::First, "안녕하세요.", "", 4, true, 4},
      {Expect::TouchWhileTyping, "레나 님, 어서 오세요.", "한 변호사", 5, true, 5},
      {Expect::Touch, "허허, 네.", kPlayerName, 6, true, 6},
      // The empty last line: nothing typed, the speaker cleared, the player stops there.
      {Expect::Touch, "", "", 7, true, 7},
  };
  for (const Expect& e : steps) {
    SCOPED_TRACE(e.text);
    if (e.action == Expect::Touch || (fast && e.action == Expect::TouchWhileTyping)) {
      ASSERT_TRUE(Touch());
    } else if (e.action == Expect::TouchWhileTyping) {
      ASSERT_TRUE(Touch());
      h().Step(0.04);  // a character or two in
      EXPECT_FALSE(Blink());
      EXPECT_NE(Text(), e.text);
      ASSERT_TRUE(Touch());  // completes it, nothing else
    }
    FinishTyping();
    EXPECT_EQ(Text(), e.text);
    EXPECT_EQ(Who(), e.who);
    EXPECT_EQ(Progress(), e.progress);
    EXPECT_EQ(Blink(), e.blink && !fast);
    EXPECT_EQ(GetScript::curLine(), e.curLine);
  }
  EXPECT_EQ(LogCount("스크립트 끝!"), 0);
  ASSERT_TRUE(Touch());
  EXPECT_EQ(LogCount("스크립트 끝!"), 1);
  EXPECT_EQ(GetScript::curLine(), 7);

  auto says = g->Lines("say");
  EXPECT_EQ(says, (std::vector<std::string>{"한 변호사 | 레나 님, 어서 오세요.",
                                            std::string(kPlayerName) + " | 허허, 네."}));
  EXPECT_EQ(g->Lines("narrate"), (std::vector<std::string>{"안녕하세요."}));
  EXPECT_EQ(g->Lines("place"), (std::vector<std::string>{"벨모라 저택 정문"}));
  EXPECT_EQ(g->Lines("music"), (std::vector<std::string>{"bgm_road"}));
  EXPECT_EQ(g->Lines("background"), (std::vector<std::string>{"bg_gate"}));
}

INSTANTIATE_TEST_SUITE_P(Speeds, TouchSequenceTest, ::testing::Values("slow", "normal", "fast"),
                         [](const auto& info) { return info.param; });

struct SpeedCase {
  std::string speed;
  int framesOf10ms;  // until the next-indicator shows, for a text of 4 units
};
void PrintTo(const SpeedCase& c, std::ostream* os) {
  *os << c.speed;
}

class TypingSpeedTest : public ScriptPlayerTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(TypingSpeedTest, TextOfNUnitsTakesNPlusOneWaits) {
  const SpeedCase& c = GetParam();
  // "가😀나!" is five 16-bit units; the character outside the basic plane is two of them.
  ASSERT_NO_FATAL_FAILURE(Open("시작.\n[지석]가\xF0\x9F\x98\x80나!\n", c.speed));
  FinishTyping();
  ASSERT_TRUE(Touch());
  if (c.speed == "fast") {
    EXPECT_EQ(Text(), "가\xF0\x9F\x98\x80나!");
    EXPECT_FALSE(Blink());
    h().Step(0.01);
    EXPECT_FALSE(Blink());
    return;
  }
  std::vector<std::string> seen;
  int frames = 0;
  while (!Blink() && frames < 1000) {
    h().Step(0.01);
    ++frames;
    if (seen.empty() || seen.back() != Text()) seen.push_back(Text());
  }
  EXPECT_EQ(frames, c.framesOf10ms);
  // Never half a character on screen: the pair appears on its second step, whole.
  EXPECT_EQ(seen, (std::vector<std::string>{"", "가", "가\xF0\x9F\x98\x80", "가\xF0\x9F\x98\x80나",
                                            "가\xF0\x9F\x98\x80나!"}));
}

INSTANTIATE_TEST_SUITE_P(Speeds, TypingSpeedTest,
                         ::testing::Values(SpeedCase{"slow", 24}, SpeedCase{"normal", 12},
                                           SpeedCase{"fast", 0}),
                         [](const auto& info) { return info.param.speed; });

const char* kLong =
    "첫 줄.\n"
    "둘째 줄.\n"
    "긴 줄: 하나둘셋넷다섯여섯일곱여덟아홉열하나둘셋넷다섯여섯일곱여덟아홉열하나둘셋넷다섯여섯일곱"
    "여덟아홉열하나둘셋넷다섯여섯일곱여덟아홉열하나둘셋넷다섯여섯일곱여덟아홉열하나둘셋넷다섯여섯일"
    "곱"
    "여덟아홉열하나둘셋넷다섯여섯일곱여덟아홉열.\n"
    "넷째 줄.";

class AutoModeTest : public ScriptPlayerTest {
 protected:
  engine::Toggle& AutoToggle() {
    return *Find("frontCanvas/autoBtn")->GetComponent<engine::Toggle>();
  }
};

TEST_F(AutoModeTest, TicksAfterTwoSecondsThenEveryTwoAndStopsAtTheEnd) {
  ASSERT_NO_FATAL_FAILURE(Open(kLong));
  FinishTyping();
  ASSERT_TRUE(h().Click("frontCanvas/autoBtn"));
  EXPECT_EQ(SpriteName("frontCanvas/autoBtn"), "auto_on");
  RunFor(1.99);
  EXPECT_EQ(GetScript::curLine(), 1);
  RunFor(0.02);
  EXPECT_EQ(GetScript::curLine(), 2);  // "둘째 줄." at 2 s
  RunFor(2.0);
  EXPECT_EQ(GetScript::curLine(), 3);  // the long line at 4 s, typed for more than 2 s
  RunFor(2.0);
  EXPECT_EQ(GetScript::curLine(), 3);  // the tick at 6 s only completes it
  EXPECT_TRUE(Blink());
  EXPECT_FALSE(GetScript::ins->isPrintText());
  RunFor(2.0);
  EXPECT_EQ(GetScript::curLine(), 4);  // "넷째 줄." at 8 s
  FinishTyping();
  EXPECT_EQ(Text(), "넷째 줄.");
  RunFor(2.0);
  EXPECT_EQ(LogCount("스크립트 끝!"), 1);  // 10 s: the end stops the timer ...
  RunFor(6.0);
  EXPECT_EQ(LogCount("스크립트 끝!"), 1);
  EXPECT_TRUE(AutoToggle().isOn());  // ... but leaves the toggle on
  EXPECT_EQ(SpriteName("frontCanvas/autoBtn"), "auto_on");
}

TEST_F(AutoModeTest, SwitchingOffAndOnRestartsTheFirstDelayAndFastTicksEverySecond) {
  ASSERT_NO_FATAL_FAILURE(Open("하나.\n둘.\n셋.\n넷.\n다섯.\n", "fast"));
  ASSERT_TRUE(h().Click("frontCanvas/autoBtn"));
  RunFor(1.5);
  ASSERT_TRUE(h().Click("frontCanvas/autoBtn"));
  EXPECT_EQ(SpriteName("frontCanvas/autoBtn"), "auto_off");
  RunFor(0.3);
  ASSERT_TRUE(h().Click("frontCanvas/autoBtn"));
  RunFor(1.99);
  EXPECT_EQ(GetScript::curLine(), 1);  // no tick 2 s after the first switch-on
  RunFor(0.02);
  EXPECT_EQ(Text(), "둘.");
  RunFor(1.0);
  EXPECT_EQ(Text(), "셋.");  // fast: every second
  ASSERT_TRUE(h().Click("frontCanvas/autoBtn"));
  RunFor(3.0);
  EXPECT_EQ(Text(), "셋.");
  // Each switch is told, as the player sees the button change.
  std::vector<std::string> switches;
  for (const std::string& line : app().transcript().Lines())
    if (line.starts_with("auto ")) switches.push_back(line);
  EXPECT_EQ(switches, (std::vector<std::string>{"auto on", "auto off", "auto on", "auto off"}));
}

TEST_F(ScriptPlayerTest, TheTouchButtonWaitsForTheScriptAndTheResources) {
  UseEpisodeFolder("prologue");
  WriteScript("main", 1, 1, "첫 줄.\n");
  ASSERT_NO_FATAL_FAILURE(Boot());
  // The resource bundles answer only after a while; until then a touch must not end the episode.
  g->server().SetOverride("/starwick/admin/velmora/assets/m-1-1/m-1-1-effectsound", std::nullopt,
                          404, "");
  OpenStory("main", 1, 1, "prologue");
  h().Run(1.0);
  EXPECT_FALSE(Touch());
  EXPECT_FALSE(h().Click("frontCanvas/autoBtn"));
  EXPECT_EQ(LogCount("스크립트 끝!"), 0);
  EXPECT_EQ(Text(), "");
}

}  // namespace
}  // namespace storytest
