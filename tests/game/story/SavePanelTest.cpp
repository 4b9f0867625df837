// The save panel of the story screen (entries filled from the slot list and the slot count in
// either order, new and overwritten saves, refusals), the in-story menu with its back key, and
// the slot purchase on the panel's locked entries.
#include <algorithm>
#include <chrono>

#include <gtest/gtest.h>

#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "game/common/GameManager.h"
#include "game/common/PopupManager.h"
#include "game/shop/CoinPurchase.h"
#include "game/story/EpisodeRequests.h"
#include "game/story/Menu.h"
#include "game/story/SaveSlots.h"
#include "tests/game/story/FlowFixture.h"

namespace storytest {
namespace {

using game::GetScript;

// Drives the save panel of a booted story screen by clicks and back key presses, then compares
// three views of the result: the texts on screen, the lines the game journals, and the requests
// and records on the test server. Play comes first, since it boots the game and opens the episode;
// OpenPanel needs the story on screen, and SaveInto needs the panel open. The parameterized suites
// below derive from this fixture, so they share its helpers. The helpers assert fatally, which
// ends only the helper itself, so tests wrap them in ASSERT_NO_FATAL_FAILURE to stop as well.
class SavePanel : public FlowFixture {
 protected:
  // Opens main episode 1 of route 1 on the given script and shows its first line.
  void Play(const std::string& script) {
    // Replaces the script SetUp wrote for this episode, so it has to happen before the episode
    // opens.
    WriteScript("main", 1, 1, script);
    ASSERT_NO_FATAL_FAILURE(Boot());
    OpenStory("main", 1, 1, "m-1-1");
    ASSERT_TRUE(WaitForFirstLine());
    // The first line is left fully typed, so a test's next Touch goes on to the second line.
    FinishTyping();
  }
  // Expects the menu list to be closed: the menu button toggles it, so with the list open the
  // first click would close it and the Save click would have nothing to press. The wait lets the
  // slot list and the slot count both arrive before a test reads the entries.
  void OpenPanel() {
    ASSERT_TRUE(h().Click("frontCanvas/MenuBtn"));
    ASSERT_TRUE(h().Click("MenuCanvas/Menulist/Save"));
    h().WaitForNetwork();
  }
  // Entries count from 1 while slot indexes count from 0, so the record with slotIndex 3 is read
  // with Entry(4, ...). The automatic save, slotIndex -1, has its own auto_save_slot entry and
  // can't be read here.
  std::string Entry(int number, const char* child) {
    return g->h().TextOf("MenuCanvas/SavePanel/slot" + std::to_string(number) + "/" + child);
  }
  // True only when the entry refuses clicks and also offers its buy button. A false result
  // therefore means that at least one of the two does not hold.
  bool Locked(int number) {
    const std::string path = "MenuCanvas/SavePanel/slot" + std::to_string(number);
    return !Find(path)->GetComponent<engine::Button>()->interactable && Shown(path + "/SlotBuyBtn");
  }
  // Saves into the entry (1..20) with the save popup's OK.
  void SaveInto(int number) {
    // The click on the entry only brings up the save popup; its OK starts the requests. The wait
    // covers the whole chain: the check whether the slot is in use, the save itself and the refill
    // of the panel.
    ASSERT_TRUE(h().Click("MenuCanvas/SavePanel/slot" + std::to_string(number)));
    ASSERT_TRUE(Shown("MenuCanvas/SavePopup"));
    ASSERT_TRUE(h().Click("MenuCanvas/SavePopup/ok"));
    h().WaitForNetwork();
  }
  std::string Field(const std::string& body, const std::string& name) {
    for (size_t at = 0; at < body.size();) {
      size_t end = body.find('&', at);
      // The last pair has no '&' after it, so it runs to the end of the body; at then lands past
      // the end and the loop stops.
      if (end == std::string::npos) end = body.size();
      std::string pair = body.substr(at, end - at);
      if (pair.starts_with(name + "=")) return pair.substr(name.size() + 1);
      at = end + 1;
    }
    return "<none>";
  }
  // Takes the total to own, not the number to add. A new player already has two slots, so
  // AddSlots(5) adds three (s = 2, 3, 4) and a total of 2 or less adds none.
  void AddSlots(int owned) {
    for (int s = 2; s < owned; ++s) ASSERT_TRUE(g->server().store().AddSlot(Uid(), 100));
  }
};

TEST_F(SavePanel, APlayerWithoutRecordsSeesTwoOpenEntriesAndEighteenToBuy) {
  ASSERT_NO_FATAL_FAILURE(Play("첫 줄.\n둘째 줄.\n"));
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  EXPECT_EQ(g->h().TextOf("MenuCanvas/SavePanel/auto_save_slot/name"), "자동저장");
  // The automatic entry can be looked at but not chosen as a target for a manual save.
  EXPECT_FALSE(
      Find("MenuCanvas/SavePanel/auto_save_slot")->GetComponent<engine::Button>()->interactable);
  for (int n = 1; n <= 20; ++n) {
    EXPECT_EQ(Locked(n), n > 2) << n;
    EXPECT_EQ(Entry(n, "name"), n > 2 ? "잠긴 슬롯 · 12코인" : "빈 슬롯") << n;
    EXPECT_EQ(Shown("MenuCanvas/SavePanel/slot" + std::to_string(n) + "/lockMark"), n > 2) << n;
  }
  // The journal sums up the rows in one line, and its numbers must agree with the entries checked
  // above: 2 open and 18 locked make 20.
  EXPECT_EQ(g->Lines("slot-rows"), std::vector<std::string>{"2 empty | 18 locked 12"});
  EXPECT_FALSE(Shown("frontCanvas/MenuBtn"));
  auto panels = g->Lines("panel");
  // The comparison below starts two lines before the end of the list, so there must be at least
  // two.
  ASSERT_GE(panels.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(panels.end() - 2, panels.end()),
            (std::vector<std::string>{"menu", "save"}));
  // The game journals a "slot" line for a record it fills in; with no records there is none.
  EXPECT_TRUE(g->Lines("slot").empty());
}

// The parameter is true when the slot list arrives before the slot count.
class SavePanelOrder : public SavePanel, public ::testing::WithParamInterface<bool> {};

TEST_P(SavePanelOrder, EntriesFillWhicheverReplyComesFirst) {
  const bool listFirst = GetParam();
  ASSERT_NO_FATAL_FAILURE(Play("첫 줄.\n둘째 줄.\n"));
  // Five owned slots put the record at index 3, entry 4, beyond the two a new player has, so the
  // entry is right only if both replies are applied.
  ASSERT_NO_FATAL_FAILURE(AddSlots(5));
  server::SaveRecord automatic;
  automatic.slotIndex = -1;
  automatic.story = "main";
  automatic.ch = 1;
  automatic.ep = 2;
  automatic.chName = "지석";
  server::SaveRecord manual = automatic;
  manual.slotIndex = 3;
  manual.chName = "하늘";
  manual.curPlace = "온실";
  manual.curScript = "물을 주었다.";
  ASSERT_EQ(g->server().store().PutSave(Uid(), automatic), server::WriteResult::Ok);
  ASSERT_EQ(g->server().store().PutSave(Uid(), manual), server::WriteResult::Ok);
  // The later reply waits a little on the server.
  server::Override slow{"set_proceed.php", std::string(listFirst ? "userSlotCheck" : "countCheck"),
                        200, ""};
  // Only one of the two requests is delayed, so the other reply is handled first although both are
  // sent together.
  slow.delay = std::chrono::milliseconds(300);
  // An override replaces the server's answer, so it must carry the true one: "5" matches the five
  // slots owned. When the list is the late reply, its two records repeat those stored above.
  slow.body = "5";
  if (!listFirst) {
    // The list the server would give, sent late.
    slow.body =
        R"({"data":[{"slotIndex":"-1","chName":"지석","ep":"2","curPlace":"","curScript":"","save_time":"t1"},)"
        R"({"slotIndex":"3","chName":"하늘","ep":"2","curPlace":"온실","curScript":"물을 주었다.","save_time":"t2"}]})";
    slow.contentType = "application/json";
  }
  g->server().SetOverride(slow);
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  // The automatic entry is named from the character and the episode, while a manual entry is named
  // from the character and the place.
  EXPECT_EQ(g->h().TextOf("MenuCanvas/SavePanel/auto_save_slot/name"), "지석 - 2화 (자동저장)");
  EXPECT_EQ(Entry(4, "name"), "하늘 - 온실");
  EXPECT_EQ(Entry(4, "script"), "물을 주었다.");
  EXPECT_FALSE(Entry(4, "time").empty());
  for (int n = 1; n <= 20; ++n) EXPECT_EQ(Locked(n), n > 5) << n;
  // One line for each record, in the order of the list, with the slot index first: -1 for the
  // automatic save, then 3.
  auto slots = g->Lines("slot");
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_TRUE(slots[0].starts_with("-1 | 지석 - 2화 (자동저장) | "));
  EXPECT_TRUE(slots[1].starts_with("3 | 하늘 - 온실 | "));
}

INSTANTIATE_TEST_SUITE_P(Orders, SavePanelOrder, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ListFirst" : "CountFirst"; });

// Numbers that travel in the request body are kept as text here, as they are compared with what
// Field returns. newMode is the mode expected of the first save into a slot, updateMode that of
// the second.
struct SaveCase {
  std::string name;
  std::string lang;
  std::string script;
  int touches;  // after the first line
  std::string newMode, updateMode, chName, location, curSub;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SaveCase. A failing case is then printed by name and not as raw bytes.
void PrintTo(const SaveCase& c, std::ostream* os) {
  *os << c.name;
}

class ManualSave : public SavePanel, public ::testing::WithParamInterface<SaveCase> {};

// Saves twice into the same entry without moving the story. The first save finds the slot empty
// and inserts through set_proceed.php; the second finds it in use and updates through
// update_proceed.php. Both must describe the same line.
TEST_P(ManualSave, NewAndOverwrittenSavesRecordTheSameLine) {
  const SaveCase& c = GetParam();
  // The same lines go into the English script as well, so a case reads the same text whichever of
  // the two files is used.
  WriteScript("main", 1, 1, c.script, ".en");
  ASSERT_NO_FATAL_FAILURE(Play(c.script));
  // Set after the episode has opened, so it decides the form of the save requests and not how the
  // episode was started.
  game::GameManager::ins->Lang = c.lang;
  for (int i = 0; i < c.touches; ++i) {
    Touch();
    FinishTyping();
  }
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  ASSERT_NO_FATAL_FAILURE(SaveInto(2));
  // The journal gives the slot index, so entry 2 shows as "1".
  EXPECT_EQ(g->Lines("saved"), std::vector<std::string>{"1"});
  ASSERT_TRUE(Shown("PopupCanvas/Popup"));
  ASSERT_TRUE(h().Click("MenuCanvas/SavePanel/BackBtn"));  // closes the saved popup too
  EXPECT_FALSE(Shown("PopupCanvas/Popup"));
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  ASSERT_NO_FATAL_FAILURE(SaveInto(2));

  auto inserts = g->Requests("set_proceed.php", c.newMode);
  auto updates = g->Requests("update_proceed.php", c.updateMode);
  // Exactly one of each: a second insert would mean that the overwrite was not recognised as one.
  ASSERT_EQ(inserts.size(), 1u);
  ASSERT_EQ(updates.size(), 1u);
  for (const auto* save : {&inserts[0], &updates[0]}) {
    EXPECT_EQ(Field(save->body, "slotIndex"), "1");
    EXPECT_EQ(Field(save->body, "chName"), engine::PercentEncode(c.chName));
    EXPECT_EQ(Field(save->body, "location"), c.location);
    EXPECT_EQ(Field(save->body, "curSub"), c.curSub);
    EXPECT_EQ(Field(save->body, "lang"), c.lang == "ko" ? "<none>" : c.lang);
  }
  // Read after both saves, so this is the record as the overwrite left it.
  auto record = g->server().store().GetSave(Uid(), 1);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->curSub, c.curSub);
  EXPECT_EQ(std::to_string(record->location), c.location);
}

// The location is the index of a script line, and command lines count too. In SubImageHidden the
// lines are 0 text, 1 puppet, 2 text: one touch runs through the puppet line and stops at 2, so
// "2" is recorded although the player has seen only two texts.
INSTANTIATE_TEST_SUITE_P(
    Cases, ManualSave,
    ::testing::Values(
        // Lines: 0 text, 1 text (on screen after one touch): the line on screen is recorded.
        SaveCase{"Korean", "ko", "첫 줄.\n둘째 줄.\n셋째 줄.\n", 1, "insert", "update", "지석", "1",
                 ""},
        SaveCase{"English", "en", "first.\nsecond.\nthird.\n", 1, "insert_global", "update_global",
                 "JiSeok", "1", ""},
        // The question starts at line 1: a save while its box waits records line 1 (the first
        // answer line less one, as every manual save records).
        SaveCase{"WaitingQuestion", "ko",
                 "첫 줄.\n질문@\n답@가\n가 줄.\n답@나\n나 줄.\n질문끝@\n끝.\n", 1, "insert",
                 "update", "지석", "1", ""},
        // A puppet line hides the sub image: the save records "99" and keeps it live.
        SaveCase{"SubImageHidden", "ko", "첫 줄.\n캐릭터@A_2\n둘째 줄.\n셋째 줄.\n", 1, "insert",
                 "update", "지석", "2", "99"}),
    [](const auto& info) { return info.param.name; });

// After a save the player may go on reading: the popup and the panel close, and a save made
// from the preview returns to it.
TEST_F(SavePanel, TheSavedPopupLetsThePlayerGoOn) {
  ASSERT_NO_FATAL_FAILURE(Play("첫 줄.\n둘째 줄.\n"));
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  ASSERT_NO_FATAL_FAILURE(SaveInto(1));
  ASSERT_TRUE(Shown("PopupCanvas/Popup"));
  EXPECT_EQ(g->h().TextOf("PopupCanvas/Popup/ok"), "메인으로");
  ASSERT_TRUE(h().Click("PopupCanvas/Popup/continue"));
  EXPECT_FALSE(Shown("PopupCanvas/Popup"));
  EXPECT_FALSE(Shown("MenuCanvas/SavePanel"));
  EXPECT_TRUE(Shown("frontCanvas/MenuBtn"));
  // Going on must not ask for another scene, as the popup's other button, the one to the main
  // screen, would.
  EXPECT_FALSE(app().scenes().Pending());
  // The hidden popup and panel must not hold back touches: the story takes this one and moves to
  // its second line.
  ASSERT_TRUE(Touch());
  FinishTyping();
  EXPECT_EQ(Text(), "둘째 줄.");

  PlayToEnd();
  ASSERT_TRUE(Shown("NextStoryCanvas"));
  h().PressBack();
  ASSERT_TRUE(h().Click("PopupCanvas/Popup2/ok"));  // "저장하고 나가기": the save panel
  h().WaitForNetwork();
  ASSERT_NO_FATAL_FAILURE(SaveInto(2));
  ASSERT_TRUE(h().Click("PopupCanvas/Popup/continue"));
  // The panel was opened from the preview this time, so going on leads back to the preview and not
  // to the story line.
  EXPECT_TRUE(Shown("NextStoryCanvas"));
  EXPECT_FALSE(Shown("MenuCanvas/SavePanel"));
}

TEST_F(SavePanel, ARefusedSaveSaysSoAndKeepsThePopupOpen) {
  ASSERT_NO_FATAL_FAILURE(Play("첫 줄.\n둘째 줄.\n"));
  // The refusal comes in the body of a normal 200 reply, so the game has to read the text and
  // can't rely on the status. Only the insert is overridden; the slot check and the panel's own
  // requests are still answered by the server.
  g->server().SetOverride("set_proceed.php", "insert", 200, "fail");
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  ASSERT_NO_FATAL_FAILURE(SaveInto(1));
  EXPECT_EQ(g->Lines("popup").back(), "저장하기 | 저장하지 못했습니다.\n다시 시도해 주세요.");
  EXPECT_TRUE(Shown("MenuCanvas/SavePopup"));
  EXPECT_TRUE(g->Lines("saved").empty());
  g->server().ClearOverrides();
  // The message is closed first, then the same save popup is pressed again without choosing the
  // entry anew. This works only because the refusal left it open.
  ASSERT_TRUE(h().Click("KeepGoingObject/PopUp/popup/ok"));
  ASSERT_TRUE(h().Click("MenuCanvas/SavePopup/ok"));
  h().WaitForNetwork();
  // One line in all, from the second try: the refused save journaled nothing.
  EXPECT_EQ(g->Lines("saved"), std::vector<std::string>{"0"});
}

TEST_F(SavePanel, ASaveMadeMidEpisodeShowsAfterARestart) {
  ASSERT_NO_FATAL_FAILURE(Play("첫 줄.\n장소@서재\n둘째 줄.\n셋째 줄.\n"));
  Touch();
  FinishTyping();
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  ASSERT_NO_FATAL_FAILURE(SaveInto(1));
  // The restart drops what the running game held in memory, so the entry must be filled from a
  // saved record.
  g->Quit();
  g->Launch();
  h().Click("Init/SocialLogin/SignInBtn");  // a later launch may sign in by itself
  ASSERT_TRUE(g->RunUntilScene("Main", 30));
  // The episode starts again at its first line, so the second line seen in the entry below can't
  // come from the stage.
  OpenStory("main", 1, 1, "m-1-1");
  ASSERT_TRUE(WaitForFirstLine());
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  EXPECT_EQ(Entry(1, "name"), "지석 - 서재");
  EXPECT_EQ(Entry(1, "script"), "둘째 줄.");
}

// A save is allowed while the question's box still waits, as the WaitingQuestion case shows. Once
// an answer is chosen and its lines play, the menu's Save gives a message and the panel stays
// closed.
TEST_F(SavePanel, SavingWhileAnAnswerPlaysOutIsRefused) {
  ASSERT_NO_FATAL_FAILURE(
      Play("첫 줄.\n질문@\n답@가\n가 줄.\n가 둘째.\n답@나\n나 줄.\n질문끝@\n끝.\n"));
  Touch();
  FinishTyping();
  ASSERT_TRUE(Choose(0));
  FinishTyping();
  ASSERT_TRUE(h().Click("frontCanvas/MenuBtn"));
  ASSERT_TRUE(h().Click("MenuCanvas/Menulist/Save"));
  EXPECT_EQ(g->Lines("popup").back(), "저장하기 | 선택지 진행중에는 저장하실 수 없습니다.");
  EXPECT_FALSE(Shown("MenuCanvas/SavePanel"));
}

TEST_F(SavePanel, OpeningTheMenuStopsAutoModeAndClosingItDoesNotRestartIt) {
  ASSERT_NO_FATAL_FAILURE(Play("첫 줄.\n둘째 줄.\n셋째 줄.\n"));
  ASSERT_TRUE(h().Click("frontCanvas/autoBtn"));
  // Makes sure that auto mode was on; otherwise the checks below would pass without showing
  // anything.
  ASSERT_TRUE(GetScript::ins->auto_toggle());
  ASSERT_TRUE(h().Click("frontCanvas/MenuBtn"));
  EXPECT_TRUE(Shown("MenuCanvas/Menulist"));
  EXPECT_FALSE(GetScript::ins->auto_toggle());
  ASSERT_TRUE(h().Click("frontCanvas/MenuBtn"));
  EXPECT_FALSE(Shown("MenuCanvas/Menulist"));
  EXPECT_FALSE(GetScript::ins->auto_toggle());
}

// The layers close from the top down: the keep popup, then the save panel. Only with nothing open
// does the key bring up the menu list. After each press the layer below is checked too, so one
// press can't close two.
TEST_F(SavePanel, OneBackKeyPressDoesOneThing) {
  ASSERT_NO_FATAL_FAILURE(Play("첫 줄.\n둘째 줄.\n"));
  h().PressBack();  // opens the menu
  EXPECT_TRUE(Shown("MenuCanvas/Menulist"));
  h().PressBack();  // closes it
  EXPECT_FALSE(Shown("MenuCanvas/Menulist"));
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  game::PopupManager::Keep("알림", "하나");
  h().PressBack();  // the keep popup first
  EXPECT_FALSE(Shown("KeepGoingObject/PopUp/popup"));
  EXPECT_TRUE(Shown("MenuCanvas/SavePanel"));
  h().PressBack();  // then the panel, as its back button does
  EXPECT_FALSE(Shown("MenuCanvas/SavePanel"));
  EXPECT_TRUE(Shown("frontCanvas/MenuBtn"));
  // The press that closed the panel must not also have reached the menu or the GameEnd popup.
  EXPECT_FALSE(Shown("MenuCanvas/Menulist"));
  EXPECT_FALSE(Shown("KeepGoingObject/PopUp/GameEnd"));
  h().PressBack();
  EXPECT_TRUE(Shown("MenuCanvas/Menulist"));
}

// The menu button and the back key open the list whenever it is not on screen, however it
// was hidden before.
struct MenuFlagCase {
  std::string name;
  std::vector<std::string> steps;  // "menu", "back" or a path to click
  bool listShown;
};
void PrintTo(const MenuFlagCase& c, std::ostream* os) {
  *os << c.name;
}

class MenuFlag : public SavePanel, public ::testing::WithParamInterface<MenuFlagCase> {};

// Plays the steps in order and looks only at the final state. The word "menu" stands for the menu
// button, and a step that is neither "menu" nor "back" is used as a path to click.
TEST_P(MenuFlag, TheListFollowsWhatIsOnScreen) {
  const MenuFlagCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Play("첫 줄.\n둘째 줄.\n"));
  for (const std::string& step : c.steps) {
    if (step == "back")
      h().PressBack();
    else
      ASSERT_TRUE(h().Click(step == "menu" ? "frontCanvas/MenuBtn" : step)) << step;
    // A step may open a panel that sends requests, so their replies are taken in before the next
    // step.
    h().WaitForNetwork();
  }
  EXPECT_EQ(Shown("MenuCanvas/Menulist"), c.listShown);
}

// In HomePopupClosedThenMenuButton, Home hides the list, back closes its popup and the menu button
// must open the list again. Code that merely flipped a remembered "open" state would close it
// instead. The load panel cases check the same after the list was hidden by a panel.
INSTANTIATE_TEST_SUITE_P(
    Presses, MenuFlag,
    ::testing::Values(MenuFlagCase{"OpenedAndClosed", {"menu", "menu"}, false},
                      MenuFlagCase{"HomePopupClosedThenMenuButton",
                                   {"menu", "MenuCanvas/Menulist/Home", "back", "menu"},
                                   true},
                      MenuFlagCase{"HomePopupClosedThenBackKey",
                                   {"menu", "MenuCanvas/Menulist/Home", "back", "back"},
                                   true},
                      MenuFlagCase{"LoadPanelClosedByItsButton",
                                   {"menu", "MenuCanvas/Menulist/LoadGame",
                                    "MenuCanvas/LoadUI/Back", "menu"},
                                   true},
                      MenuFlagCase{"LoadPanelClosedByTheBackKey",
                                   {"menu", "MenuCanvas/Menulist/Load", "back", "back"},
                                   true}),
    [](const auto& info) { return info.param.name; });

TEST_F(SavePanel, TheMenusLoadEntryOpensTheLoadPanelNotTheSavePanel) {
  ASSERT_NO_FATAL_FAILURE(Play("첫 줄.\n둘째 줄.\n"));
  ASSERT_TRUE(h().Click("frontCanvas/MenuBtn"));
  ASSERT_TRUE(h().Click("MenuCanvas/Menulist/Load"));
  h().WaitForNetwork();
  EXPECT_TRUE(Shown("MenuCanvas/LoadUI"));
  EXPECT_FALSE(Shown("MenuCanvas/SavePanel"));
  EXPECT_FALSE(Shown("MenuCanvas/Menulist"));
  EXPECT_EQ(g->Lines("panel").back(), "load");
  // The menu button still works while the load panel is up, and Save then leads to its own panel.
  ASSERT_TRUE(h().Click("frontCanvas/MenuBtn"));
  ASSERT_TRUE(h().Click("MenuCanvas/Menulist/Save"));
  EXPECT_TRUE(Shown("MenuCanvas/SavePanel"));
}

// The question on leaving from the preview has its own answers, whatever popup came before.
TEST_F(SavePanel, TheSaveAndLeaveQuestionCarriesItsOwnAnswers) {
  ASSERT_NO_FATAL_FAILURE(Play("첫 줄.\n"));
  server::Override fault{"get_preview.php", std::nullopt, 500, "busy"};
  // Only the first preview request fails, so the retry below reaches the server and gets the real
  // preview.
  fault.times = 1;
  g->server().SetOverride(fault);
  // Ends at the error popup, since PlayToEnd also returns when PopupCanvas shows.
  PlayToEnd();
  ASSERT_EQ(g->Lines("popup").back(), "다음 이야기 | 다음 이야기를 불러오지 못했습니다.");
  EXPECT_EQ(g->h().TextOf("PopupCanvas/Popup2/ok"), "다시 시도");
  ASSERT_TRUE(h().Click("PopupCanvas/Popup2/ok"));
  h().WaitForNetwork();
  ASSERT_TRUE(Shown("NextStoryCanvas"));
  h().PressBack();
  EXPECT_EQ(g->Lines("popup").back(), "저장하고 나가기 | 저장하시겠습니까?");
  // The retry question used the same Popup2 a moment ago, so its button texts must have been
  // replaced and not merely left in place.
  EXPECT_EQ(g->h().TextOf("PopupCanvas/Popup2/ok"), "저장");
  EXPECT_EQ(g->h().TextOf("PopupCanvas/Popup2/cancel"), "아니");
}

TEST_F(SavePanel, TheBackKeyOnThePreviewAsksToSaveAndLeave) {
  ASSERT_NO_FATAL_FAILURE(Play("첫 줄.\n"));
  PlayToEnd();
  ASSERT_TRUE(Shown("NextStoryCanvas"));
  h().PressBack();
  EXPECT_EQ(g->Lines("popup").back(), "저장하고 나가기 | 저장하시겠습니까?");
  EXPECT_FALSE(Shown("MenuCanvas/Menulist"));
  ASSERT_TRUE(h().Click("PopupCanvas/Popup2/ok"));  // the save panel, over the story layers
  EXPECT_TRUE(Shown("MenuCanvas/SavePanel"));
  // The preview steps aside for the panel, though the player has not left it for good.
  EXPECT_FALSE(Shown("NextStoryCanvas"));
}

TEST_F(SavePanel, HomeAsksToSaveFirstAndItsCancelLeads) {
  ASSERT_NO_FATAL_FAILURE(Play("첫 줄.\n둘째 줄.\n"));
  ASSERT_TRUE(h().Click("frontCanvas/MenuBtn"));
  ASSERT_TRUE(h().Click("MenuCanvas/Menulist/Home"));
  EXPECT_EQ(g->Lines("popup").back(), "업무 종료 | 지금까지의 이야기를 저장하시겠습니까?");
  // Both buttons in the language in force, never a mix of two.
  EXPECT_EQ(g->h().TextOf("PopupCanvas/Popup2/ok"), "저장");
  EXPECT_EQ(g->h().TextOf("PopupCanvas/Popup2/cancel"), "아니");
  ASSERT_TRUE(h().Click("PopupCanvas/Popup2/ok"));
  h().WaitForNetwork();
  EXPECT_TRUE(Shown("MenuCanvas/SavePanel"));
  // Leaving the panel without a save returns to the story, so Home can be asked again and its
  // other answer tried.
  ASSERT_TRUE(h().Click("MenuCanvas/SavePanel/BackBtn"));
  ASSERT_TRUE(h().Click("frontCanvas/MenuBtn"));
  ASSERT_TRUE(h().Click("MenuCanvas/Menulist/Home"));
  // The cancel button refuses the save, not the leaving: it goes to the main screen.
  ASSERT_TRUE(h().Click("PopupCanvas/Popup2/cancel"));
  EXPECT_TRUE(g->RunUntilScene("Main"));
}

// owned and ownedAfter are total slot counts, and popup is the journaled title and text joined by
// " | ".
struct BuyCase {
  std::string name;
  int owned;
  int coins;
  std::string popup;
  int ownedAfter, coinsAfter;
};
void PrintTo(const BuyCase& c, std::ostream* os) {
  *os << c.name;
}

class SlotBuyOnPanel : public SavePanel, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(SlotBuyOnPanel, TheLockedEntrysBuyButton) {
  const BuyCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Play("첫 줄.\n"));
  ASSERT_NO_FATAL_FAILURE(AddSlots(c.owned));
  ASSERT_NO_FATAL_FAILURE(SetCoins(c.coins));
  game::Menu::Refresh();  // the cached balance the purchase decides on
  h().WaitForNetwork();
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  // The first entry the player can't use yet: owning 15 slots makes it entry 16.
  const int locked = std::max(c.owned, 2) + 1;
  ASSERT_TRUE(h().Click("MenuCanvas/SavePanel/slot" + std::to_string(locked) + "/SlotBuyBtn"));
  ASSERT_TRUE(h().Click("MenuCanvas/buyPopup/ok"));
  h().WaitForNetwork();
  // The frame between the two waits lets follow-up requests start after the purchase reply, such
  // as the panel's new count; the second wait takes in their replies.
  h().Step();
  h().WaitForNetwork();
  EXPECT_EQ(g->Lines("popup").back(), c.popup);
  EXPECT_EQ(g->server().store().GetPlayer(Uid())->slots, c.ownedAfter);
  EXPECT_EQ(Coins(), c.coinsAfter);
  if (c.ownedAfter > c.owned) {
    EXPECT_FALSE(Locked(locked));  // the panel read the count again
    EXPECT_EQ(g->h().TextOf("frontCanvas/coinBox/coinText"), std::to_string(c.coinsAfter));
  }
  // Only the shortage's OK leads on to the coin shop.
  ASSERT_TRUE(h().Click("KeepGoingObject/PopUp/popup/ok"));
  EXPECT_EQ(Shown("KeepGoingObject/PopUp/Shop"), c.name == "TooFewCoins");
  // Puts the shop away and shows an unrelated message. Its OK must not open the shop, so the
  // shortage's follow-up may not outlive its own popup.
  game::PopupManager::ins->HidePopUP(Find("KeepGoingObject/PopUp/Shop"));
  game::PopupManager::Keep("알림", "다음");
  ASSERT_TRUE(h().Click("KeepGoingObject/PopUp/popup/ok"));
  EXPECT_FALSE(Shown("KeepGoingObject/PopUp/Shop"));
}

// A slot costs 12 coins: 30 leaves 18, and 11 is one too few. Sixteen slots is the most a player
// can own by buying, so at 16 the purchase is refused and the coins stay at 30, even though the
// panel has 20 entries.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlotBuyOnPanel,
    ::testing::Values(BuyCase{"Owns15", 15, 30, "구매 완료 | 슬롯구매가 완료되었습니다.", 16, 18},
                      BuyCase{"Owns16", 16, 30, "슬롯 정보 | 보유하신 슬롯이 꽉찼습니다.", 16, 30},
                      BuyCase{"TooFewCoins", 2, 11,
                              "코인 부족 | 보유하신 코인이 부족합니다. 코인을 충전해주세요.", 2,
                              11}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace storytest

namespace storytest {
namespace {

struct RangeCase {
  std::string name;
  std::string mode;  // the request whose reply is out of range
  std::string body;
};
void PrintTo(const RangeCase& c, std::ostream* os) {
  *os << c.name;
}

class OutOfRange : public SavePanel, public ::testing::WithParamInterface<RangeCase> {};

// A slot list skips the odd record and fills the others; an odd count locks nothing.
TEST_P(OutOfRange, ANumberOutOfRangeIsLeftOut) {
  const RangeCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Play("첫 줄.\n"));
  std::string body = c.body;
  // The case gives only the odd record. It is wrapped into a list with a good one after it, which
  // shows whether the odd record alone is skipped or the rest of the list is lost with it.
  if (c.mode == "countCheck")
    body =
        R"({"data":[)" + body +
        R"(,{"slotIndex":"1","chName":"지석","curPlace":"서재","curScript":"첫 줄.","save_time":"t2"}]})";
  g->server().SetOverride(
      server::Override{"set_proceed.php", c.mode, 200, body, "application/json"});
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  if (c.mode == "countCheck") {
    EXPECT_EQ(g->Lines("slot"), std::vector<std::string>{"1 | 지석 - 서재 | t2"});
    EXPECT_EQ(Entry(2, "name"), "지석 - 서재");
    // The list has a record but no automatic one, so this name stays blank; the default name
    // appears when the list is empty, as in the other branch.
    EXPECT_EQ(g->h().TextOf("MenuCanvas/SavePanel/auto_save_slot/name"), "");
  } else {
    EXPECT_TRUE(g->Lines("slot").empty());
    EXPECT_EQ(g->h().TextOf("MenuCanvas/SavePanel/auto_save_slot/name"), "자동저장");
    for (int n = 1; n <= 20; ++n) EXPECT_FALSE(Locked(n)) << n;
  }
}

// Valid indexes end at 19, the last of 20 entries, so 20 is the first one too high; -1 is the
// automatic save, so -2 is the first one too low. EpisodeText has a usable index but an unreadable
// episode, and the whole record is skipped for it.
INSTANTIATE_TEST_SUITE_P(
    Replies, OutOfRange,
    ::testing::Values(RangeCase{"SlotIndex20", "countCheck",
                                R"({"slotIndex":"20","chName":"지석","save_time":"t"})"},
                      RangeCase{"SlotIndex27", "countCheck",
                                R"({"slotIndex":"27","chName":"지석","save_time":"t"})"},
                      RangeCase{"SlotIndexMinus2", "countCheck",
                                R"({"slotIndex":"-2","chName":"지석","save_time":"t"})"},
                      RangeCase{"SlotIndexText", "countCheck",
                                R"({"slotIndex":"three","chName":"지석","save_time":"t"})"},
                      RangeCase{"EpisodeText", "countCheck",
                                R"({"slotIndex":"0","ep":"x","chName":"지석","save_time":"t"})"},
                      RangeCase{"Count21", "userSlotCheck", "21"},
                      RangeCase{"CountNegative", "userSlotCheck", "-1"}),
    [](const auto& info) { return info.param.name; });

// Covers the three outcomes a caller must tell apart: a record, an empty slot and a failed read.
TEST_F(SavePanel, TheLoadPanelsRequestsReadARecordBackWithinRange) {
  ASSERT_NO_FATAL_FAILURE(Play("첫 줄.\n"));
  server::SaveRecord save;
  save.slotIndex = 1;
  save.story = "main";
  save.ch = 2;
  save.ep = 7;
  save.location = 12;
  save.curBg = "bg_room";
  ASSERT_EQ(g->server().store().PutSave(Uid(), save), server::WriteResult::Ok);
  auto record = Await(game::RequestSlotRecord(app(), 1));
  ASSERT_TRUE(record && record->record);
  EXPECT_EQ(record->record->ch, "2");
  EXPECT_EQ(record->record->ep, "7");
  EXPECT_EQ(record->record->location, 12);
  EXPECT_EQ(record->record->curBg, "bg_room");
  // Nothing was saved at index 0, which is a normal answer and not a failure.
  auto empty = Await(game::RequestSlotRecord(app(), 0));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->Empty());
  g->server().SetOverride(server::Override{
      "set_proceed.php", "getStoryInfo", 200,
      R"({"data":[{"slotIndex":"1","story":"main","ch":"2","ep":"7","location":"-5"}]})",
      "application/json"});
  auto bad = Await(game::RequestSlotRecord(app(), 1));
  // The request itself finished; the negative location makes its result a failure, so no record
  // with a bad line index is handed on.
  ASSERT_TRUE(bad);
  EXPECT_TRUE(bad->Failed());
}

TEST_F(SavePanel, TheEpisodeListSaysWhichEpisodesThePlayerOpened) {
  ASSERT_NO_FATAL_FAILURE(Play("첫 줄.\n"));
  // Opened directly in the store, so the list must take the open mark from the server's record.
  // Episode 1 is on screen at this moment and is still listed as not open.
  ASSERT_EQ(g->server().store().OpenEpisode(Uid(), "main", 1, 2, "ko"), server::WriteResult::Ok);
  auto list = Await(game::RequestEpisodeList(app(), "main", 1));
  // Two layers: the outer one is empty if the request did not end within Await's time, the inner
  // one if it brought no list.
  ASSERT_TRUE(list && *list);
  ASSERT_EQ((*list)->size(), 2u);
  EXPECT_EQ((**list)[0].episode, 1);
  EXPECT_EQ((**list)[0].title, "서재");
  EXPECT_FALSE((**list)[0].open);
  EXPECT_TRUE((**list)[1].open);
  EXPECT_EQ(g->Requests("a_get_story.php").back().target,
            "/_API/velmora/a_get_story.php?story=main&character=1&uid=" + Uid());
}

TEST_F(SavePanel, TheCoinButtonOpensTheCoinShopAndTheBalance) {
  ASSERT_NO_FATAL_FAILURE(Play("첫 줄.\n"));
  EXPECT_EQ(g->h().TextOf("frontCanvas/coinBox/coinText"), "30");
  ASSERT_TRUE(h().Click("frontCanvas/CoinBtn"));
  h().WaitForNetwork();
  EXPECT_TRUE(Shown("KeepGoingObject/PopUp/Shop"));
  EXPECT_TRUE(Shown("KeepGoingObject/PopUp/CoinState"));
  EXPECT_EQ(g->h().TextOf("KeepGoingObject/PopUp/CoinState/CoinText"), "30");
  // Searched for anywhere in the journal, so the test does not depend on which panel is noted
  // last.
  auto panels = g->Lines("panel");
  EXPECT_NE(std::find(panels.begin(), panels.end(), "coin shop"), panels.end());
}

}  // namespace
}  // namespace storytest

namespace storytest {
namespace {

struct PanelWireCase {
  std::string lang;
  std::vector<std::string> targets;  // slot list, slot count, slot in use (uid as UID)
};

class SavePanelWire : public SavePanel, public ::testing::WithParamInterface<PanelWireCase> {};

TEST_P(SavePanelWire, TheSlotRequestsInTheLanguageForm) {
  const PanelWireCase& c = GetParam();
  WriteScript("main", 1, 1, "first.\n", ".en");
  ASSERT_NO_FATAL_FAILURE(Play("첫 줄.\n"));
  game::GameManager::ins->Lang = c.lang;
  // Drops the requests made while booting and opening the episode, so that only those of the panel
  // and the save are counted.
  g->server().journal().Clear();
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  ASSERT_NO_FATAL_FAILURE(SaveInto(1));
  std::vector<std::string> targets;
  // The insert goes to the same path but carries its fields in a body, so keeping the GET requests
  // leaves only the queries.
  for (const auto& e : g->Requests("set_proceed.php"))
    if (e.method == "GET") targets.push_back(e.target);
  std::vector<std::string> expected;
  for (std::string t : c.targets) {
    for (size_t at; (at = t.find("UID")) != std::string::npos;) t.replace(at, 3, Uid());
    expected.push_back(t);
  }
  // The panel fills (list and count, sent together), the save asks whether the slot is in use,
  // then the panel fills again.
  ASSERT_EQ(targets.size(), 5u);
  // The list and count requests may reach the server in either order, so both sides sort those
  // two. The third, the slot check, has a fixed place, and the last two are covered by the count
  // of five alone.
  std::sort(targets.begin(), targets.begin() + 2);
  std::sort(expected.begin(), expected.begin() + 2);
  EXPECT_EQ(std::vector<std::string>(targets.begin(), targets.begin() + 3), expected);
}

// The slot count is asked for in the same form in both languages; only requests about the saves
// themselves take the _global mode and the lang parameter.
INSTANTIATE_TEST_SUITE_P(
    Languages, SavePanelWire,
    ::testing::Values(
        PanelWireCase{"ko",
                      {"/_API/velmora/set_proceed.php?mode=countCheck&uid=UID",
                       "/_API/velmora/set_proceed.php?mode=userSlotCheck&uid=UID",
                       "/_API/velmora/set_proceed.php?mode=slotIndexCheck&uid=UID&slotIndex=0"}},
        PanelWireCase{"en",
                      {"/_API/velmora/set_proceed.php?mode=countCheck_global&uid=UID&lang=en",
                       "/_API/velmora/set_proceed.php?mode=userSlotCheck&uid=UID",
                       "/_API/velmora/set_proceed.php?mode=slotIndexCheck_global&uid=UID"
                       "&slotIndex=0&lang=en"}}),
    [](const auto& info) { return info.param.lang; });

}  // namespace
}  // namespace storytest
