// How the story screen starts: the script request on the wire, a resumed game's stage, the
// jump to the end, and the sample prologue played from the server.
#include <algorithm>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "engine/core/App.h"
#include "engine/core/Files.h"
#include "engine/core/Object.h"
#include "game/common/GameManager.h"
#include "game/common/SaveRecord.h"
#include "game/common/StorySession.h"
#include "game/puppet/MasterLastUpdate.h"
#include "game/story/GetScript.h"
#include "game/story/StoryManager.h"
#include "server/Store.h"
#include "tests/game/story/StoryFixture.h"

namespace storytest {
namespace {

using game::GetScript;
using game::StoryManager;

// One form of the request. The target is compared as a whole, query included, so even the "?&" of
// the forms without a mode has to match.
struct UrlCase {
  std::string name;
  std::string lang;
  bool tester;
  std::string target;
};
// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const UrlCase& c, std::ostream* os) {
  *os << c.name;
}

class ScriptRequestTest : public StoryFixture, public ::testing::WithParamInterface<UrlCase> {};

// Both language files exist with different texts, so the line shown at the end proves which one
// the server sent. The tester entry is made before Boot, the language set after it but before the
// scene opens and asks for the script.
TEST_P(ScriptRequestTest, TheScriptIsAskedForOnceWithTheLanguageForm) {
  const UrlCase& c = GetParam();
  WriteScript("main", 2, 5, "한 줄.\n");
  WriteScript("main", 2, 5, "One line.\n", ".en");
  UseEpisodeFolder("prologue");
  if (c.tester) g->server().store().AddToList(server::UidList::Testers, g->uid());
  ASSERT_NO_FATAL_FAILURE(Boot());
  game::GameManager::ins->Lang = c.lang;
  OpenStory("main", 2, 5, "prologue");
  ASSERT_TRUE(WaitForFirstLine());
  std::vector<std::string> targets;
  // The substring matches get_script.php and get_script_test.php alike, so a request to the wrong
  // endpoint or a repeated one shows up as a different list.
  for (const auto& e : g->server().journal().Entries())
    // Script requests only (the list modes of the boot and the lobby share the endpoint).
    if (e.path.find("get_script") != std::string::npos &&
        (e.mode.empty() || e.mode == "get_global"))
      targets.push_back(e.target);
  EXPECT_EQ(targets, (std::vector<std::string>{c.target}));
  FinishTyping();
  EXPECT_EQ(Text(), c.lang == "ko" ? "한 줄." : "One line.");
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ScriptRequestTest,
    ::testing::Values(
        UrlCase{"ko", "ko", false,
                "/_API/velmora/get_script.php?&story=main&character=2&episode=5"},
        UrlCase{"en", "en", false,
                "/_API/velmora/get_script.php?mode=get_global&story=main&character=2&episode=5"
                "&lang=en"},
        UrlCase{"tester", "ko", true,
                "/_API/velmora/get_script_test.php?&story=main&character=2&episode=5"}),
    [](const auto& info) { return info.param.name; });

// A script request that fails, is refused or answers with something that is no script: the
// story screen says so and offers to try again; the story does not start.
struct ScriptFaultCase {
  std::string name;
  int status;
  std::string body;
  int delayMs;          // past the request's time limit: a network error
  std::string logText;  // what the log says of it
};
void PrintTo(const ScriptFaultCase& c, std::ostream* os) {
  *os << c.name;
}

class ScriptFaultTest : public StoryFixture, public ::testing::WithParamInterface<ScriptFaultCase> {
 protected:
  void SetUp() override {
    // The base SetUp copies the limit into the harness options, so it has to be set first. One
    // second lets a delayed reply time out well within the 5 s the test waits.
    requestTimeoutSeconds = 1;
    StoryFixture::SetUp();
  }
};

TEST_P(ScriptFaultTest, TheStoryScreenOffersToTryAgain) {
  const ScriptFaultCase& c = GetParam();
  WriteScript("main", 2, 5, "한 줄.\n");
  UseEpisodeFolder("prologue");
  ASSERT_NO_FATAL_FAILURE(Boot());
  // Placed after Boot, because the boot's list requests share this endpoint and are not meant to
  // meet the fault.
  g->server().SetOverride(server::Override{"get_script.php", std::nullopt, c.status, c.body,
                                           "text/plain; charset=utf-8", 1,
                                           std::chrono::milliseconds(c.delayMs)});
  OpenStory("main", 2, 5, "prologue");
  // This wait is expected to run out: the popup has to be up by then and the touch button still
  // locked.
  EXPECT_FALSE(WaitForFirstLine(5));
  ASSERT_FALSE(g->Lines("popup").empty());
  EXPECT_EQ(g->Lines("popup").back(), "이야기 | 이야기를 불러오지 못했습니다.");
  EXPECT_TRUE(g->LogContains(c.logText)) << c.logText;
  // A single request shows that the screen waits for the player and does not ask again by itself.
  EXPECT_EQ(g->Requests("get_script.php").size(), 1u);
  EXPECT_TRUE(g->Lines("say").empty());
  EXPECT_TRUE(g->Lines("narrate").empty());
}

// The networkError case carries status 200, but its 3000 ms delay outlasts the 1 s limit. The last
// two cases arrive with status 200 as well and are told apart by the body: "fail" is a refusal,
// the HTML page is no episode record.
INSTANTIATE_TEST_SUITE_P(
    Faults, ScriptFaultTest,
    ::testing::Values(ScriptFaultCase{"networkError", 200, "{}", 3000, "GetStory : "},
                      ScriptFaultCase{"httpError", 500, "oops", 0, "GetStory : "},
                      ScriptFaultCase{"refused", 200, "fail", 0, "GetStory Data : fail"},
                      ScriptFaultCase{"notJson", 200, "<html>busy</html>", 0,
                                      "GetContents : not an episode record"}),
    [](const auto& info) { return info.param.name; });

struct ResumeCase {
  std::string name;
  std::string curCh, curClothes, curSub;
  std::string firstText;  // the first line played
  float progress;         // the bar after it
  std::vector<std::string> shownPuppets;
  bool subImageShown;
};
void PrintTo(const ResumeCase& c, std::ostream* os) {
  *os << c.name;
}

class ResumeTest : public StoryFixture, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(ResumeTest, TheSavedStageIsRebuiltBeforeTheFirstLine) {
  const ResumeCase& c = GetParam();
  WriteScript("main", 3, 2, "줄0\n줄1\n줄2\n줄3\n줄4\n줄5\n");
  UseEpisodeFolder("prologue");
  ASSERT_NO_FATAL_FAILURE(Boot());
  // The load of a saved slot at location 4.
  game::SaveRecord record;
  record.story = "main";
  record.ch = "3";
  record.ep = "2";
  record.location = 4;
  record.curBg = "bg_hall";
  record.curSub = c.curSub;
  record.curSound = "bgm_manor";
  record.curPlace = "현관 홀";
  record.curCh = c.curCh;
  record.curClothes = c.curClothes;
  game::Session().Resume(record);
  ServeEpisodeFolderAs("prologue", "m-3-2");
  app().scenes().Load("Story");
  h().Step();
  EXPECT_TRUE(Shown("LoadingCanvas/LoadingUI"));
  ASSERT_TRUE(WaitForFirstLine());
  h().Step();
  EXPECT_FALSE(Shown("LoadingCanvas/LoadingUI"));
  FinishTyping();
  EXPECT_EQ(Text(), c.firstText);
  EXPECT_EQ(Progress(), c.progress);
  EXPECT_EQ(SpriteName("BackCanvas/bg"), "bg_hall");
  EXPECT_EQ(Shown("Puppet Canvas/subImg"), c.subImageShown);
  if (c.subImageShown) {
    EXPECT_EQ(SpriteName("Puppet Canvas/subImg"), "sub_lawyer");
  }
  EXPECT_TRUE(Shown("frontCanvas/placeBox"));
  EXPECT_EQ(h().TextOf("frontCanvas/placeBox/placeText"), "현관 홀");
  EXPECT_EQ(g->Lines("music"), (std::vector<std::string>{"bgm_manor"}));
  std::vector<std::string> shown;
  for (const char* name : {"A", "B", "C", "D", "E", "W"})
    if (Shown("Puppet Canvas/PuppetBox/" + std::string(name))) shown.push_back(name);
  EXPECT_EQ(shown, c.shownPuppets);
  if (c.curClothes == "C_3") {
    auto* costume = Find("Puppet Canvas/PuppetBox/C")->GetComponent<game::MasterLastUpdate>();
    EXPECT_TRUE(costume->change);
    EXPECT_EQ(costume->ParameterID, "C_3_p");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Saves, ResumeTest,
    ::testing::Values(
        // The saved line plays first whatever was recorded; the bar goes on from the lines
        // before it. A sub image saved as not on screen ("99") stays away.
        ResumeCase{"costume", "C_2", "C_3", "99", "줄4", 5, {"C"}, false},
        ResumeCase{"noCostume", "C_2", "", "99", "줄4", 5, {"C"}, false},
        ResumeCase{"puppetsOff", "99", "", "sub_lawyer", "줄4", 5, {}, true},
        ResumeCase{"nothingOnStage", "", "", "sub_lawyer", "줄4", 5, {}, true},
        // A sub image on screen stands in front of the puppet, as its line left it.
        ResumeCase{"subImageInFront", "C_2", "", "sub_lawyer", "줄4", 5, {}, true},
        // Values broken in the save record are skipped.
        ResumeCase{"malformed", "C", "X", "sub_lawyer", "줄4", 5, {}, true}),
    [](const auto& info) { return info.param.name; });

// A resume whose bundles do not all come says so and keeps the story shut; the error's retry
// brings the rest and the story opens at the saved line on the saved stage.
TEST_F(StoryFixture, AResumeWaitsForItsBundlesThroughTheErrorAndItsRetry) {
  WriteScript("main", 3, 2, "줄0\n줄1\n줄2\n줄3\n");
  UseEpisodeFolder("prologue");
  ASSERT_NO_FATAL_FAILURE(Boot());
  const std::string subimg = "/starwick/admin/velmora/assets/m-3-2/m-3-2-subimg";
  g->server().SetOverride(subimg, std::nullopt, 404, "");
  game::SaveRecord record;
  record.story = "main";
  record.ch = "3";
  record.ep = "2";
  record.location = 2;
  record.curBg = "bg_hall";
  game::Session().Resume(record);
  ServeEpisodeFolderAs("prologue", "m-3-2");
  app().scenes().Load("Story");
  EXPECT_FALSE(WaitForFirstLine(5));
  EXPECT_EQ(g->Lines("popup"), std::vector<std::string>{"Error | 네트워크가 원할하지 앖습니다."});
  EXPECT_TRUE(Shown("LoadingCanvas/LoadingUI"));
  EXPECT_FALSE(Touch());
  EXPECT_TRUE(g->Lines("narrate").empty());
  EXPECT_TRUE(g->Lines("background").empty());

  g->server().ClearOverrides();
  ASSERT_TRUE(h().Click("KeepGoingObject/PopUp/popup/left"));
  ASSERT_TRUE(WaitForFirstLine());
  FinishTyping();
  EXPECT_EQ(Text(), "줄2");
  EXPECT_EQ(g->Lines("background"), std::vector<std::string>{"bg_hall"});
  EXPECT_EQ(g->server().journal().Find(subimg).size(), 2u);
}

TEST_F(StoryFixture, AResumePointPastTheEndOfTheScriptEndsTheEpisode) {
  WriteScript("main", 3, 2, "줄0\n줄1");
  UseEpisodeFolder("prologue");
  ASSERT_NO_FATAL_FAILURE(Boot());
  game::StoryManager::SetLaunch("main", "3", "2");
  game::Session().Advance(40);  // a resume point the script no longer reaches
  ServeEpisodeFolderAs("prologue", "m-3-2");
  app().scenes().Load("Story");
  ASSERT_TRUE(WaitForFirstLine());
  EXPECT_EQ(LogCount("스크립트 끝!"), 1);
  EXPECT_EQ(GetScript::curLine(), 2);
  EXPECT_EQ(Text(), "");
}

TEST_F(StoryFixture, AnEpisodeOpenedAtItsEndJumpsPastTheLastLine) {
  WriteScript("main", 3, 2, "줄0\n줄1\n줄2");
  UseEpisodeFolder("prologue");
  ASSERT_NO_FATAL_FAILURE(Boot());
  game::StoryManager::SetLaunch("main", "3", "2", game::StoryOpening::End);
  ServeEpisodeFolderAs("prologue", "m-3-2");
  app().scenes().Load("Story");
  h().Step();
  ASSERT_TRUE(WaitForFirstLine());
  EXPECT_FALSE(StoryManager::isEnd());
  EXPECT_TRUE(g->LogContains("WaitLoad End"));
  EXPECT_TRUE(Shown("frontCanvas/nextBtnArea"));
  EXPECT_EQ(GetScript::curLine(), 3);
  // The jump came before the resources: the first step already ends the episode.
  EXPECT_EQ(LogCount("스크립트 끝!"), 1);
  EXPECT_TRUE(g->Lines("narrate").empty());
  ASSERT_TRUE(h().Click("frontCanvas/nextBtnArea/NextBtn"));
  EXPECT_EQ(LogCount("스크립트 끝!"), 2);
}

TEST_F(StoryFixture, TheLeaveLineOpensTheMainScreen) {
  WriteScript("main", 4, 1, "끌려간다.\n체포@\n남은 줄.\n");
  UseEpisodeFolder("prologue");
  ASSERT_NO_FATAL_FAILURE(Boot());
  OpenStory("main", 4, 1, "prologue");
  ASSERT_TRUE(WaitForFirstLine());
  FinishTyping();
  ASSERT_TRUE(Touch());
  EXPECT_EQ(GetScript::curLine(), 1);
  EXPECT_TRUE(g->RunUntilScene("Main"));
}

// The sample prologue from the start, touched through the way a headless autoplay does.
TEST_F(StoryFixture, TheSampleProloguePlaysFromANewGame) {
  std::string prologue =
      engine::ReadFile(std::string(VELMORA_CONTENT_DIR) + "/scripts/prologue/0/0.txt").value_or("");
  ASSERT_FALSE(prologue.empty());
  WriteScript("prologue", 0, 0, prologue);
  UseEpisodeFolder("prologue");
  ASSERT_NO_FATAL_FAILURE(Boot());
  // A new process starts with a new game: the story screen opens the prologue.
  app().scenes().Load("Story");
  ASSERT_TRUE(WaitForFirstLine());
  EXPECT_EQ(StoryManager::story(), "prologue");
  EXPECT_FALSE(game::Session().launch().newGame);
  int touches = 0;
  while (LogCount("스크립트 끝!") == 0 && touches < 400) {
    if (Shown("frontCanvas/SelectBox")) {
      int answers = 0;
      while (answers < 5 && Shown("frontCanvas/SelectBox/Answer" + std::to_string(answers)))
        ++answers;
      ASSERT_TRUE(Choose(answers - 1));  // the last answer each time
    } else {
      ASSERT_TRUE(Touch());
    }
    ++touches;
    h().Step(0.02);
  }
  EXPECT_EQ(LogCount("스크립트 끝!"), 1);
  EXPECT_EQ(StoryManager::Choice_Ch_Prologue(), "5");  // the route question's fifth answer
  auto transcript = app().transcript().Lines();
  auto has = [&](const std::string& line) {
    return std::find(transcript.begin(), transcript.end(), line) != transcript.end();
  };
  EXPECT_TRUE(has("music bgm_road"));
  EXPECT_TRUE(has("background bg_gate"));
  EXPECT_TRUE(has("place 벨모라 저택 정문"));
  EXPECT_TRUE(has("say 한 변호사 | 레나 님, 도착하셨군요. 먼 길 오시느라 고생 많으셨습니다."));
  EXPECT_TRUE(has("puppet A 2"));
  EXPECT_TRUE(has("effect se_page"));
  EXPECT_EQ(g->Lines("chose"), (std::vector<std::string>{"3", "5"}));
  EXPECT_EQ(g->Lines("choice").size(), 3u + 5u);
}

// The headless autoplay of the app plays the same episode through real touches.
TEST_F(StoryFixture, HeadlessAutoplayPlaysTheSamplePrologueToItsEnd) {
  WriteScript("prologue", 0, 0,
              engine::ReadFile(std::string(VELMORA_CONTENT_DIR) + "/scripts/prologue/0/0.txt")
                  .value_or(""));
  UseEpisodeFolder("prologue");
  ASSERT_NO_FATAL_FAILURE(Boot());
  app().scenes().Load("Story");
  velmora::Autoplay autoplay;
  for (int frame = 0; frame < 60 * 300 && LogCount("스크립트 끝!") == 0; ++frame) {
    autoplay.BeforeFrame(app());
    h().Step(1.0 / 60);
  }
  EXPECT_EQ(LogCount("스크립트 끝!"), 1);
  EXPECT_EQ(g->Lines("chose"), (std::vector<std::string>{"1", "1"}));
  EXPECT_EQ(StoryManager::Choice_Ch_Prologue(), "1");
  auto says = g->Lines("say");
  EXPECT_NE(std::find(says.begin(), says.end(),
                      "지석 | 어서 오십시오, 레나 아가씨. 벨모라 저택의 집사, 지석입니다."),
            says.end());
  EXPECT_GE(says.size(), 20u);
}

}  // namespace
}  // namespace storytest
