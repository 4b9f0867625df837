// The main screen's load panel: rows and locks from the server in either language, the
// question, an empty slot, and a load that opens the story at the saved line with its stage.
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/common/GameManager.h"
#include "game/common/StorySession.h"
#include "game/story/GetScript.h"
#include "game/story/StoryManager.h"
#include "server/Store.h"
#include "tests/game/lobby/LobbyFixture.h"

namespace lobbytest {
namespace {

// Ends with a slash so a row name can be appended directly. It reaches only the main screen's
// panel; the story screen keeps its rows under MenuCanvas.
const std::string kLoad = "MainPopups/LoadUI/List/Content/";

// Builds a Korean save whose captions are fixed, so tests that need another name, place or
// language change the returned record before storing it. Slot -1 stands for the automatic save;
// manual slots count from 0.
server::SaveRecord Save(int slot, std::string story, int ch, int ep, int64_t location) {
  server::SaveRecord r;
  r.slotIndex = slot;
  r.story = std::move(story);
  r.ch = ch;
  r.ep = ep;
  r.location = location;
  r.chName = "코윈";
  r.curPlace = "도서관";
  r.curScript = "책장 사이로 빛이 들었다.";
  r.lang = "ko";
  return r;
}

class Load : public LobbyFixture {
 protected:
  // Boot has to come first because it makes the player whose uid the store calls need. The ASSERT
  // macros leave only this helper, so after a failure here the calling test still runs on.
  void BootToLobby(const std::vector<server::SaveRecord>& saves, int slots = 20) {
    Boot();
    // The count starts at 2, so the default of 20 makes 18 AddSlot calls, and a value of 2 or less
    // makes none.
    for (int owned = 2; owned < slots; ++owned)
      ASSERT_TRUE(g->server().store().AddSlot(g->uid(), slots));
    for (const auto& save : saves)
      ASSERT_EQ(g->server().store().PutSave(g->uid(), save), server::WriteResult::Ok);
    // The promotion box is closed before the news box, the order in which they cover the main
    // screen.
    ASSERT_TRUE(h().Click("MainPopups/QuenwickAppBox/Close"));
    ASSERT_TRUE(h().Click("MainPopups/NewsBox/Close"));
  }
  // The rows are filled from server replies, so nothing in the panel may be read before Settle has
  // let those arrive.
  void OpenPanel() {
    ASSERT_TRUE(h().Click("Main/Buttons/Load"));
    Settle();
  }
  std::string Row(const std::string& row, const char* text) {
    return Text(kLoad + row + "/" + text);
  }
  // Reads the lock from the picture and checks it against the button: a row with the lock picture
  // must not be clickable, and one without it must be. A mismatch is reported with the slot number
  // but does not stop the loop over the rows.
  bool Locked(int slot) {
    auto* row = h().Find(kLoad + "slot" + std::to_string(slot));
    auto* image = row->GetComponent<engine::Image>();
    bool lockPicture = image->sprite && image->sprite->name == "slotLock";
    EXPECT_EQ(lockPicture, !row->GetComponent<engine::Button>()->interactable) << slot;
    return lockPicture;
  }
};

TEST_F(Load, TheOwnedCountLocksTheRest) {
  for (const char* reply : {"1", "5", "25"}) {
    g->server().SetOverride("set_proceed.php", "userSlotCheck", 200, reply);
    // Boot makes the player, so it runs only for the first reply. The later replies take effect by
    // loading the main scene again, which builds a new panel.
    if (std::string(reply) == "1") {
      BootToLobby({});
    } else {
      app().scenes().Load("Main");
      Settle();
    }
    OpenPanel();
    // The reply is held between 2 and 20. "1" still leaves slots 0 and 1 open, "5" opens 0 to 4,
    // and "25" opens all twenty without reaching past the last row.
    const int owned = std::string(reply) == "25" ? 20 : std::max(std::stoi(reply), 2);
    for (int slot = 0; slot < 20; ++slot) EXPECT_EQ(Locked(slot), slot >= owned) << reply;
  }
}

TEST_F(Load, RowsShowTheSavesInTheContentLanguage) {
  // The episodes differ on purpose: a manual row is named by its place and the automatic one by
  // its episode number, so the 4 in the expected text can come only from the automatic save.
  auto manual = Save(3, "main", 3, 2, 14);
  auto automatic = Save(-1, "main", 3, 4, 0);
  BootToLobby({manual, automatic});
  OpenPanel();
  EXPECT_EQ(Row("slot3", "name"), "코윈 - 도서관");
  EXPECT_EQ(Row("slot3", "script"), "책장 사이로 빛이 들었다.");
  EXPECT_FALSE(Row("slot3", "time").empty());
  EXPECT_EQ(Row("auto", "name"), "코윈 - 4화 (자동저장)");
  for (int slot : {0, 1, 2, 4, 19})
    EXPECT_EQ(Row("slot" + std::to_string(slot), "name"), "빈 슬롯");
  // Korean uses the plain mode and sends no language; the English half below expects a mode of its
  // own with lang added.
  EXPECT_EQ(g->Requests("set_proceed.php", "countCheck").back().query,
            "mode=countCheck&uid=" + g->uid());

  // The panel is closed and opened again because opening it is what sends the list request; the
  // new language shows in the rows fetched after that.
  ASSERT_TRUE(h().Click("MainPopups/LoadUI/Back"));
  game::GameManager::ins->Lang = "en";
  automatic.chName = "Corwin";
  automatic.lang = "en";
  // The automatic save is stored for slot -1 once more, now with an English name and language, so
  // the list asked for in English has a row to show.
  ASSERT_EQ(g->server().store().PutSave(g->uid(), automatic), server::WriteResult::Ok);
  OpenPanel();
  EXPECT_EQ(Row("auto", "name"), "Corwin - 4ep (auto save)");
  EXPECT_EQ(g->Requests("set_proceed.php", "countCheck_global").back().query,
            "mode=countCheck_global&uid=" + g->uid() + "&lang=en");
  // The count of owned slots does not depend on the language, so its query stays the same in both.
  EXPECT_EQ(g->Requests("set_proceed.php", "userSlotCheck").back().query,
            "mode=userSlotCheck&uid=" + g->uid());
}

// Rows without a save say what they are: free ones "빈 슬롯", the others the lock and the price.
TEST_F(Load, EmptyAndLockedRowsAreLabelled) {
  for (const char* owned : {"3", "20"}) {
    SCOPED_TRACE(owned);
    g->server().SetOverride("set_proceed.php", "userSlotCheck", 200, owned);
    // The save is stored in the first pass only and stays on the server, so slot 1 is still filled
    // when the second pass reloads the scene.
    if (std::string(owned) == "3") {
      BootToLobby({Save(1, "main", 3, 2, 14)});
    } else {
      app().scenes().Load("Main");
      Settle();
    }
    OpenPanel();
    const int n = std::stoi(owned);
    for (int slot = 0; slot < 20; ++slot) {
      const std::string row = "slot" + std::to_string(slot);
      // A save is looked for first, then ownership. With 3 owned, slot 1 shows its save, 0 and 2
      // are empty, and 3 to 19 show the lock with its price.
      const char* label = slot == 1 ? "코윈 - 도서관" : slot < n ? "빈 슬롯" : "잠긴 슬롯 · 12코인";
      EXPECT_EQ(Row(row, "name"), label) << slot;
      EXPECT_EQ(Shown(kLoad + row + "/lockMark"), slot >= n) << slot;
    }
    EXPECT_EQ(Row("auto", "name"), "빈 슬롯");
    // The automatic row is empty too but is not counted. With 3 owned, one save leaves 2 empty and
    // 17 locked; with 20 owned it leaves 19 and 0.
    EXPECT_EQ(Lines("slot-rows").back(),
              std::string(n == 3 ? "2 empty | 17 locked 12" : "19 empty | 0 locked 12"));
    ASSERT_TRUE(h().Click("MainPopups/LoadUI/Back"));
  }
}

// An empty slot says so at once; one the list showed but the server no longer has says so
// after the question.
TEST_F(Load, AnEmptySlotSaysSoAndOpensNothing) {
  BootToLobby({});
  OpenPanel();
  for (const char* row : {"slot1", "auto"}) {
    SCOPED_TRACE(row);
    ASSERT_TRUE(h().Click(kLoad + row));
    // popup2 is the yes/no question and popup the plain message. For a row the list already knows
    // to be empty, the question must be skipped.
    EXPECT_FALSE(Shown("MainPopups/popup2"));
    EXPECT_TRUE(Shown("MainPopups/popup"));
    EXPECT_EQ(Text("MainPopups/popup/title"), "이어하기");
    EXPECT_EQ(Text("MainPopups/popup/content"), "해당 슬롯에 스토리가 없습니다.");
    ASSERT_TRUE(h().Click("MainPopups/popup/ok"));
  }
  // The list alone decided that both rows were empty, so the server was never asked for a story.
  EXPECT_TRUE(g->Requests("set_proceed.php", "getStoryInfo").empty());

  ASSERT_TRUE(h().Click("MainPopups/LoadUI/Back"));
  // The list now claims a save in slot 1 that was never stored, while the story request answers
  // "noData". The two together stand for a save that vanished between opening the panel and
  // answering the question.
  g->server().SetOverride(server::Override{
      "set_proceed.php", "countCheck", 200,
      R"({"data":[{"slotIndex":"1","chName":"코윈","curPlace":"도서관","save_time":"t"}]})",
      "application/json"});
  g->server().SetOverride("set_proceed.php", "getStoryInfo", 200, "noData");
  OpenPanel();
  ASSERT_TRUE(h().Click(kLoad + "slot1"));
  EXPECT_TRUE(Shown("MainPopups/popup2"));
  EXPECT_EQ(Text("MainPopups/popup2/content"), "이어서 보시겠습니까?");
  ASSERT_TRUE(h().Click("MainPopups/popup2/Yes"));
  Settle();
  EXPECT_FALSE(Shown("MainPopups/popup2"));
  EXPECT_EQ(Text("MainPopups/popup/content"), "해당 슬롯에 스토리가 없습니다.");
  // Both the current and the pending scene are checked, since a load that was only queued would
  // still leave "Main" as the current one.
  EXPECT_EQ(app().scenes().Current(), "Main");
  EXPECT_FALSE(app().scenes().Pending());
  EXPECT_EQ(g->Requests("set_proceed.php", "getStoryInfo").back().query,
            "mode=getStoryInfo&uid=" + g->uid() + "&slotIndex=1");
}

TEST_F(Load, EveryKindOfSaveOpensItsOwnEpisodeAndFolder) {
  struct Case {
    server::SaveRecord save;
    const char* script;  // the script request's query
    // The folder name appears twice in an asset path, as folder and as bundle prefix:
    // assets/m-2-5/m-2-5-background. Main episodes start with m, side episodes with s, and the
    // prologue carries no numbers.
    const char* folder;
  };
  const Case cases[] = {
      {Save(0, "main", 2, 5, 0), "&story=main&character=2&episode=5", "m-2-5"},
      {Save(1, "prologue", 0, 0, 7), "&story=prologue&character=0&episode=0", "prologue"},
      {Save(-1, "side", 1, 3, 3), "&story=side&character=1&episode=3", "s-1-3"}};
  // All three saves go in with one boot; their slots 0, 1 and -1 differ, so none replaces another.
  BootToLobby({cases[0].save, cases[1].save, cases[2].save});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    game::Session().NewGame();  // a fresh process: the load must not turn into a new game
    // Emptying the journal limits the request counts below to this case; otherwise the second pass
    // would find the first one's script request as well.
    g->server().journal().Clear();
    OpenPanel();
    const std::string row =
        c.save.slotIndex < 0 ? "auto" : "slot" + std::to_string(c.save.slotIndex);
    ASSERT_TRUE(h().Click(kLoad + row));
    EXPECT_EQ(Text("MainPopups/popup2/content"), c.save.slotIndex < 0
                                                     ? "자동저장된 회차부터\n이어서 보시겠습니까?"
                                                     : "이어서 보시겠습니까?");
    ASSERT_TRUE(h().Click("MainPopups/popup2/Yes"));
    ASSERT_TRUE(g->RunUntilScene("Story"));
    Settle();
    auto scripts = g->Requests("get_script.php");
    ASSERT_EQ(scripts.size(), 1u);
    EXPECT_EQ(scripts[0].query, c.script);
    // One request exactly: none would mean the wrong folder, and two would mean the background
    // bundle was fetched again.
    EXPECT_EQ(AssetRequests(std::string("assets/") + c.folder + "/" + c.folder + "-background"),
              1u);
    // Each case starts from the main screen, because the load panel opened at the top of the loop
    // belongs to it.
    app().scenes().Load("Main");
    Settle();
  }
}

TEST_F(Load, ALoadOpensTheStoryAtTheSavedLineWithTheStageRebuilt) {
  UseSampleStory("prologue");
  auto save = Save(2, "prologue", 0, 0, 20);  // lines 20 and 21 (music, butler) lead to a text
  // These are the two values looked for on the stage at the end. They replace the helper's place,
  // "도서관", so a leftover default would be noticed.
  save.curBg = "bg_hall";
  save.curPlace = "현관 홀";
  BootToLobby({save});
  OpenPanel();
  ASSERT_TRUE(h().Click(kLoad + "slot2"));
  ASSERT_TRUE(h().Click("MainPopups/popup2/Yes"));
  ASSERT_TRUE(g->RunUntilScene("Story"));
  // The scene is up before its text is, so the test runs on until the line appears. A fragment is
  // enough, which keeps the check independent of the rest of the line.
  ASSERT_TRUE(h().RunUntil(
      [&] {
        return Text("frontCanvas/ScriptBox/ScriptText").find("문이 열리자") != std::string::npos;
      },
      30));
  auto* bg = h().Find("BackCanvas/bg")->GetComponent<engine::Image>();
  // Stops the test here if no background was set, since the next line reads the sprite's name
  // through the pointer.
  ASSERT_TRUE(bg->sprite);
  EXPECT_EQ(bg->sprite->name, "bg_hall");
  EXPECT_EQ(Text("frontCanvas/placeBox/placeText"), "현관 홀");
}

}  // namespace
}  // namespace lobbytest

namespace lobbytest {
namespace {

// The story screen's own load panel, from its menu list.
TEST_F(Load, TheStoryMenuLoadsAnotherSaveAndSaysWhenASlotIsEmpty) {
  UseSampleStory("m-1-1");
  // Both saves belong to the same episode and differ in line and, below, in name. The later load
  // can therefore be recognised only by its row and by the text it opens at.
  auto first = Save(0, "main", 1, 1, 5);
  auto second = Save(-1, "main", 1, 1, 2);
  second.chName = "지석";
  BootToLobby({first, second});
  OpenPanel();
  ASSERT_TRUE(h().Click(kLoad + "slot0"));
  ASSERT_TRUE(h().Click("MainPopups/popup2/Yes"));
  ASSERT_TRUE(g->RunUntilScene("Story"));
  ASSERT_TRUE(h().RunUntil([&] { return Shown("frontCanvas/MenuBtn"); }, 30));
  Settle();

  ASSERT_TRUE(h().Click("frontCanvas/MenuBtn"));
  ASSERT_TRUE(h().Click("MenuCanvas/Menulist/LoadGame"));
  Settle();
  const std::string rows = "MenuCanvas/LoadUI/List/Content/";
  // Opening the panel must hide the menu list it was opened from.
  EXPECT_FALSE(Shown("MenuCanvas/Menulist"));
  EXPECT_EQ(Text("MenuCanvas/LoadUI/curLang"), "Lang : ko");
  EXPECT_EQ(Text(rows + "auto/name"), "지석 - 1화 (자동저장)");
  EXPECT_EQ(Text(rows + "slot0/name"), "코윈 - 도서관");

  EXPECT_EQ(Text(rows + "slot1/name"), "빈 슬롯");

  // An empty slot says so at once; the back key closes the message, then the question.
  ASSERT_TRUE(h().Click(rows + "slot1"));
  EXPECT_EQ(Text("MenuCanvas/LoadUI/popup/content"), "해당 슬롯에 스토리가 없습니다.");
  EXPECT_FALSE(Shown("MenuCanvas/LoadUI/popup2"));
  // Each press of the back key takes away one layer: the message or question goes, while the panel
  // below stays open for the next click.
  h().PressBack();
  EXPECT_FALSE(Shown("MenuCanvas/LoadUI/popup"));
  EXPECT_TRUE(Shown("MenuCanvas/LoadUI"));
  ASSERT_TRUE(h().Click(rows + "slot0"));
  EXPECT_TRUE(Shown("MenuCanvas/LoadUI/popup2"));
  h().PressBack();
  EXPECT_FALSE(Shown("MenuCanvas/LoadUI/popup2"));
  EXPECT_TRUE(Shown("MenuCanvas/LoadUI"));

  // The automatic slot: the story starts again at its line.
  ASSERT_TRUE(h().Click(rows + "auto"));
  EXPECT_EQ(Text("MenuCanvas/LoadUI/popup2/content"), "자동저장된 회차부터\n이어서 보시겠습니까?");
  ASSERT_TRUE(h().Click("MenuCanvas/LoadUI/popup2/Yes"));
  // The current scene is already "Story", so waiting for its name would prove nothing. The text at
  // the second save's line shows that the story really started again.
  ASSERT_TRUE(h().RunUntil(
      [&] {
        return Text("frontCanvas/ScriptBox/ScriptText").find("시계 바늘이") != std::string::npos;
      },
      30));
  // The automatic slot goes to the server as a literal -1, through the same request the manual
  // slots use.
  EXPECT_EQ(g->Requests("set_proceed.php", "getStoryInfo").back().query,
            "mode=getStoryInfo&uid=" + g->uid() + "&slotIndex=-1");
}

}  // namespace
}  // namespace lobbytest
