// The selection panel: the puppets placed and one shown, the character buttons, the episode
// list's rows and their clicks, the stale list reply, the puppet's touch motion.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/App.h"
#include "engine/puppet/MotionClip.h"
#include "engine/ui/Graphic.h"
#include "game/assets/Puppet_Down.h"
#include "game/common/GameManager.h"
#include "game/common/StorySession.h"
#include "game/lobby/SelectMain.h"
#include "game/puppet/MasterMotionPlayer.h"
#include "game/puppet/MasterSetting.h"
#include "game/story/GetScript.h"
#include "game/story/StoryManager.h"
#include "tests/game/lobby/LobbyFixture.h"

namespace lobbytest {
namespace {

// Opens the lobby's selection panel as a player would and checks the rows, puppets and buttons it
// shows and the story launch that a row click prepares. A test first sets the episode list the
// fake server will answer with, then OpenPanel boots, clears the popups and presses the story
// button. A row click leaves its result in the pending scene, the session and StoryManager's
// static values, which the tests read before any new scene is loaded. Reopen returns to a fresh
// panel after such a click without booting again.
const std::string kPanel = "Main/tableContents";
// Ends in a slash so that a row's name can be appended; tests that need the container itself cut
// the last character off. It is built from kPanel, which therefore has to be defined first.
const std::string kRows = kPanel + "/EpisodeList/Content/";

// An episode list reply of route 1 with these "open" values for episodes 1, 2, ...
std::string ListReply(const std::vector<std::pair<int, bool>>& episodes) {
  // For {{1, true}, {2, false}} this gives two objects with "open" as the strings "1" and "0". The
  // character is "1" in each row, whichever route is asked for.
  std::string data;
  for (const auto& [episode, open] : episodes) {
    if (!data.empty()) data += ",";
    data += R"({"episode":")" + std::to_string(episode) + R"(","title":"제)" +
            std::to_string(episode) + R"(화","character":"1","story":"main","open":")" +
            (open ? "1" : "0") + R"("})";
  }
  return R"({"data":[)" + data + "]}";
}

class Selection : public LobbyFixture {
 protected:
  // Boots, closes what covers the menu and opens the panel from the menu's story button.
  void OpenPanel() {
    // Boots once per test; Reopen comes through here again with the game already running.
    if (!booted_) Boot();
    booted_ = true;
    // The popups are closed only if shown, because a later visit to the main screen need not bring
    // them back. This one goes first, as it lies over the news.
    if (Shown("MainPopups/QuenwickAppBox")) {
      ASSERT_TRUE(h().Click("MainPopups/QuenwickAppBox/Close"));
    }
    if (Shown("MainPopups/NewsBox")) {
      ASSERT_TRUE(h().Click("MainPopups/NewsBox/Close"));
    }
    ASSERT_TRUE(h().Click("MenuBar/StoryView"));
    Settle();
    h().Run(0.3);  // the loading cover's real-time wait
  }
  // Back to a fresh main screen and its panel, after a click that loaded "Story".
  void Reopen() {
    h().Step();
    app().scenes().Load("Main");
    Settle();
    OpenPanel();
  }
  game::SelectMain* Select() { return h().Find(kPanel)->GetComponent<game::SelectMain>(); }
  // An empty string stands for no scene waiting to load.
  std::string Pending() { return app().scenes().Pending().value_or(""); }
  bool booted_ = false;
};

TEST_F(Selection, OpenRowsStartTheFirstLockedOneStartsTheLastOpenEndTheRestWait) {
  g->server().SetOverride("a_get_story.php", std::nullopt, 200,
                          ListReply({{1, true}, {2, true}, {3, false}, {4, false}}));
  OpenPanel();
  EXPECT_TRUE(Shown(kPanel));
  EXPECT_FALSE(Shown("MenuBar/StoryView"));
  EXPECT_EQ(Lines("episode"), (std::vector<std::string>{"1 | 제1화 | open", "2 | 제2화 | open",
                                                        "3 | 제3화 | end", "4 | 제4화 | locked"}));
  EXPECT_EQ(Text(kRows + "Ep3"), "Ep.3 제3화");
  // The chip says an open row can be read, and what a locked one costs.
  EXPECT_EQ(Text(kRows + "Ep2/chip"), "열림");
  EXPECT_EQ(Text(kRows + "Ep3/chip"), "4코인");
  EXPECT_EQ(Text(kRows + "Ep4/chip"), "4코인");

  struct Case {
    const char* row;
    const char* ep;  // the episode that opens, "" when none
    bool isEnd;
  };
  // With episodes 1 and 2 open, row 3 is the first locked one: it launches episode 2 with isEnd
  // set, so the asset becomes "m-1-2". Row 4 only brings up the notice. It has to be the last
  // case, because it skips Reopen and leaves that notice on the panel.
  for (const Case& c : {Case{"Ep1", "1", false}, Case{"Ep3", "2", true}, Case{"Ep4", "", false}}) {
    game::Session().NewGame();  // a fresh process: the chosen episode must still open
    game::Session().Advance(7);
    ASSERT_TRUE(h().Click(kRows + c.row)) << c.row;
    if (!*c.ep) {
      EXPECT_EQ(Pending(), "");
      EXPECT_TRUE(Shown(kPanel + "/lastEpisodePop"));
      EXPECT_EQ(Text(kPanel + "/lastEpisodePop/content"), "순차적으로 열람이 가능합니다");
      continue;
    }
    EXPECT_EQ(Pending(), "Story") << c.row;
    EXPECT_FALSE(game::Session().launch().newGame) << c.row;
    EXPECT_EQ(game::StoryManager::story(), "main");
    EXPECT_EQ(game::StoryManager::ch(), "1");
    EXPECT_EQ(game::StoryManager::ep(), c.ep);
    EXPECT_EQ(game::StoryManager::assetUrl(), std::string("m-1-") + c.ep);
    EXPECT_EQ(game::StoryManager::isEnd(), c.isEnd) << c.row;
    EXPECT_EQ(game::GetScript::curLine(), 0);
    Reopen();
  }
}

TEST_F(Selection, WithNoEpisodeOpenTheFirstRowEndsThePrologueOnTheRouteOnShow) {
  g->server().SetOverride("a_get_story.php", std::nullopt, 200,
                          ListReply({{1, false}, {2, false}}));
  OpenPanel();
  ASSERT_TRUE(h().Click(kPanel + "/Characters/Char3"));
  Settle();
  h().Run(0.3);
  // No episode is open, so only row 1 can start anything; row 2 already gets the notice, which
  // must be closed before the next click.
  ASSERT_TRUE(h().Click(kRows + "Ep2"));
  EXPECT_TRUE(Shown(kPanel + "/lastEpisodePop"));
  ASSERT_TRUE(h().Click(kPanel + "/lastEpisodePop/ok"));
  // Leaves a main episode in the session, so that the click has to replace it with the prologue.
  game::Session().Launch(rules::StoryKind::Main, "3", "1");
  ASSERT_TRUE(h().Click(kRows + "Ep1"));
  EXPECT_EQ(Pending(), "Story");
  EXPECT_TRUE(game::Session().launch().newGame);
  EXPECT_TRUE(game::StoryManager::isEnd());
  EXPECT_EQ(game::StoryManager::story(), "prologue");
  EXPECT_EQ(game::StoryManager::assetUrl(), "prologue");
  // The rows in the reply all say character "1", so the "3" comes from the character button
  // pressed above.
  EXPECT_EQ(game::StoryManager::Choice_Ch_Prologue(), "3");
}

TEST_F(Selection, OnlyEpisodesNineAndFifteenCarryTheIllustrationMark) {
  // Episodes 9 and 15 differ in being open, which shows that the mark does not depend on it; 8 and
  // 16 are unmarked neighbours.
  g->server().SetOverride("a_get_story.php", std::nullopt, 200,
                          ListReply({{8, true}, {9, true}, {15, false}, {16, false}}));
  OpenPanel();
  for (const auto& [row, mark] : {std::pair{"Ep8", false}, std::pair{"Ep9", true},
                                  std::pair{"Ep15", true}, std::pair{"Ep16", false}})
    EXPECT_EQ(Shown(kRows + row + "/illust"), mark) << row;
}

TEST_F(Selection, ACharacterButtonShowsOnlyThatPuppetAndAsksForItsRoute) {
  OpenPanel();
  EXPECT_EQ(Lines("episode"),
            (std::vector<std::string>{"1 | 서재의 열쇠 | end", "2 | 회중시계가 멈춘 밤 | locked"}));
  ASSERT_TRUE(h().Click(kPanel + "/Characters/Char3"));
  Settle();
  EXPECT_EQ(game::GameManager::ins->mainSelChar, 3);
  for (const char* puppet : {"A", "B", "C", "D", "E"})
    EXPECT_EQ(Shown(kPanel + "/Puppets/" + puppet), std::string(puppet) == "C") << puppet;
  for (int c = 1; c <= 5; ++c) {
    auto* image =
        h().Find(kPanel + "/Characters/Char" + std::to_string(c))->GetComponent<engine::Image>();
    // Only the chosen character's button is drawn in plain white; the others must have another
    // colour.
    EXPECT_EQ(image->color == engine::Color::White(), c == 3) << c;
  }
  auto requests = g->Requests("a_get_story.php");
  // One request from opening the panel and one from the character button.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests.back().query, "story=main&character=3&uid=" + g->uid());
  EXPECT_EQ(Text(kRows + "Ep1"), "Ep.1 도서관의 이방인");
  // Two rows and not four: the new route's list replaces the old rows instead of adding to them.
  EXPECT_EQ(h().Find(kRows.substr(0, kRows.size() - 1))->ChildCount(), 2u);
}

TEST_F(Selection, AListReplyOvertakenByANewerSelectionIsDropped) {
  // Only the first request gets this late answer; the one for character 2 meets the normal reply.
  // The late list has three rows and the normal one two, so the row count tells which was drawn.
  server::Override slow;
  slow.path = "a_get_story.php";
  slow.body = ListReply({{1, true}, {2, true}, {3, true}});
  slow.times = 1;
  slow.delay = std::chrono::milliseconds(400);
  g->server().SetOverride(slow);
  // OpenPanel is not used here because it settles, which would let the slow reply arrive before
  // the second choice.
  Boot();
  ASSERT_TRUE(h().Click("MainPopups/QuenwickAppBox/Close"));
  ASSERT_TRUE(h().Click("MainPopups/NewsBox/Close"));
  ASSERT_TRUE(h().Click("MenuBar/StoryView"));
  // The route 1 list is asked for (it answers slowly) before the second character is chosen.
  for (int i = 0; i < 600 && g->Requests("a_get_story.php").empty(); ++i) {
    h().Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(g->Requests("a_get_story.php").size(), 1u);
  ASSERT_TRUE(h().Click(kPanel + "/Characters/Char2"));
  Settle();
  h().Run(0.3);
  EXPECT_EQ(Text(kRows + "Ep1"), "Ep.1 온실의 아침");
  EXPECT_EQ(h().Find(kRows.substr(0, kRows.size() - 1))->ChildCount(), 2u);
  EXPECT_EQ(Select()->curChar, "2");
}

TEST_F(Selection, TouchingThePuppetPlaysAMotionThenIdlesAgain) {
  OpenPanel();
  ASSERT_TRUE(h().Click(kPanel + "/Characters/Char2"));
  Settle();
  Select()->PlayMotion("5");
  // The array starts at 0, so character 2 is at index 1.
  auto* player = game::Puppet_Down::ins->character[1]->motinPlayer.get();
  ASSERT_TRUE(player && player->Animation);
  EXPECT_EQ(player->Animation->name.back(), '5');
  // The touch motion must still run after 1.5 seconds and have given way to the idle clip "1" by
  // 2.1 seconds.
  h().Run(1.5);
  EXPECT_EQ(player->Animation->name.back(), '5');
  h().Run(0.6);
  EXPECT_EQ(player->Animation->name.back(), '1');
}

}  // namespace
}  // namespace lobbytest
