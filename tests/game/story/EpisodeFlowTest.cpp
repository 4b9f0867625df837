// What follows the end of an episode: the preview of the next one, its opening for 4 coins
// (with a spend whose opening failed retried without a second spend), the automatic slot, the
// end of a route and a script that cannot be had.
#include <gtest/gtest.h>

#include "game/common/GameManager.h"
#include "game/common/PopupManager.h"
#include "game/common/StorySession.h"
#include "tests/game/story/FlowFixture.h"

namespace storytest {
namespace {

using game::StoryManager;

// One ending and the preview it must lead to. previewPuppet is an index into Puppet_Preview; -1
// matches no index, so no puppet would be expected. A row with an empty previewTarget leaves the
// test early, and its epBefore, epNext and previewPuppet are not read.
struct EndCase {
  std::string name;
  std::string story;
  int ch, ep;
  std::string prologueChoice;
  std::string previewTarget;  // "" for no preview request
  std::string epBefore, epNext;
  int previewPuppet;  // -1: none
};
// googletest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of its
// type. With it a failing row is reported by name and not as a dump of the struct.
void PrintTo(const EndCase& c, std::ostream* os) {
  *os << c.name;
}

// googletest builds a new fixture object for each row, so each test boots for itself and sets its
// own route.
class EpisodeEnd : public FlowFixture, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EpisodeEnd, ThePreviewShowsTheEpisodeThatFollows) {
  const EndCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Boot());
  // The route has to be chosen before the episode ends, because the prologue's preview depends on
  // it: "3" must ask for character=3, episode=1. In the main story the chapter decides instead:
  // MainEpisode7 chooses "1" but plays chapter 2 and must get character=2.
  game::Session().ChooseRoute(c.prologueChoice);
  ASSERT_NO_FATAL_FAILURE(
      Finish(c.story, c.ch, c.ep, c.story == "prologue" ? "prologue" : "m-1-1"));
  // The full targets are collected, query included, so the comparison below fails on a wrong
  // parameter and also on a second preview request.
  std::vector<std::string> previews;
  for (const auto& e : g->Requests("get_preview.php")) previews.push_back(e.target);
  // A side story has nothing after it: no request goes out, one log line says so, and the
  // next-story canvas stays hidden. The checks below would need a preview, hence the return.
  if (c.previewTarget.empty()) {
    EXPECT_TRUE(previews.empty());
    EXPECT_EQ(LogCount("이것은 사이트스토리"), 1);
    EXPECT_FALSE(Shown("NextStoryCanvas"));
    return;
  }
  EXPECT_EQ(previews, std::vector<std::string>{c.previewTarget});
  ASSERT_TRUE(Shown("NextStoryCanvas"));
  EXPECT_FALSE(Shown("frontCanvas"));
  EXPECT_EQ(g->h().TextOf("NextStoryCanvas/EpBefore"), c.epBefore);
  EXPECT_EQ(g->h().TextOf("NextStoryCanvas/EpNext"), c.epNext);
  EXPECT_EQ(g->Lines("preview"), std::vector<std::string>{c.epNext});
  // All five puppets are checked, not just the expected one, so a puppet left active from another
  // route fails the test. The ASSERT stops before a null puppet is dereferenced.
  for (int i = 0; i < 5; ++i) {
    engine::Object* puppet = StoryManager::ins->Puppet_Preview[i].get();
    ASSERT_NE(puppet, nullptr) << i;
    EXPECT_EQ(puppet->activeSelf(), i == c.previewPuppet) << i;
  }
}

// Puppet indexes start at 0 and routes at 1: character=3 expects puppet 2, character=2 expects
// puppet 1. The last argument turns the row's name into a part of the test's name, so names must
// be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Endings, EpisodeEnd,
    ::testing::Values(EndCase{"PrologueAnswer3", "prologue", 0, 0, "3",
                              "/_API/velmora/get_preview.php?story=main&character=3&episode=1",
                              "Ep.0 프롤로그", "Ep.1 코윈 1", 2},
                      EndCase{"MainEpisode7", "main", 2, 7, "1",
                              "/_API/velmora/get_preview.php?story=main&character=2&episode=8",
                              "Ep.7 하늘 7", "Ep.8 하늘 8", 1},
                      EndCase{"SideStory", "side", 1, 1, "1", "", "", "", -1}),
    [](const auto& info) { return info.param.name; });

// One press sequence on the next button, with what it must cost. The label depends on whether the
// episode was opened before: the price line "4coin" is there only when it was not.
struct NextCase {
  std::string name;
  bool opened;  // the player opened episode 2 before
  int coins;
  // Answers the server is told to give in place of its own. They are installed after the boot and
  // after the coins are set, so neither of those steps meets them.
  std::vector<server::Override> faults;
  int presses;
  std::string label;  // the next button's text before the first press
  // These count requests sent, not requests that succeeded. SpendRefused therefore expects one
  // spend although the coins stay at 30.
  size_t spends, opens, autoSaves;
  bool started;
  int coinsAfter;
  std::string popup;  // the last popup line, "" for none
};
void PrintTo(const NextCase& c, std::ostream* os) {
  *os << c.name;
}

class NextButton : public FlowFixture, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextButton, OpensTheNextEpisodeForFourCoinsAtMostOnce) {
  const NextCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Boot());
  ASSERT_NO_FATAL_FAILURE(SetCoins(c.coins));
  // The opening is written straight into the server's store, so it costs no coins and adds no
  // request to the counts checked below.
  if (c.opened) {
    ASSERT_EQ(g->server().store().OpenEpisode(Uid(), "main", 1, 2, "ko"), server::WriteResult::Ok);
  }
  for (const auto& fault : c.faults) g->server().SetOverride(fault);
  ASSERT_NO_FATAL_FAILURE(Finish("main", 1, 1, "m-1-1"));
  ASSERT_TRUE(Shown("NextStoryCanvas"));
  EXPECT_EQ(g->h().TextOf("NextStoryCanvas/NextBtn"), c.label);
  for (int i = 0; i < c.presses; ++i) {
    // A failed press leaves its popup up. It is closed first, as a player would do, so that the
    // next click can reach the button.
    if (Shown("KeepGoingObject/PopUp/popup")) {
      ASSERT_TRUE(h().Click("KeepGoingObject/PopUp/popup/ok"));
    }
    ASSERT_TRUE(h().Click("NextStoryCanvas/NextBtn")) << "press " << i + 1;
    // The press sets off a chain of requests. The wait lets the answers come in, and the step
    // gives the game a frame to act on them before the next press or check.
    h().WaitForNetwork();
    h().Step();
  }
  // Compared with the expected value and not simply asserted, because in the failing rows the game
  // must stay on episode 1.
  EXPECT_EQ(RunUntilEpisode("2"), c.started);
  EXPECT_EQ(Count("update_coin.php", "consume_coin"), c.spends);
  EXPECT_EQ(Count("update_coin.php", "set_userOpenStory"), c.opens);
  // The automatic save is an insert when the slot is empty and an update when it is in use. The
  // sum counts the save whichever way it went.
  EXPECT_EQ(Count("set_proceed.php", "insert") + Count("update_proceed.php", "update"),
            c.autoSaves);
  EXPECT_EQ(Coins(), c.coinsAfter);
  auto popups = g->Lines("popup");
  EXPECT_EQ(popups.empty() ? std::string() : popups.back(), c.popup);
  // When the episode did not start, the button must take presses again, or the player could not
  // retry.
  if (!c.started) {
    EXPECT_TRUE(NextInteractable());
  }
}

// Builds a refusal that arrives with status 200 and the body "fail", so the game has to read the
// body to notice it. With times at 1 only the first matching request is refused and a retry gets
// through.
server::Override Fault(const char* path, const char* mode, int times = -1) {
  server::Override o{path, std::string(mode), 200, "fail"};
  o.times = times;
  return o;
}

// Exactly4 sits on the limit: 4 - 4 = 0 coins and the episode starts. Only3 is one short and must
// send neither spend nor opening. In OpenRefusedThenRetried the first press spends (30 - 4 = 26)
// and its opening is refused; the second press sends only the opening, which gives 1 spend, 2
// openings and still 26 coins. The save comes after the opening, so it is sent once there and not
// at all in SpendRefused.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextButton,
    ::testing::Values(
        NextCase{"OpenedAlready", true, 30, {}, 1, "스토리 진행", 0, 0, 0, true, 30, ""},
        NextCase{"Exactly4", false, 4, {}, 1, "스토리 진행\n4coin", 1, 1, 1, true, 0, ""},
        NextCase{"Only3",
                 false,
                 3,
                 {},
                 1,
                 "스토리 진행\n4coin",
                 0,
                 0,
                 0,
                 false,
                 3,
                 "코인부족 | 코인이 부족합니다. 코인을 구매하시겠습니까? "},
        NextCase{"SpendRefused",
                 false,
                 30,
                 {Fault("update_coin.php", "consume_coin")},
                 1,
                 "스토리 진행\n4coin",
                 1,
                 0,
                 0,
                 false,
                 30,
                 "스토리 진행 | 다시 시도해 주세요."},
        NextCase{"OpenRefusedThenRetried",
                 false,
                 30,
                 {Fault("update_coin.php", "set_userOpenStory", 1)},
                 2,
                 "스토리 진행\n4coin",
                 1,
                 2,
                 1,
                 true,
                 26,
                 "구매 기록 실패 | 코인은 사용되었지만 구매가 아직 기록되지 않았습니다.\n다시 "
                 "시도하면 코인을 다시 쓰지 않고 기록합니다."},
        // The player is asked what to do (retry or go on without it, below).
        NextCase{"AutoSaveRefused",
                 false,
                 30,
                 {Fault("set_proceed.php", "insert")},
                 1,
                 "스토리 진행\n4coin",
                 1,
                 1,
                 1,
                 false,
                 26,
                 "자동저장 | 자동저장을 하지 못했습니다. 다시 시도하시겠습니까?"}),
    [](const auto& info) { return info.param.name; });

// An automatic save that does not go through: the episode waits for the player's choice, and
// only "그냥 진행" starts it without the slot.
struct AutoSaveFaultCase {
  std::string name;
  server::Override fault;  // once
  std::string then;        // a path to click, or "next" (the popup closed, the next button)
  // Whether the automatic slot, index -1, holds a record once episode 2 has started.
  bool slotWritten;
};
void PrintTo(const AutoSaveFaultCase& c, std::ostream* os) {
  *os << c.name;
}

class AutoSaveFault : public FlowFixture,
                      public ::testing::WithParamInterface<AutoSaveFaultCase> {};

TEST_P(AutoSaveFault, ThePlayerIsToldAndChooses) {
  const AutoSaveFaultCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Boot());
  // The parameter is const, so a copy is limited to one use. The first attempt fails and whatever
  // the player chooses next meets a working server.
  server::Override fault = c.fault;
  fault.times = 1;
  g->server().SetOverride(fault);
  ASSERT_NO_FATAL_FAILURE(Finish("main", 1, 1, "m-1-1"));
  ASSERT_TRUE(h().Click("NextStoryCanvas/NextBtn"));
  h().WaitForNetwork();
  h().Step();
  EXPECT_EQ(g->Lines("popup").back(),
            "자동저장 | 자동저장을 하지 못했습니다. 다시 시도하시겠습니까?");
  // The failed save must hold the story back: the episode is still 1 and no scene change is
  // waiting behind the popup.
  EXPECT_EQ(StoryManager::ep(), "1");
  EXPECT_FALSE(app().scenes().Pending());
  EXPECT_EQ(g->h().TextOf("PopupCanvas/Popup2/ok"), "다시 시도");
  EXPECT_EQ(g->h().TextOf("PopupCanvas/Popup2/cancel"), "그냥 진행");
  // The back key closes the popup without choosing either answer. Pressing the next button again
  // must then take up the save where it failed.
  if (c.then == "next") {
    h().PressBack();
    ASSERT_FALSE(Shown("PopupCanvas/Popup2"));
    ASSERT_TRUE(h().Click("NextStoryCanvas/NextBtn"));
  } else {
    ASSERT_TRUE(h().Click(c.then));
  }
  ASSERT_TRUE(RunUntilEpisode("2"));
  EXPECT_EQ(g->server().store().GetSave(Uid(), -1).has_value(), c.slotWritten);
  // By the time the save fails the coins are already spent. Retrying, going on without the slot
  // and pressing the next button again must all leave it at that one spend.
  EXPECT_EQ(Count("update_coin.php", "consume_coin"), 1u);
}

// The faults cover both requests of the save: the slotIndexCheck that asks whether the slot is in
// use, and the insert. They also cover both kinds of failure, a 200 answer with "fail" and a
// status of 500. Only the row that clicks cancel ends without a record.
INSTANTIATE_TEST_SUITE_P(
    Faults, AutoSaveFault,
    ::testing::Values(
        AutoSaveFaultCase{"RefusedThenRetried", Fault("set_proceed.php", "insert"),
                          "PopupCanvas/Popup2/ok", true},
        AutoSaveFaultCase{"ServerErrorThenRetried",
                          server::Override{"set_proceed.php", std::string("insert"), 500, "busy"},
                          "PopupCanvas/Popup2/ok", true},
        AutoSaveFaultCase{
            "SlotCheckFailedThenRetried",
            server::Override{"set_proceed.php", std::string("slotIndexCheck"), 500, "busy"},
            "PopupCanvas/Popup2/ok", true},
        AutoSaveFaultCase{"RefusedThenTheNextButton", Fault("set_proceed.php", "insert"), "next",
                          true},
        AutoSaveFaultCase{"RefusedThenGoneOnWithout", Fault("set_proceed.php", "insert"),
                          "PopupCanvas/Popup2/cancel", false}),
    [](const auto& info) { return info.param.name; });

// Guards against paying twice by a double tap. The button is off as soon as the first click
// returns, before any answer has been waited for, so the second Click reports false. The coin log
// then shows a single step, 30 to 26.
TEST_F(FlowFixture, ThePayingPressDisablesTheButtonUntilTheAutomaticSaveAnswered) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  ASSERT_NO_FATAL_FAILURE(Finish("main", 1, 1, "m-1-1"));
  ASSERT_TRUE(h().Click("NextStoryCanvas/NextBtn"));
  EXPECT_FALSE(NextInteractable());
  EXPECT_FALSE(h().Click("NextStoryCanvas/NextBtn"));  // a second tap does nothing
  ASSERT_TRUE(RunUntilEpisode("2"));
  EXPECT_EQ(Count("update_coin.php", "consume_coin"), 1u);
  EXPECT_EQ(g->Lines("coins"), (std::vector<std::string>{"30", "26"}));
}

// The exact requests for one language. UID in these strings is a placeholder that the test
// replaces with the player's own id.
struct WireCase {
  std::string lang;
  std::vector<std::string> targets;  // preview, check, automatic slot in use
  std::string openBody, autoSaveBody;
};

class NextWire : public FlowFixture, public ::testing::WithParamInterface<WireCase> {};

TEST_P(NextWire, EveryRequestInTheLanguageForm) {
  const WireCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Boot());
  // Set before the episode ends, because the preview request sent at that point already takes the
  // language's form.
  game::GameManager::ins->Lang = c.lang;
  ASSERT_NO_FATAL_FAILURE(Finish("main", 1, 1, "m-1-1"));
  ASSERT_TRUE(h().Click("NextStoryCanvas/NextBtn"));
  ASSERT_TRUE(RunUntilEpisode("2"));
  std::vector<std::string> targets;
  // The journal is in order of arrival, so this checks the sequence as well as the text: preview,
  // opening check, slot check. Matching by the start of the mode also catches the "_global" forms
  // used for English.
  for (const auto& e : g->server().journal().Entries()) {
    if (e.path.ends_with("get_preview.php") || e.mode.starts_with("getOpenStory") ||
        e.mode.starts_with("slotIndexCheck"))
      targets.push_back(e.target);
  }
  // Each search starts again from the front, so the loop ends only if the id itself does not
  // contain "UID".
  auto replace = [&](std::string s) {
    for (size_t at; (at = s.find("UID")) != std::string::npos;) s.replace(at, 3, Uid());
    return s;
  };
  std::vector<std::string> expected;
  for (const auto& t : c.targets) expected.push_back(replace(t));
  EXPECT_EQ(targets, expected);
  // The spend goes to update_coin.php too. The opening follows it, so the last entry is the
  // opening.
  auto open = g->server().journal().Last("update_coin.php");
  ASSERT_TRUE(open);
  EXPECT_EQ(open->body, replace(c.openBody));
  auto save = g->server().journal().Last("set_proceed.php");
  ASSERT_TRUE(save);
  EXPECT_EQ(save->body, replace(c.autoSaveBody));
}

// The two forms differ by more than the "_global" suffix. The Korean opening carries lang=ko and
// the English one no lang at all; the Korean save has a title, while the English save drops it,
// writes the route's name in Latin letters and ends with lang=en. Both saves describe the episode
// about to start, ep=2 at location 0, not the one just finished.
INSTANTIATE_TEST_SUITE_P(
    Languages, NextWire,
    ::testing::Values(
        WireCase{"ko",
                 {"/_API/velmora/get_preview.php?story=main&character=1&episode=2",
                  "/_API/velmora/getuser.php?mode=getOpenStory&uid=UID&story=main&ch=1&ep=2",
                  "/_API/velmora/set_proceed.php?mode=slotIndexCheck&uid=UID&slotIndex=-1"},
                 "mode=set_userOpenStory&uid=UID&service=velmora&story=main&ch=1&ep=2&lang=ko",
                 "mode=insert&uid=UID&story=main&ch=1&ep=2&title=" + engine::PercentEncode("시계") +
                     "&location=0&slotIndex=-1&chName=" + engine::PercentEncode("지석") +
                     "&curPlace=&curScript=Click%21&curBg=&curSound=&curSub=&curCh=&curClothes="},
        WireCase{"en",
                 {"/_API/velmora/get_preview.php?story=main&character=1&episode=2&mode=global"
                  "&lang=en",
                  "/_API/velmora/getuser.php?mode=getOpenStory_global&uid=UID&story=main&ch=1"
                  "&ep=2&lang=en",
                  "/_API/velmora/set_proceed.php?mode=slotIndexCheck_global&uid=UID"
                  "&slotIndex=-1"},
                 "mode=set_userOpenStory_global&uid=UID&service=velmora&story=main&ch=1&ep=2",
                 "mode=insert&uid=UID&story=main&ch=1&ep=2&location=0&slotIndex=-1"
                 "&chName=JiSeok&curPlace=&curScript=Click%21&curBg=&curSound=&curSub=&curCh="
                 "&curClothes=&lang=en"}),
    [](const auto& info) { return info.param.lang; });

// Episode 2 is the last of this route here, so a popup takes the place of the preview canvas.
// Cancel leaves the player on the story screen with its menu working; ok leads to the main scene.
TEST_F(FlowFixture, TheRouteEndsWithAMessageAndAWayHome) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  ASSERT_NO_FATAL_FAILURE(Finish("main", 1, 2, "m-1-2"));
  EXPECT_FALSE(Shown("NextStoryCanvas"));
  ASSERT_TRUE(Shown("PopupCanvas/Popup2"));
  EXPECT_EQ(g->Lines("ended"), std::vector<std::string>{"지석 Ep.2"});
  EXPECT_EQ(g->h().TextOf("PopupCanvas/Popup2/title"), "다음 이야기");
  // Closing it keeps the menu for the way back; the way back leads to the main screen.
  ASSERT_TRUE(h().Click("PopupCanvas/Popup2/cancel"));
  EXPECT_FALSE(Shown("PopupCanvas"));
  ASSERT_TRUE(h().Click("frontCanvas/MenuBtn"));
  EXPECT_TRUE(Shown("MenuCanvas/Menulist"));
  Touch();  // the last line again: the message again
  h().WaitForNetwork();
  ASSERT_TRUE(h().Click("PopupCanvas/Popup2/ok"));
  EXPECT_TRUE(g->RunUntilScene("Main"));
}

// The override stays in force, so the retry fails as well. The second request shows that the retry
// really asked again, and the cancel button clicked at the end belongs to the second popup.
TEST_F(FlowFixture, AScriptThatCannotBeHadOffersARetryAndTheWayHome) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  g->server().SetOverride("get_script.php", std::nullopt, 200, "fail");
  OpenStory("main", 1, 1, "m-1-1");
  h().WaitForNetwork();
  h().Frames(3);
  ASSERT_TRUE(Shown("PopupCanvas/Popup2"));
  EXPECT_EQ(g->Lines("popup").back(), "이야기 | 이야기를 불러오지 못했습니다.");
  EXPECT_EQ(g->h().TextOf("PopupCanvas/Popup2/ok"), "다시 시도");
  ASSERT_TRUE(h().Click("PopupCanvas/Popup2/ok"));  // a new story screen asks again
  h().WaitForNetwork();
  h().Frames(3);
  EXPECT_EQ(g->Requests("get_script.php").size(), 2u);
  ASSERT_TRUE(h().Click("PopupCanvas/Popup2/cancel"));
  EXPECT_TRUE(g->RunUntilScene("Main"));
}

}  // namespace
}  // namespace storytest

namespace storytest {
namespace {

// The player is put on the testers' list before the boot. The script has three lines and only the
// first is read, so the preview can appear only because the button jumped over the other two.
TEST_F(FlowFixture, TestersGetAButtonToTheEpisodesEnd) {
  g->server().store().AddToList(server::UidList::Testers, g->uid());
  WriteScript("main", 1, 1, "첫 줄.\n둘째 줄.\n셋째 줄.\n");
  ASSERT_NO_FATAL_FAILURE(Boot());
  OpenStory("main", 1, 1, "m-1-1");
  ASSERT_TRUE(WaitForFirstLine());
  ASSERT_TRUE(Shown("frontCanvas/adminButton"));
  FinishTyping();
  ASSERT_TRUE(h().Click("frontCanvas/adminButton"));
  h().WaitForNetwork();
  h().Step();
  EXPECT_TRUE(Shown("NextStoryCanvas"));
}

// The counterpart of the test above: the same episode with a player who was not put on the list.
TEST_F(FlowFixture, PlayersDoNotSeeTheTestersButton) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  OpenStory("main", 1, 1, "m-1-1");
  ASSERT_TRUE(WaitForFirstLine());
  EXPECT_FALSE(Shown("frontCanvas/adminButton"));
}

// The hint is timed from the second touch: still hidden after 0.5 seconds, up by 1.5 and gone
// again by 3.7. The story is entered through NewGame and a scene load, not through OpenStory,
// because the hint belongs to a new game.
TEST_F(FlowFixture, ANewGameHintsAtTheAutoButtonAfterTwoTouches) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  game::Session().NewGame();
  app().scenes().Load("Story");
  h().Step();
  ASSERT_TRUE(WaitForFirstLine());
  FinishTyping();
  h().Tap("frontCanvas/TouchButton");
  h().Frames(2);
  h().Tap("frontCanvas/TouchButton");
  RunFor(0.5);
  EXPECT_FALSE(Shown("frontCanvas/autoGuide"));
  RunFor(1);
  EXPECT_TRUE(Shown("frontCanvas/autoGuide"));
  RunFor(2.2);
  EXPECT_FALSE(Shown("frontCanvas/autoGuide"));
}

}  // namespace
}  // namespace storytest

namespace storytest {
namespace {

// The slot is filled beforehand with a save from another route, chapter 3. The game must then send
// one update and no insert, and the stored record must change from 3/1 to 1/2.
TEST_F(FlowFixture, AnAutomaticSlotInUseIsOverwrittenAtTheNewEpisodesStart) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  server::SaveRecord old;
  old.slotIndex = -1;
  old.story = "main";
  old.ch = 3;
  old.ep = 1;
  old.location = 0;
  old.chName = "코윈방";
  ASSERT_EQ(g->server().store().PutSave(Uid(), old), server::WriteResult::Ok);
  ASSERT_NO_FATAL_FAILURE(Finish("main", 1, 1, "m-1-1"));
  ASSERT_TRUE(h().Click("NextStoryCanvas/NextBtn"));
  ASSERT_TRUE(RunUntilEpisode("2"));
  EXPECT_TRUE(g->Requests("set_proceed.php", "insert").empty());
  auto updates = g->Requests("update_proceed.php", "update");
  ASSERT_EQ(updates.size(), 1u);
  // Apart from the mode the body has the same fields as the insert that NextWire expects for
  // Korean, so a change to the save's fields has to be made in both tests.
  EXPECT_EQ(updates[0].body,
            "mode=update&uid=" + Uid() +
                "&story=main&ch=1&ep=2&title=" + engine::PercentEncode("시계") +
                "&location=0&slotIndex=-1&chName=" + engine::PercentEncode("지석") +
                "&curPlace=&curScript=Click%21&curBg=&curSound=&curSub=&curCh="
                "&curClothes=");
  auto record = g->server().store().GetSave(Uid(), -1);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->ch, 1);
  EXPECT_EQ(record->ep, 2);
}

}  // namespace
}  // namespace storytest

namespace storytest {
namespace {

// The names a save carries: the save popup's Korean name and its English form, and the
// automatic slot's own names (not the same for routes 2 to 5).
TEST(RouteNames, SavesAndTheAutomaticSlotNameTheRoutes) {
  struct Row {
    std::string route, korean, english, autoKorean, autoEnglish;
  };
  // "0" and "6" lie on either side of the routes 1 to 5 and must both fall back to the prologue's
  // name.
  const Row rows[] = {{"1", "지석", "JiSeok", "지석", "JiSeok"},
                      {"2", "하늘", "Haneul", "서하늘", "Haneul"},
                      {"3", "코윈", "Corwin", "코윈방", "Corwin"},
                      {"4", "토비아스", "Tobias", "리샤오", "Tobias"},
                      {"5", "태민", "TaeMin", "한태민", "ATaeMin"},
                      {"0", "프롤로그", "prologue", "프롤로그", "prologue"},
                      {"6", "프롤로그", "prologue", "프롤로그", "prologue"}};
  for (const Row& r : rows) {
    EXPECT_EQ(StoryManager::ChName(r.route), r.korean) << r.route;
    // ChNameEnglish takes the Korean name that ChName gives, not the route number. The automatic
    // slot's names are asked for by route, with the flag choosing Korean (true) or English
    // (false).
    EXPECT_EQ(StoryManager::ChNameEnglish(r.korean), r.english) << r.route;
    EXPECT_EQ(StoryManager::AutoSlotName(r.route, true), r.autoKorean) << r.route;
    EXPECT_EQ(StoryManager::AutoSlotName(r.route, false), r.autoEnglish) << r.route;
  }
}

}  // namespace
}  // namespace storytest
