// The interface's words by language: both tables hold the same keys, and a change of language
// on the settings panel redraws every text at once, hidden panels too, without a restart.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/Prefs.h"
#include "game/common/GameManager.h"
#include "game/common/UiText.h"
#include "rules/GameRules.h"
#include "tests/harness/GameHarness.h"

namespace {

using game::UiWords;

// The "{0}", "{1}", ... marks of an entry, which both languages must fill alike.
std::multiset<char> Marks(std::string_view text) {
  std::multiset<char> marks;
  for (size_t i = 0; i + 2 < text.size(); ++i)
    if (text[i] == '{' && text[i + 2] == '}' && std::isdigit(text[i + 1]))
      marks.insert(text[i + 1]);
  return marks;
}

std::map<std::string_view, std::string_view> Table(std::span<const UiWords> entries) {
  std::map<std::string_view, std::string_view> table;
  for (const UiWords& e : entries) {
    EXPECT_TRUE(table.emplace(e.key, e.text).second) << "twice: " << e.key;
    EXPECT_FALSE(e.text.empty()) << e.key;
  }
  return table;
}

TEST(InterfaceText, BothLanguagesHaveEveryKeyWithTheSameMarks) {
  auto korean = Table(game::KoreanTexts());
  auto english = Table(game::EnglishTexts());
  for (const auto& [key, text] : korean) {
    ASSERT_TRUE(english.contains(key)) << "no English for " << key;
    EXPECT_EQ(Marks(text), Marks(english[key])) << key;
  }
  for (const auto& [key, text] : english)
    EXPECT_TRUE(korean.contains(key)) << "no Korean for " << key;
}

TEST(InterfaceText, EveryLanguageButKoreanReadsTheEnglishTable) {
  EXPECT_EQ(game::TrIn("ko", "settings.title"), "설정");
  EXPECT_EQ(game::TrIn("en", "settings.title"), "Settings");
  EXPECT_EQ(game::TrIn("ja", "settings.title"), "Settings");
  EXPECT_EQ(game::TrIn("en", "no.such.key"), "no.such.key");
}

// Every mark a table writes is filled: a misspelt rule mark would reach the player as "{...}".
TEST(InterfaceText, EveryMarkOfTheTablesIsFilled) {
  const std::vector<std::string> args = {"a", "b", "c", "d"};
  for (const char* lang : {"ko", "en"}) {
    for (const UiWords& e :
         lang == std::string("ko") ? game::KoreanTexts() : game::EnglishTexts()) {
      const std::string shown = game::TrIn(lang, e.key, args);
      const size_t open = shown.find('{');
      EXPECT_TRUE(open == std::string::npos || shown.find('}', open) == std::string::npos)
          << lang << " " << e.key << ": " << shown;
    }
  }
}

TEST(InterfaceText, PricesAndLimitsAreTheRulesOwn) {
  const std::string price = std::to_string(rules::kSlotPrice);
  const std::string limit = std::to_string(rules::kSlotLimit);
  EXPECT_EQ(game::TrIn("en", "shop.slot.price"), price + " coins · up to " + limit + " slots");
  EXPECT_EQ(game::TrIn("ko", "shop.slot.price"), price + " 코인 · 최대 " + limit + "칸");
  EXPECT_EQ(game::TrIn("ko", "story.openForCoins"),
            "스토리 진행\n" + std::to_string(rules::kEpisodePrice) + "coin");
}

const std::string kPanel = "KeepGoingObject/PopUp/Setting/";

class LanguageSwitch : public ::testing::Test {
 protected:
  LanguageSwitch() : g(Quick()) {}
  static harness::GameHarness::Options Quick() {
    harness::GameHarness::Options options;
    options.introSeconds = 0.1;
    return options;
  }
  void SetUp() override {
    g.AddSignedInPlayer("아가씨");
    g.Launch();
    g.h().Click("Init/SocialLogin/SignInBtn");
    ASSERT_TRUE(g.RunUntilScene("Main", 30));
    for (int i = 0; i < 5; ++i) {
      g.h().WaitForNetwork();
      g.h().Step();
    }
  }
  void OpenList() {
    ASSERT_TRUE(g.h().Click("Main/Buttons/Setting"));
    ASSERT_TRUE(g.h().Click(kPanel + "frame/LangBtn"));
    ASSERT_TRUE(g.h().WaitForNetwork());
    g.h().Frames(2);
  }
  void Choose(const std::string& code) {
    ASSERT_TRUE(g.h().Click(kPanel + "langPanel/langGenPos/" + code));
    g.h().Frames(1);
  }
  harness::GameHarness g;
};

// What is shown (the settings panel, the menu bar), what is hidden (the quit question, the name
// change's confirmation) and a button only a later screen shows: each in the words of the
// language in force, from the frame after the tap.
TEST_F(LanguageSwitch, ATapRedrawsEveryTextAtOnceAndBack) {
  ASSERT_NO_FATAL_FAILURE(OpenList());
  struct Seen {
    std::string path, ko, en;
  };
  const Seen seen[] = {
      {kPanel + "frame/heading", "설정", "Settings"},
      {kPanel + "frame/SaveBtn/Text", "저장", "Save"},
      {kPanel + "frame/normalBtn/Text", "보통", "Normal"},
      {kPanel + "langPanel/heading", "언어 선택", "Language"},
      {kPanel + "username_popup/content", "12코인을 사용하여 이름을 변경하시겠습니까?",
       "Change your name for 12 coins?"},
      {"MenuBar/Bar/Shop/Text", "상점", "Shop"},
      {"KeepGoingObject/PopUp/GameEnd/title", "앱 종료", "Quit"},
      {"KeepGoingObject/PopUp/CoinState/CoinShopBtn/Text", "충전", "Top up"},
  };
  for (const Seen& s : seen) EXPECT_EQ(g.h().TextOf(s.path), s.ko) << s.path;

  Choose("en");
  EXPECT_EQ(game::GameManager::ins->Lang, "en");
  for (const Seen& s : seen) EXPECT_EQ(g.h().TextOf(s.path), s.en) << s.path;

  Choose("ko");
  for (const Seen& s : seen) EXPECT_EQ(g.h().TextOf(s.path), s.ko) << s.path;
}

// A launch in English speaks it from the start-up screen on: what was built before the app
// state woke (the start-up screen, the popup layer) takes its words too.
TEST(InterfaceText, ALaunchInEnglishSpeaksItFromTheStartUpScreenOn) {
  harness::GameHarness::Options options;
  options.introSeconds = 0.1;
  options.lang = "en";
  harness::GameHarness g(options);
  g.AddSignedInPlayer("Lena");
  g.Launch();
  EXPECT_EQ(g.h().TextOf("Init/SocialLogin/SignInBtn"), "Sign in with Google");
  EXPECT_EQ(g.h().TextOf("Init/NetworkPopUp/title"), "Network");
  EXPECT_EQ(g.h().TextOf("KeepGoingObject/PopUp/GameEnd/title"), "Quit");
  ASSERT_TRUE(g.h().Click("Init/SocialLogin/SignInBtn"));
  ASSERT_TRUE(g.RunUntilScene("Main", 30));
  for (const std::string& line : g.Lines("loading"))
    EXPECT_EQ(line.find_first_of("\xEA\xEB\xEC\xED"), std::string::npos) << line;
  EXPECT_EQ(g.Lines("loading").front(), "Loading the settings..");
}

// Each language is named in its own script whatever the language in force: by the server's
// picture once it is in, by the button's label where the picture does not come.
TEST_F(LanguageSwitch, TheLanguagesAreNamedInTheirOwnScriptWithOrWithoutThePicture) {
  g.server().SetOverride("/starwick/admin/velmora/lang/en.png", std::nullopt, 404, "");
  ASSERT_NO_FATAL_FAILURE(OpenList());
  const std::string list = kPanel + "langPanel/langGenPos/";
  EXPECT_FALSE(g.h().IsShown(list + "ko/Text"));
  EXPECT_TRUE(g.h().IsShown(list + "en/Text"));
  EXPECT_EQ(g.h().TextOf(list + "en/Text"), "English");
  Choose("en");
  ASSERT_TRUE(g.h().Click(kPanel + "langPanel/close"));
  ASSERT_NO_FATAL_FAILURE(OpenList());
  EXPECT_EQ(g.h().TextOf(list + "ko/Text"), "한국어");
  EXPECT_EQ(g.h().TextOf(list + "en/Text"), "English");
  EXPECT_TRUE(g.h().IsShown(list + "en/Text"));
}

}  // namespace
