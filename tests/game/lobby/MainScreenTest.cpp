// The main screen: what its opening does, the promotion box, the quit confirmation, the popup
// layer's coin-shortage mark, the menu bar, and opening without a network.
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/platform/DesktopDevice.h"
#include "engine/ui/Graphic.h"
#include "game/common/PopupManager.h"
#include "game/common/ServerTool.h"
#include "game/common/StorySession.h"
#include "game/lobby/MainManager.h"
#include "game/story/StoryManager.h"
#include "tests/game/lobby/LobbyFixture.h"

namespace lobbytest {
namespace {

class MainScreen : public LobbyFixture {
 protected:
  // Looked up on each call instead of being kept, since loading the scene again builds a new
  // object and a reference held across that would be stale.
  game::MainManager& Main() { return *h().Find("Main")->GetComponent<game::MainManager>(); }
};

TEST_F(MainScreen, ThePromotionBoxShowsOnTheFirstOpeningOnly) {
  Boot();
  EXPECT_TRUE(Shown("MainPopups/QuenwickAppBox"));
  // The mark is already stored while the box is still open, so closing it is not what keeps it
  // from coming back.
  EXPECT_EQ(Pref("QuenwickAppShow"), "YES");
  ASSERT_TRUE(h().Click("MainPopups/QuenwickAppBox/Close"));
  EXPECT_FALSE(Shown("MainPopups/QuenwickAppBox"));
  // The news popup still covers the menu: its buttons stay hidden until it closes.
  EXPECT_FALSE(Shown("MenuBar/StoryView"));
  ASSERT_TRUE(h().Click("MainPopups/NewsBox/Close"));
  EXPECT_TRUE(Shown("MenuBar/StoryView"));

  Relaunch();
  EXPECT_FALSE(Shown("MainPopups/QuenwickAppBox"));
  // Lines covers the time since the last launch, so the second launch must have opened the news
  // panel and nothing else.
  EXPECT_EQ(Lines("panel"), (std::vector<std::string>{"news"}));
}

// The title shows the chosen character standing; choosing another in the selection panel
// puts that one there instead.
TEST_F(MainScreen, TheTitleShowsTheChosenCharacterStanding) {
  Boot();
  h().Run(0.2);
  // The transcript names the character by number and the stage by letter: 1 stands as A here, and
  // 4 as D after the choice below.
  EXPECT_EQ(Lines("title-puppet"), (std::vector<std::string>{"1"}));
  EXPECT_TRUE(Shown("Main/Stage/A"));
  ASSERT_TRUE(h().Click("MainPopups/QuenwickAppBox/Close"));
  ASSERT_TRUE(h().Click("MainPopups/NewsBox/Close"));
  ASSERT_TRUE(h().Click("MenuBar/StoryView"));
  Settle();
  ASSERT_TRUE(h().Click("Main/tableContents/Characters/Char4"));
  Settle();
  ASSERT_TRUE(h().Click("Main/tableContents/Close"));
  h().Run(0.2);
  // No relaunch lies between, so both entries are present and their order shows that 4 followed 1.
  EXPECT_EQ(Lines("title-puppet"), (std::vector<std::string>{"1", "4"}));
  EXPECT_TRUE(Shown("Main/Stage/D"));
  // The former character must be gone from the scene, not merely hidden, so the lookup itself has
  // to fail.
  EXPECT_EQ(h().Find("Main/Stage/A"), nullptr);
}

TEST_F(MainScreen, ClosingThePromotionWithoutNewsBringsTheMenuButtonsBack) {
  // Set before Boot because the opening asks for the news by itself; this reply leaves no news
  // popup to show.
  g->server().SetOverride("get_script_test.php", "getNews", 200, "없다");
  Boot();
  ASSERT_TRUE(Shown("MainPopups/QuenwickAppBox"));
  // The promotion box alone is enough to hide the menu buttons. With no news behind it, closing it
  // has to bring them back, a step otherwise taken when the news closes.
  EXPECT_FALSE(Shown("MenuBar/StoryView"));
  ASSERT_TRUE(h().Click("MainPopups/QuenwickAppBox/Close"));
  EXPECT_TRUE(Shown("MenuBar/StoryView"));
  EXPECT_TRUE(Shown("MenuBar/Prologue"));
}

TEST_F(MainScreen, OpeningDeletesTheTryOnKeysAndAsksForTheNotice) {
  Boot();
  // The keys are written after the first opening, so only the second can delete them. clothes_3
  // shares its beginning with clothesTest_3 and would be lost if the deletion matched too short a
  // prefix.
  app().prefs().SetString("clothesTest_3", "C_2_p");
  app().prefs().SetString("faceTest_5", "E_1_f");
  app().prefs().SetString("clothes_3", "C_2_p");
  app().scenes().Load("Main");
  Settle();
  EXPECT_FALSE(HasPref("clothesTest_3"));
  EXPECT_FALSE(HasPref("faceTest_5"));
  EXPECT_EQ(Pref("clothes_3"), "C_2_p");  // what the player wears stays
  // One request from Boot and one from loading the scene again: each opening asks for the notice
  // afresh.
  EXPECT_EQ(g->Requests("get_script_test.php", "getNotice").size(), 2u);
  // The notice popup shows the notice the opening fetched.
  ASSERT_TRUE(h().Click("MainPopups/NewsBox/Close"));
  ASSERT_TRUE(h().Click("Main/Buttons/Notice"));
  EXPECT_EQ(Text("MainPopups/popup/title"), "공지사항");
  EXPECT_NE(Text("MainPopups/popup/content").find("벨모라 저택에 오신 것을 환영합니다"),
            std::string::npos);
}

// The title screen names the player and shows the balance the server holds; a reply that is
// not a balance leaves the chip empty rather than showing a number the server never gave.
TEST_F(MainScreen, TheTitleShowsThePlayersNameAndTheServersBalance) {
  // The reply is replaced before Boot because the balance is fetched during the opening.
  g->server().SetOverride("getuser.php", "getCoinInfo", 200, "17");
  Boot();
  EXPECT_EQ(Text("Main/PlayerName/NameText"), game::ServerTool::userName);
  EXPECT_FALSE(game::ServerTool::userName.empty());
  EXPECT_EQ(Text("Main/Balance/Text"), "17");
  EXPECT_EQ(Lines("coins").back(), "17");

  // The relaunch builds the screen again with a reply that is not a number. The chip must then be
  // empty, with neither the earlier 17 nor a 0 in it.
  g->server().SetOverride("getuser.php", "getCoinInfo", 200, "fail");
  Relaunch();
  EXPECT_EQ(Text("Main/Balance/Text"), "");
}

// The back key closes what lies on top of the main screen, one panel at a time, as its close
// button would; the quit question comes only once nothing covers the screen.
TEST_F(MainScreen, TheBackKeyClosesThePanelOnTopBeforeAskingToQuit) {
  Boot();
  // The back key's quit question lives under KeepGoingObject, apart from MainPopups/popup2, which
  // Escape uses in the next test.
  const char* kGameEnd = "KeepGoingObject/PopUp/GameEnd";
  ASSERT_TRUE(Shown("MainPopups/QuenwickAppBox"));
  h().PressBack();
  EXPECT_FALSE(Shown("MainPopups/QuenwickAppBox"));
  EXPECT_TRUE(Shown("MainPopups/NewsBox"));
  // One press closes one panel: the promotion went first and left the news standing, and only this
  // second press uncovers the menu.
  h().PressBack();
  EXPECT_FALSE(Shown("MainPopups/NewsBox"));
  EXPECT_TRUE(Shown("MenuBar/StoryView"));
  EXPECT_FALSE(Shown(kGameEnd));

  ASSERT_TRUE(h().Click("MenuBar/StoryView"));
  ASSERT_TRUE(Shown("Main/tableContents"));
  h().PressBack();
  EXPECT_FALSE(Shown("Main/tableContents"));
  ASSERT_TRUE(h().Click("Main/Buttons/Load"));
  Settle();
  ASSERT_TRUE(Shown("MainPopups/LoadUI"));
  h().PressBack();
  EXPECT_FALSE(Shown("MainPopups/LoadUI"));
  EXPECT_FALSE(Shown(kGameEnd));

  // Nothing covers the screen any more, so this press asks to quit; the next one closes that
  // question again instead of confirming it.
  h().PressBack();
  EXPECT_TRUE(Shown(kGameEnd));
  h().PressBack();
  EXPECT_FALSE(Shown(kGameEnd));
}

TEST_F(MainScreen, TheQuitConfirmationAndItsCancel) {
  Boot();
  // Calls the main screen's own handler directly, which asks through the shared popup2 and not
  // through the box the back key opens.
  Main().Escape();
  EXPECT_TRUE(Shown("MainPopups/popup2"));
  EXPECT_EQ(Text("MainPopups/popup2/title"), "앱 종료");
  EXPECT_EQ(Text("MainPopups/popup2/content"), "아가씨 이만 저택을 소등할까요?");
  EXPECT_EQ(Text("MainPopups/popup2/Yes"), "종료");
  EXPECT_EQ(Text("MainPopups/popup2/No"), "계속하기");
  ASSERT_TRUE(h().Click("MainPopups/popup2/No"));
  EXPECT_FALSE(Shown("MainPopups/popup2"));
  // The load panel uses the same popup2, so cancelling must clear the pending action and restore
  // the title, the question and the Yes label. Otherwise the next load would ask about quitting.
  EXPECT_EQ(Main().popup2_param, "");
  EXPECT_EQ(Text("MainPopups/popup2/title"), "이어하기");
  EXPECT_EQ(Text("MainPopups/popup2/content"), "이어서 보시겠습니까?");
  EXPECT_EQ(Text("MainPopups/popup2/Yes"), "네");
  EXPECT_FALSE(g->device().quitRequested());

  // Asked a second time after the cancel, to show that the reset did not disable the quit action
  // behind Yes.
  Main().Escape();
  ASSERT_TRUE(h().Click("MainPopups/popup2/Yes"));
  EXPECT_TRUE(g->device().quitRequested());
}

TEST_F(MainScreen, AClosedCoinShortageNeverSendsALaterOkToTheShop) {
  Boot();
  auto* popups = game::PopupManager::ins.get();
  // The type decides what OK does and is set before the box is shown. Closing with the back key
  // has to clear it, or the harmless message below would inherit the way to the shop.
  popups->type = "LackCoin";
  popups->ShowKeepPopUP("코인 부족", "코인이 부족합니다.");
  h().PressBack();  // closed without OK
  EXPECT_FALSE(Shown("KeepGoingObject/PopUp/popup"));
  EXPECT_EQ(popups->type, "");
  popups->ShowKeepPopUP("저장", "저장되었습니다.");
  ASSERT_TRUE(h().Click("KeepGoingObject/PopUp/popup/ok"));
  // A scene change requested by OK may wait for the next frame, so one step is run before checking
  // that the main screen is still there.
  h().Step();
  EXPECT_EQ(app().scenes().Current(), "Main");
}

TEST_F(MainScreen, TheMenuBarOpensTheGalleryAndHighlightsIt) {
  Boot();
  ASSERT_TRUE(h().Click("MenuBar/Bar/Gallery"));
  ASSERT_TRUE(g->RunUntilScene("Gallery"));
  const engine::Color gray = engine::Color::Rgb(128, 128, 128);
  for (const char* entry : {"Main", "Gallery", "MyVell", "Shop"}) {
    auto* image = h().Find(std::string("MenuBar/Bar/") + entry)->GetComponent<engine::Image>();
    // Each entry is checked against both colours: only Gallery is white and the other three are
    // exactly this gray, so a third colour fails as well.
    EXPECT_EQ(image->color == engine::Color::White(), std::string(entry) == "Gallery") << entry;
    EXPECT_EQ(image->color == gray, std::string(entry) != "Gallery") << entry;
  }
  ASSERT_TRUE(h().Click("MenuBar/Bar/Main"));
  ASSERT_TRUE(g->RunUntilScene("Main"));
}

TEST_F(MainScreen, BothNewGameStartsSetTheSameLaunchParameters) {
  Boot();
  for (bool fromMenu : {true, false}) {
    // Fills the session with a main story at 2 and 2 first, so that values left over from an
    // earlier launch would show up in place of the prologue's zeros.
    game::Session().Launch(rules::StoryKind::Main, "2", "2");
    if (fromMenu) {
      ASSERT_TRUE(h().Click("MainPopups/NewsBox/Close"));
      ASSERT_TRUE(h().Click("MenuBar/Prologue"));
    } else {
      Main().GoScene("new");
    }
    // Read before any frame runs, while the change is still pending. With nothing pending, the
    // empty string makes this check fail without ending the test.
    EXPECT_EQ(app().scenes().Pending().value_or(""), "Story");
    EXPECT_TRUE(game::Session().launch().newGame);
    EXPECT_EQ(game::StoryManager::story(), "prologue");
    EXPECT_EQ(game::StoryManager::ch(), "0");
    EXPECT_EQ(game::StoryManager::ep(), "0");
    EXPECT_EQ(game::StoryManager::assetUrl(), "prologue");
    // The step lets the pending change proceed before the main scene is loaded again for the
    // second way of starting.
    h().Step();
    app().scenes().Load("Main");
    Settle();
  }
}

TEST_F(MainScreen, WithoutANetworkTimeStopsUntilTheRetryFindsOneAgain) {
  Boot();
  // Swaps the device service while the game runs. The data folder stays the same, so only
  // reachability changes and the installation's stored data is kept.
  auto device = [&](bool reachable) {
    engine::DesktopDevice::Options options;
    options.dataFolder = g->dataDir();
    options.reachable = reachable;
    options.launchBrowser = false;
    app().services().Provide<engine::Device>(std::make_shared<engine::DesktopDevice>(options));
  };
  // Boot has already sent requests to this script, so the offline check compares with this count
  // and not with zero.
  const size_t before = g->Requests("get_script_test.php").size();
  device(false);
  app().scenes().Load("Main");
  Settle();
  EXPECT_TRUE(Shown("MainPopups/NetworkPopup"));
  EXPECT_EQ(app().clock().timeScale, 0);
  EXPECT_EQ(g->Requests("get_script_test.php").size(), before);  // no notice, no news

  // A retry that finds no network must leave both the popup and the stopped clock as they were.
  ASSERT_TRUE(h().Click("MainPopups/NetworkPopup/Retry"));  // still offline
  EXPECT_TRUE(Shown("MainPopups/NetworkPopup"));
  EXPECT_EQ(app().clock().timeScale, 0);

  device(true);
  ASSERT_TRUE(h().Click("MainPopups/NetworkPopup/Retry"));
  Settle();
  EXPECT_FALSE(Shown("MainPopups/NetworkPopup"));
  EXPECT_EQ(app().clock().timeScale, 1);
  // One request from Boot and one after the successful retry. The offline opening and the failed
  // retry added none, so the retry has to run the opening steps that were held back.
  EXPECT_EQ(g->Requests("get_script_test.php", "getNotice").size(), 2u);
  EXPECT_TRUE(Shown("MainPopups/NewsBox"));
}

}  // namespace
}  // namespace lobbytest

namespace lobbytest {
namespace {

TEST_F(MainScreen, TheFaqButtonOpensTheConfiguredPage) {
  Boot();
  ASSERT_TRUE(h().Click("MainPopups/QuenwickAppBox/Close"));
  ASSERT_TRUE(h().Click("MainPopups/NewsBox/Close"));
  ASSERT_TRUE(h().Click("Main/Buttons/Faq"));
  // A fatal check, because the next line reads the last link and needs the list not to be empty.
  // It also proves that one click opens one page.
  ASSERT_EQ(g->device().openedLinks().size(), 1u);
  EXPECT_EQ(g->device().openedLinks().back(), g->settings().faqLink);
}

}  // namespace
}  // namespace lobbytest
