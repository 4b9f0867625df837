// The stage as the script changes it: background with its fade, sub image or puppets, place
// label, costumes on the slot of the last puppet line, and the gallery unlocks.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/puppet/view/LivePuppet.h"
#include "engine/ui/Graphic.h"
#include "game/common/StorySession.h"
#include "game/puppet/MasterLastUpdate.h"
#include "game/story/FadeAni.h"
#include "game/story/GetScript.h"
#include "tests/game/story/StoryFixture.h"

namespace storytest {
namespace {

using game::GetScript;

const char* kStage =
    "배경@bg_gate\n"      // 0
    "첫 줄.\n"            // 1
    "배경@bg_hall\n"      // 2
    "둘째 줄.\n"          // 3
    "조연@sub_lawyer\n"   // 4
    "셋째 줄.\n"          // 5
    "캐릭터@C_2\n"        // 6
    "의상@C_2\n"          // 7
    "넷째 줄.\n"          // 8
    "캐릭터@W_2\n"        // 9  built-in puppet: the slot stays C's
    "의상@A_3\n"          // 10 names A, still goes to C
    "다섯째 줄.\n"        // 11
    "캐릭터@99\n"         // 12
    "일러스트@bg_room\n"  // 13
    "여섯째 줄.\n"        // 14
    "장소@\n"             // 15
    "일곱째 줄.\n"        // 16
    "일러스트@bg_dining\n"
    "끝.\n";

class StageTest : public StoryFixture {
 protected:
  void Open(const std::string& story, int ch, int ep, const std::string& folder,
            const std::string& script) {
    UseEpisodeFolder(folder);
    WriteScript(story, ch, ep, script);
    ASSERT_NO_FATAL_FAILURE(Boot());
    OpenStory(story, ch, ep, folder);
    ASSERT_TRUE(WaitForFirstLine());
  }
  float BackgroundAlpha() { return Find("BackCanvas/bg")->GetComponent<engine::Image>()->color.a; }
  std::vector<std::string> ShownPuppets() {
    std::vector<std::string> shown;
    for (const char* name : {"A", "B", "C", "D", "E", "W"})
      if (Shown("Puppet Canvas/PuppetBox/" + std::string(name))) shown.push_back(name);
    return shown;
  }
  game::MasterLastUpdate* Costume(const std::string& puppet) {
    return Find("Puppet Canvas/PuppetBox/" + puppet)->GetComponent<game::MasterLastUpdate>();
  }
  float PartOpacity(const std::string& puppet, const std::string& part) {
    return Puppet(puppet)->model().GetPartOpacity(part).value_or(-1);
  }
};

TEST_F(StageTest, BackgroundsSubImagesPuppetsAndCostumesFollowTheScript) {
  ASSERT_NO_FATAL_FAILURE(Open("main", 1, 1, "prologue", kStage));
  // Every placed puppet waits hidden; the box too until a puppet line.
  EXPECT_TRUE(ShownPuppets().empty());
  EXPECT_FALSE(Shown("Puppet Canvas/PuppetBox"));
  EXPECT_EQ(SpriteName("BackCanvas/bg"), "bg_gate");
  EXPECT_LT(BackgroundAlpha(), 0.5f);
  RunFor(0.5);
  float half = BackgroundAlpha();
  EXPECT_GT(half, 0.3f);
  // A second background while the fade runs replaces the picture and does not restart it.
  ASSERT_TRUE(Touch());
  EXPECT_EQ(SpriteName("BackCanvas/bg"), "bg_hall");
  EXPECT_GE(BackgroundAlpha(), half);
  RunFor(0.6);
  EXPECT_EQ(BackgroundAlpha(), 1.0f);
  // The fade only changes opacity: the picture shows in its own colours, not tinted.
  EXPECT_EQ(Find("BackCanvas/bg")->GetComponent<engine::Image>()->color, engine::Color::White());
  EXPECT_FALSE(Find("BackCanvas/bg")->GetComponent<game::FadeAni>()->isPlaying);
  EXPECT_EQ(LogCount("StartFadeAnim Start"), 2);

  // The sub image takes the puppets' place ...
  ASSERT_TRUE(Touch());
  EXPECT_TRUE(Shown("Puppet Canvas/subImg"));
  EXPECT_EQ(SpriteName("Puppet Canvas/subImg"), "sub_lawyer");
  EXPECT_FALSE(Shown("Puppet Canvas/PuppetBox"));
  EXPECT_EQ(game::Session().stage().subImage, "sub_lawyer");

  // ... until a puppet line: C alone, in outfit 2, playing motion 2.
  FinishTyping();
  ASSERT_TRUE(Touch());
  h().Step();
  EXPECT_FALSE(Shown("Puppet Canvas/subImg"));
  EXPECT_TRUE(Shown("Puppet Canvas/PuppetBox"));
  EXPECT_EQ(ShownPuppets(), (std::vector<std::string>{"C"}));
  EXPECT_EQ(GetScript::ins->curPuppet(), 2);
  EXPECT_GT(PartOpacity("C", "Outfit2"), 0.0f);
  EXPECT_EQ(PartOpacity("C", "Outfit1"), 0.0f);
  EXPECT_EQ(Puppet("C")->motions().CurrentClip(0)->name, "2");
  EXPECT_EQ(game::Session().stage().puppet, "C_2");
  EXPECT_EQ(game::Session().stage().costume, "C_2");

  // The built-in puppet keeps C's slot: the costume naming A changes C.
  FinishTyping();
  ASSERT_TRUE(Touch());
  h().Step();
  EXPECT_EQ(ShownPuppets(), (std::vector<std::string>{"W"}));
  EXPECT_EQ(GetScript::ins->curPuppet(), 2);
  EXPECT_EQ(Puppet("W")->motions().CurrentClip(0)->name, "W/2");
  EXPECT_EQ(Costume("C")->ParameterID, "A_3_p");
  EXPECT_FALSE(Costume("A")->change);

  // "99" takes every puppet off and leaves the box and the sub image as they were.
  FinishTyping();
  ASSERT_TRUE(Touch());
  EXPECT_TRUE(ShownPuppets().empty());
  EXPECT_TRUE(Shown("Puppet Canvas/PuppetBox"));
  EXPECT_FALSE(Shown("Puppet Canvas/subImg"));
  EXPECT_EQ(game::Session().stage().puppet, "99");
  EXPECT_EQ(SpriteName("BackCanvas/bg"), "bg_room");  // the illustration is the background

  // An empty place line shows the box with an empty label.
  FinishTyping();
  ASSERT_TRUE(Touch());
  EXPECT_TRUE(Shown("frontCanvas/placeBox"));
  EXPECT_EQ(h().TextOf("frontCanvas/placeBox/placeText"), "");

  FinishTyping();
  ASSERT_TRUE(Touch());
  ASSERT_TRUE(h().WaitForNetwork());
  // One unlock per illustration line reached, with the episode's route.
  auto posts = g->Requests("set_proceed.php", "setGallery");
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[0].method, "POST");
  EXPECT_EQ(posts[0].body,
            "mode=setGallery&uid=" + g->uid() + "&service=velmora&illustration=bg_room&ch=1");
  EXPECT_EQ(posts[1].body,
            "mode=setGallery&uid=" + g->uid() + "&service=velmora&illustration=bg_dining&ch=1");
  EXPECT_EQ(g->Lines("puppet"), (std::vector<std::string>{"C 2", "W 2"}));
}

TEST_F(StageTest, ASideStoryUnlocksItsIllustrationAtLoadAndAgainWhenReached) {
  ASSERT_NO_FATAL_FAILURE(Open("side", 1, 3, "s-1-3", "무도회장.\n일러스트@ill_1_2\n끝.\n"));
  ASSERT_TRUE(h().WaitForNetwork());
  EXPECT_TRUE(Shown("frontCanvas/sideStoryIllustPopup"));
  EXPECT_EQ(g->Requests("set_proceed.php", "setGallery").size(), 1u);
  FinishTyping();
  ASSERT_TRUE(Touch());
  ASSERT_TRUE(h().WaitForNetwork());
  auto posts = g->Requests("set_proceed.php", "setGallery");
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[1].body, posts[0].body);
  EXPECT_NE(posts[0].body.find("illustration=ill_1_2&ch=1"), std::string::npos);
}

TEST_F(StageTest, MalformedLinesAndMissingAssetsAreSkipped) {
  ASSERT_NO_FATAL_FAILURE(
      Open("main", 1, 1, "prologue",
           "캐릭터@A\n의상@B\n배경@no_such_picture\n조연@\n효과음@no_such_sound\n"
           "캐릭터@A_9_x\n장소@\xF0\x9F\x8C\x99\n서술.\n"));
  FinishTyping();
  EXPECT_EQ(Text(), "서술.");
  EXPECT_EQ(GetScript::curLine(), 8);
  EXPECT_EQ(SpriteName("BackCanvas/bg"), "");  // a missing picture leaves no sprite
  EXPECT_EQ(ShownPuppets(), (std::vector<std::string>{"A"}));
  EXPECT_EQ(h().TextOf("frontCanvas/placeBox/placeText"), "\xF0\x9F\x8C\x99");
  EXPECT_TRUE(g->LogContains("puppet line without \"_\" skipped: A"));
  EXPECT_TRUE(g->LogContains("costume line without \"_\" skipped: B"));
}

// The gallery unlock's reply is only logged: the player sees nothing of it, the script goes on
// and nothing is asked again.
TEST_F(StageTest, TheGalleryUnlockReplyIsLoggedAndTheScriptGoesOn) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    std::string logText;  // the whole line; one ending in a space begins the line
  };
  auto logged = [this](const std::string& text) {
    int n = 0;
    for (const auto& line : g->LogLines())
      n += text.ends_with(' ') ? line.starts_with(text) : line == text;
    return n;
  };
  const Case cases[] = {{"accepted", 200, " ok\n", "illust save ok"},
                        {"refused", 200, "fail", "fail"},
                        {"server error", 500, "oops", "setGallery : "}};
  ASSERT_NO_FATAL_FAILURE(Open("main", 1, 1, "prologue",
                               "첫 줄.\n일러스트@bg_room\n둘째 줄.\n일러스트@bg_hall\n셋째 줄.\n"
                               "일러스트@bg_gate\n넷째 줄.\n"));
  std::vector<std::string> expectedTexts = {"둘째 줄.", "셋째 줄.", "넷째 줄."};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    g->server().SetOverride("set_proceed.php", "setGallery", c.status, c.body);
    int before = logged(c.logText);
    FinishTyping();
    ASSERT_TRUE(Touch());
    ASSERT_TRUE(h().WaitForNetwork());
    FinishTyping();
    EXPECT_EQ(Text(), expectedTexts[i]);
    EXPECT_EQ(logged(c.logText), before + 1);
    EXPECT_EQ(g->Requests("set_proceed.php", "setGallery").size(), i + 1);
    EXPECT_TRUE(g->Lines("popup").empty());
  }
}

// The transcript tells what the player saw of the stage after each touch: a puppet or sub image
// that came and went within one touch leaves no line.
TEST_F(StageTest, TheTranscriptTellsTheStageAsItStandsAfterEachTouch) {
  ASSERT_NO_FATAL_FAILURE(Open("main", 1, 1, "prologue",
                               "배경@bg_gate\n"
                               "첫 줄.\n"
                               "캐릭터@C_2\n"
                               "캐릭터@99\n"
                               "조연@sub_lawyer\n"
                               "둘째 줄.\n"
                               "캐릭터@B_1\n"
                               "의상@B_2\n"
                               "셋째 줄.\n"
                               "캐릭터@99\n"
                               "일러스트@bg_room\n"
                               "넷째 줄.\n"
                               "조연@sub_lawyer\n"
                               "캐릭터@A_1\n"
                               "의상@A_2\n"
                               "의상@A_3\n"
                               "다섯째 줄.\n"
                               "조연@sub_lawyer\n"
                               "여섯째 줄.\n"
                               "끝.\n"));
  const std::vector<std::string> kWords = {"background", "illustration", "image",  "image-off",
                                           "puppet",     "puppet-off",   "costume"};
  size_t read = 0;
  auto stageLinesSinceLastLook = [&] {
    std::vector<std::string> lines;
    const auto& all = app().transcript().Lines();
    for (; read < all.size(); ++read) {
      std::string word = all[read].substr(0, all[read].find(' '));
      if (std::find(kWords.begin(), kWords.end(), word) != kWords.end()) lines.push_back(all[read]);
    }
    return lines;
  };
  const std::vector<std::vector<std::string>> afterEachTouch = {
      {"background bg_gate"},
      {"image sub_lawyer"},  // C was shown and hidden again within the touch
      {"image-off sub_lawyer", "puppet B 1", "costume B_2"},
      {"illustration bg_room", "puppet-off B"},
      {"puppet A 1", "costume A_3"},  // the sub image came and went; the last costume counts
      {"image sub_lawyer", "puppet-off A"},
  };
  for (size_t touch = 0; touch < afterEachTouch.size(); ++touch) {
    SCOPED_TRACE(touch);
    if (touch > 0) {
      FinishTyping();
      ASSERT_TRUE(Touch());
    }
    EXPECT_EQ(stageLinesSinceLastLook(), afterEachTouch[touch]);
  }
}

}  // namespace
}  // namespace storytest
