// The settings panel against the reference server: the name change for 12 coins, the uid on
// the clipboard, volumes and text speed stored on save, and the content language from the
// server's list, stored and applied from the next launch on.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "game/common/GameManager.h"
#include "game/common/MainMenu.h"
#include "game/common/PopupManager.h"
#include "game/common/ServerTool.h"
#include "game/common/SoundManager.h"
#include "game/settings/SettingManager.h"
#include "game/shop/ShopManager.h"
#include "game/story/ScriptSpeed.h"
#include "server/Store.h"
#include "tests/harness/GameHarness.h"

namespace {

// Drives the settings panel by object paths and checks each action where its effect must show: the
// screen, the log lines, the stored preferences and the server's store. The base fixture signs a
// player in, waits for the lobby's requests and leaves the panel closed, so a test opens it itself
// after preparing coins, overrides or preferences. The derived fixtures reuse that start with a
// table row, a system language or a start language. Launch may run a second time on the same
// harness, which is how a test sees what was kept across a restart.
const std::string kPanel = "KeepGoingObject/PopUp/Setting/";

// The language has to be in the options before the harness is built, so it comes in as a parameter
// here and not through a later setter.
harness::GameHarness::Options Quick(std::string lang = "") {
  harness::GameHarness::Options options;
  options.introSeconds = 0.1;
  options.lang = std::move(lang);
  return options;
}

class Settings : public ::testing::Test {
 protected:
  // The harness is constructed here, ahead of SetUp, so a derived fixture that wants another start
  // language must pass it through this constructor.
  explicit Settings(std::string lang = "") : g(Quick(std::move(lang))) {}
  // The player has to exist before the launch, because Launch goes straight through the sign-in
  // button. The name given here is the one the tests expect as the old name.
  void SetUp() override {
    g.AddSignedInPlayer("아가씨");
    Launch();
  }
  // A failed ASSERT returns from this helper alone. Called from SetUp it still keeps the test body
  // from running, since GoogleTest skips the body after a fatal failure there.
  void Launch() {
    g.Launch();
    g.h().Click("Init/SocialLogin/SignInBtn");
    ASSERT_TRUE(g.RunUntilScene("Main", 30));
    Settle();
  }
  // A reply handled in a step can start the next request, so waiting once is not enough; five
  // rounds of wait and step cover such chains. The results of the waits are ignored here.
  void Settle() {
    for (int i = 0; i < 5; ++i) {
      g.h().WaitForNetwork();
      g.h().Step();
    }
  }
  void Open() {
    ASSERT_TRUE(g.h().Click("Main/Buttons/Setting"));
    g.h().Frames(2);
  }
  // GrantCoins adds to the balance, so the difference to the starting 30 is granted: 11 becomes a
  // grant of -19, 12 one of -18. It gives the wanted balance only while the player still has 30,
  // so call it once, before anything is spent.
  void SetCoins(int coins) {
    ASSERT_EQ(g.server().store().GrantCoins(g.uid(), coins - 30, "test"), server::WriteResult::Ok);
  }
  // The tint tells which button of a group is chosen: white for the chosen one, another colour for
  // the rest. The path must lead to an object with an Image, as neither lookup is checked.
  engine::Color ColorOf(const std::string& path) {
    return g.h().Find(path)->GetComponent<engine::Image>()->color;
  }
  // Reads the server's own record, not the balance the game has cached, so it shows what was
  // really spent.
  int64_t Coins() { return *g.server().store().Coins(g.uid()); }
  harness::GameHarness g;
};

TEST_F(Settings, ThePanelShowsWhoThePlayerIsAndCopiesTheUid) {
  Open();
  EXPECT_TRUE(g.h().IsShown(kPanel + "frame"));
  EXPECT_EQ(g.Lines("panel").back(), "Setting");
  EXPECT_EQ(g.h().TextOf(kPanel + "frame/uid"), g.uid());
  EXPECT_EQ(g.h().TextOf(kPanel + "frame/version"), "1.0");
  // The current name is the placeholder and not the text, so an untouched field still counts as
  // empty when the change is requested.
  EXPECT_EQ(g.h().Find(kPanel + "frame/Username")->GetComponent<engine::InputField>()->placeholder,
            "아가씨");
  ASSERT_TRUE(g.h().Click(kPanel + "frame/CopyText"));
  EXPECT_EQ(g.device().clipboardText(), g.uid());
  EXPECT_EQ(g.Lines("popup").back(), "복사 | 복사 되었습니다.");
  // The copy message shows over the panel; the back key closes it, then the panel.
  g.h().PressBack();
  EXPECT_TRUE(g.h().IsShown(kPanel + "frame"));
  g.h().PressBack();
  EXPECT_FALSE(g.h().IsShown("KeepGoingObject/PopUp/Setting"));
}

// ---- the name change ----

struct NameCase {
  // Becomes the test's name suffix, so it must be unique in the table and made of letters, digits
  // or underscores.
  std::string name;
  int coins;
  std::string typed;
  std::string changeReply;  // an override of the changeName reply; "" none
  std::string popup;        // the last popup
  // How many requests of each kind must reach the server: coin spends first, then name changes.
  size_t spends, changes;
  int coinsAfter;
  std::string nameAfter;
};

class NameChange : public Settings, public ::testing::WithParamInterface<NameCase> {};

// Follows one attempt through the panel, then compares the popup, the requests sent, the balance
// and the name on both sides with the row.
TEST_P(NameChange, CostsTwelveCoinsAndNeedsAName) {
  const NameCase& c = GetParam();
  SetCoins(c.coins);
  // The canned reply replaces the server's handling: in the Refused row the store keeps the old
  // name, which the lastName check below relies on.
  if (!c.changeReply.empty())
    g.server().SetOverride("getuser.php", "changeName", 200, c.changeReply);
  Open();
  g.h().Find(kPanel + "frame/Username")->GetComponent<engine::InputField>()->SetText(c.typed);
  ASSERT_TRUE(g.h().Click(kPanel + "frame/ChangeName"));
  // An empty name is turned away without the price question, so there is no ok to press in that
  // row.
  if (!c.typed.empty()) {
    EXPECT_EQ(g.Lines("popup").back(), "이름변경 | 12코인을 사용하여 이름을 변경하시겠습니까?");
    ASSERT_TRUE(g.h().Click(kPanel + "username_popup/ok"));
    EXPECT_FALSE(g.h().Click(kPanel + "frame/ChangeName"));  // one change at a time
  }
  // Two rounds, because the change request follows the coin spend; a single wait could end between
  // the two.
  g.h().Frames(2);
  ASSERT_TRUE(g.h().WaitForNetwork());
  g.h().Frames(2);
  ASSERT_TRUE(g.h().WaitForNetwork());

  EXPECT_EQ(g.Lines("popup").back(), c.popup);
  auto spends = g.Requests("update_coin.php", "consume_coin");
  // Fatal, unlike the checks around it: spends[0] below may only be read when the count is right.
  ASSERT_EQ(spends.size(), c.spends);
  if (c.spends) {
    EXPECT_NE(spends[0].body.find("&coin=12"), std::string::npos);
  }
  auto changes = g.Requests("getuser.php", "changeName");
  ASSERT_EQ(changes.size(), c.changes);
  if (c.changes) {
    // The name travels as percent-encoded UTF-8, three bytes for each of its two syllables. The
    // expected text is fixed, so a row that reaches the server must type 레나.
    EXPECT_EQ(changes[0].body,
              "mode=changeName&uid=" + g.uid() + "&service=velmora&last_name=%EB%A0%88%EB%82%98");
  }
  EXPECT_EQ(Coins(), c.coinsAfter);
  // The game's copy of the name and the server's must agree in each row, also after a refusal,
  // where both stay at the old one.
  EXPECT_EQ(game::ServerTool::userName, c.nameAfter);
  EXPECT_EQ(g.server().store().GetPlayer(g.uid())->lastName, c.nameAfter);
  // The popup's title decides what else must have happened: a shortage marks the shop to open on
  // its coin tab and leaves the popup typed LackCoin. Of the rows, Only11 alone takes this branch.
  const bool shortage = c.popup.starts_with("코인부족");
  EXPECT_EQ(game::ShopManager::OpensOnCoinTab(), shortage);
  EXPECT_EQ(game::PopupManager::ins->type, shortage ? "LackCoin" : "");
  EXPECT_TRUE(g.h().Click(kPanel + "frame/ChangeName"));  // usable again
}

// The rows sit on both sides of the price: 11 coins send no spend and stay 11, 12 coins go through
// and leave 0. Refused also ends at 0 but with the old name, as the spend comes before the change.
INSTANTIATE_TEST_SUITE_P(
    Cases, NameChange,
    ::testing::Values(NameCase{"EmptyField", 30, "", "", "이름변경 | 변경할 이름을 작성해주세요.",
                               0, 0, 30, "아가씨"},
                      NameCase{"Only11", 11, "레나", "",
                               "코인부족 | 코인이 부족합니다. 코인을 충전해주세요.", 0, 0, 11,
                               "아가씨"},
                      NameCase{"Exactly12", 12, "레나", "", "변경 완료 | 이름이 변경되었습니다.", 1,
                               1, 0, "레나"},
                      // The coins are spent: the purchase message offers the retry of the
                      // change alone (the purchase table covers the retry itself).
                      NameCase{"Refused", 12, "레나", "fail",
                               "구매 기록 실패 | 코인은 사용되었지만 구매가 아직 기록되지 "
                               "않았습니다.\n다시 시도하면 코인을 다시 쓰지 않고 기록합니다.",
                               1, 1, 0, "아가씨"}),
    [](const auto& info) { return info.param.name; });

TEST_F(Settings, AfterANameShortageTheKeepPopupLeadsToTheShopOnItsCoinTab) {
  SetCoins(11);
  Open();
  g.h().Find(kPanel + "frame/Username")->GetComponent<engine::InputField>()->SetText("레나");
  ASSERT_TRUE(g.h().Click(kPanel + "frame/ChangeName"));
  ASSERT_TRUE(g.h().Click(kPanel + "username_popup/ok"));
  g.h().Frames(2);
  ASSERT_TRUE(g.h().WaitForNetwork());
  // The ok here belongs to the shortage message, not to the panel's own price question, and
  // pressing it is what loads the Shop scene.
  ASSERT_TRUE(g.h().Click("KeepGoingObject/PopUp/popup/ok"));
  ASSERT_TRUE(g.RunUntilScene("Shop"));
  g.h().Frames(2);
  // Cuts the trailing slash so that the path names the panel itself and not a child of it.
  EXPECT_FALSE(g.h().IsShown(kPanel.substr(0, kPanel.size() - 1)));  // not over the shop
  EXPECT_TRUE(g.h().IsShown("Shop/coin"));
  EXPECT_FALSE(g.h().IsShown("Shop/shop"));
}

// ---- volumes and speed ----

TEST_F(Settings, VolumesMoveAtOnceAndAreStoredWithTheSpeedOnSave) {
  Open();
  EXPECT_EQ(ColorOf(kPanel + "frame/normalBtn"), engine::Color::White());  // nothing stored
  // 0.5 has an exact binary form, so the plain equality checks on it, here and after it has been
  // stored, need no tolerance.
  g.h().Find(kPanel + "frame/backvolslider")->GetComponent<engine::Slider>()->SetValue(0.5f);
  EXPECT_EQ(game::SoundManager::ins->bgmPlayer.volume, 0.5f);
  EXPECT_FALSE(g.app().prefs().HasKey("backvol"));  // only a save stores it
  ASSERT_TRUE(g.h().Click(kPanel + "frame/fastBtn"));
  EXPECT_EQ(game::ScriptSpeed(), game::TextSpeed::Normal);  // a choice counts once saved
  ASSERT_TRUE(g.h().Click(kPanel + "frame/SaveBtn"));

  EXPECT_EQ(g.app().prefs().GetFloat("backvol"), 0.5f);
  // The effect slider was never touched, yet its value is written too: one save stores both
  // volumes and the speed.
  EXPECT_EQ(g.app().prefs().GetFloat("effectvol"), 1.0f);
  EXPECT_EQ(g.app().prefs().GetString("scriptspeed"), "fast");
  EXPECT_EQ(game::ScriptSpeed(), game::TextSpeed::Fast);
  // Comparing the whole list also proves that moving the slider and tapping the speed button
  // logged no setting before the save.
  EXPECT_EQ(g.Lines("setting"),
            (std::vector<std::string>{"backvol 0.50", "effectvol 1.00", "scriptspeed fast"}));
  // The next launch: the stored values.
  Launch();
  // Checked before the panel is opened, so the volume has to be applied by the launch and not by
  // the panel reading its sliders.
  EXPECT_EQ(game::SoundManager::ins->bgmPlayer.volume, 0.5f);
  Open();
  EXPECT_EQ(g.h().Find(kPanel + "frame/backvolslider")->GetComponent<engine::Slider>()->value(),
            0.5f);
  EXPECT_EQ(ColorOf(kPanel + "frame/fastBtn"), engine::Color::White());
  EXPECT_NE(ColorOf(kPanel + "frame/normalBtn"), engine::Color::White());
}

// With no stored speed the panel lights the normal button; an unknown word must not fall back to
// that. The preference is written after the launch but before Open, which is when the panel has to
// look at it.
TEST_F(Settings, AStoredSpeedOfNoKnownKindLightsNoButton) {
  g.app().prefs().SetString("scriptspeed", "turbo");
  Open();
  for (const char* b : {"slowBtn", "normalBtn", "fastBtn"})
    EXPECT_NE(ColorOf(kPanel + "frame/" + b), engine::Color::White()) << b;
}

// ---- the language ----

struct LangCase {
  std::string name;
  std::string system;  // the desktop's LANGUAGE
};

class LanguageList : public Settings, public ::testing::WithParamInterface<LangCase> {
 protected:
  void SetUp() override {
    // The variable must be in place before the base SetUp, which launches the game. The last
    // argument 1 replaces a value the environment already has.
    setenv("LANGUAGE", GetParam().system.c_str(), 1);
    Settings::SetUp();
  }
  // The environment belongs to the whole process, so a variable left behind would reach the tests
  // that run later.
  void TearDown() override { unsetenv("LANGUAGE"); }
};

// Whatever the system's language, opening the list chooses nothing: the language in force is
// marked the way the speed buttons mark theirs, and only a tap changes and stores it.
TEST_P(LanguageList, OpeningChangesNothingUntilATapAndTheChoiceHoldsAfterARestart) {
  // Both rows start in Korean, the de_DE system included, so the system language does not decide
  // this.
  EXPECT_EQ(game::GameManager::ins->Lang, "ko");
  Open();
  ASSERT_TRUE(g.h().Click(kPanel + "frame/LangBtn"));
  g.h().Frames(2);
  ASSERT_TRUE(g.h().WaitForNetwork());
  g.h().Frames(2);
  EXPECT_EQ(g.Lines("language"), (std::vector<std::string>{"ko", "en"}));
  // An unwanted choice would show in one of three places, each checked here: the stored
  // preference, the language in force and the setting log.
  EXPECT_FALSE(g.app().prefs().HasKey("lang"));
  EXPECT_EQ(game::GameManager::ins->Lang, "ko");
  EXPECT_TRUE(g.Lines("setting").empty());
  EXPECT_EQ(ColorOf(kPanel + "langPanel/langGenPos/ko"), engine::Color::White());
  EXPECT_NE(ColorOf(kPanel + "langPanel/langGenPos/en"), engine::Color::White());
  EXPECT_TRUE(
      g.h().Find(kPanel + "langPanel/langGenPos/ko")->GetComponent<engine::Image>()->sprite);

  // The player picks English; from the next launch on the game starts in it.
  ASSERT_TRUE(g.h().Click(kPanel + "langPanel/langGenPos/en"));
  EXPECT_EQ(g.app().prefs().GetString("lang"), "en");
  EXPECT_EQ(g.Lines("setting").back(), "lang en");
  EXPECT_EQ(ColorOf(kPanel + "langPanel/langGenPos/en"), engine::Color::White());
  EXPECT_NE(ColorOf(kPanel + "langPanel/langGenPos/ko"), engine::Color::White());
  // Lang is not compared right after the tap, only the stored value is; the new launch is what
  // must bring it into force.
  Launch();
  EXPECT_EQ(game::GameManager::ins->Lang, "en");
}

INSTANTIATE_TEST_SUITE_P(Systems, LanguageList,
                         ::testing::Values(LangCase{"Korean", "ko_KR"}, LangCase{"Other", "de_DE"}),
                         [](const auto& info) { return info.param.name; });

// Hands the language over as a start option, with nothing in the preferences.
class GivenLanguage : public Settings {
 protected:
  GivenLanguage() : Settings("en") {}
};

TEST_F(GivenLanguage, StartsTheGameInItWithoutStoringIt) {
  EXPECT_EQ(game::GameManager::ins->Lang, "en");
  EXPECT_FALSE(g.app().prefs().HasKey("lang"));
  // The story requests speak the global form from the start.
  g.server().journal().Clear();
  game::GameManager::ins->mainMenu->ShowPrologue();
  ASSERT_TRUE(g.RunUntilScene("Story"));
  g.h().Frames(2);
  ASSERT_TRUE(g.h().WaitForNetwork());
  // The journal was cleared just before the prologue, so the first entry found is the story's
  // first script request. Its language is part of the request target, not of the body.
  auto scripts = g.Requests("get_script.php");
  ASSERT_FALSE(scripts.empty());
  EXPECT_NE(scripts[0].target.find("lang=en"), std::string::npos) << scripts[0].target;
}

// ---- the same panel in the story's menu ----

TEST_F(Settings, TheInStoryMenuHasTheSamePanel) {
  game::GameManager::ins->mainMenu->ShowPrologue();
  ASSERT_TRUE(g.RunUntilScene("Story"));
  Settle();
  // The panel is activated directly, without going through the story's menu, so this covers the
  // panel's behaviour and not the way to it.
  g.h().Find("MenuCanvas/SettingUI")->SetActive(true);
  g.h().Frames(1);
  EXPECT_EQ(g.h().TextOf("MenuCanvas/SettingUI/frame/uid"), g.uid());
  ASSERT_TRUE(g.h().Click("MenuCanvas/SettingUI/frame/slowBtn"));
  ASSERT_TRUE(g.h().Click("MenuCanvas/SettingUI/frame/SaveBtn"));
  EXPECT_EQ(game::ScriptSpeed(), game::TextSpeed::Slow);
  ASSERT_TRUE(g.h().Click("MenuCanvas/SettingUI/BackBtn"));
  EXPECT_FALSE(g.h().IsShown("MenuCanvas/SettingUI"));
}

}  // namespace
