// The screens in both languages: a player who chose a language on the settings panel meets its
// words on every screen, popup and panel (the lobby and its popups, the load panel, the
// settings, the shop and its offer list, the gallery, the wardrobe, the story's menu and save
// panel); in English no Korean is left but what the server sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "game/common/GameManager.h"
#include "game/common/LocalText.h"
#include "game/common/MainMenu.h"
#include "game/common/UiText.h"
#include "game/story/StoryManager.h"
#include "tests/game/wardrobe/WardrobeFixture.h"

namespace {

const std::string kSettings = "KeepGoingObject/PopUp/Setting/";

bool HasHangul(const std::string& text) {
  for (size_t i = 0; i + 2 < text.size(); ++i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    const auto b1 = static_cast<unsigned char>(text[i + 1]);
    // U+AC00..U+D7A3 (syllables) and U+3131..U+318E (letters) in UTF-8.
    if ((b0 >= 0xEA && b0 <= 0xED) || (b0 == 0xE3 && (b1 == 0x84 || b1 == 0x85 || b1 == 0x86)))
      return true;
  }
  return false;
}

// Widgets whose words are the server's (its lists, the story, saved data) or a language's own
// name: they stay as they are in every language.
bool ServersOwn(const std::string& path) {
  for (const char* part :
       {"langGenPos/ko", "EpisodeList", "/Cells/", "ItemContents/Grid", "ScriptText", "NameText",
        "placeText", "LoadUI/List", "SavePanel/", "OfferwallView/frame/Offers/"})
    if (path.find(part) != std::string::npos) return true;
  return false;
}

class InterfaceScreens : public wardrobetest::WardrobeFixture,
                         public ::testing::WithParamInterface<std::string> {
 protected:
  // Every text on screen: a table's words in the language in force, and in English no Korean
  // but the server's.
  void ExpectLanguage(const std::string& where) {
    const std::string& lang = GetParam();
    int checked = 0;
    for (engine::Object* root : app().Roots()) {
      for (engine::Text* text : root->GetComponentsInChildren<engine::Text>()) {
        const std::string path = text->object().Path();
        if (text->text.empty()) continue;
        ++checked;
        auto* local = text->object().GetComponent<game::LocalText>();
        if (local && local->Shows()) {
          EXPECT_EQ(text->text, game::TrIn(lang, local->words().key, local->words().args))
              << where << ": " << path;
        }
        if (lang != "ko" && !ServersOwn(path)) {
          EXPECT_FALSE(HasHangul(text->text)) << where << ": " << path << " shows " << text->text;
        }
      }
    }
    EXPECT_GT(checked, 0) << where;
  }
  void Choose(const std::string& lang) {
    ASSERT_TRUE(h().Click("Main/Buttons/Setting"));
    ASSERT_TRUE(h().Click(kSettings + "frame/LangBtn"));
    Settle();
    ASSERT_TRUE(h().Click(kSettings + "langPanel/langGenPos/" + lang));
    h().Frames(1);
    ExpectLanguage("the language list");
    ASSERT_TRUE(h().Click(kSettings + "langPanel/close"));
    ExpectLanguage("the settings panel");
    ASSERT_TRUE(h().Click(kSettings + "frame/CopyText"));
    ExpectLanguage("the keep popup");
    ASSERT_TRUE(h().Click("KeepGoingObject/PopUp/popup/ok"));
    ASSERT_TRUE(h().Click(kSettings + "frame/CloseBtn"));
  }
  void Step(const std::string& path, const std::string& where) {
    ASSERT_TRUE(h().Click(path)) << where << ": " << path;
    Settle();
    ExpectLanguage(where);
  }
  void ToScene(const std::string& entry, const std::string& scene) {
    ASSERT_TRUE(h().Click("MenuBar/Bar/" + entry));
    ASSERT_TRUE(g->RunUntilScene(scene, 10));
    Settle();
    ExpectLanguage("scene " + scene);
  }
};

TEST_P(InterfaceScreens, EveryScreenSpeaksTheLanguageChosen) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  h().Frames(3);
  Settle();
  for (const char* cover : {"MainPopups/NewsBox/Close", "MainPopups/QuenwickAppBox/Close"})
    h().Click(cover);
  ASSERT_NO_FATAL_FAILURE(Choose(GetParam()));
  EXPECT_EQ(game::GameManager::ins->Lang, GetParam());
  ExpectLanguage("the main screen");

  Step("Main/Buttons/Quit", "the quit question");
  ASSERT_TRUE(h().Click("MainPopups/popup2/No"));
  Step("Main/Buttons/Load", "the load panel");
  Step("MainPopups/LoadUI/List/Content/slot0", "an empty slot");
  h().Click("MainPopups/popup/ok");
  ASSERT_TRUE(h().Click("MainPopups/LoadUI/Back"));
  Step("Main/Buttons/News", "the news");
  ASSERT_TRUE(h().Click("MainPopups/NewsBox/Close"));

  ToScene("Shop", "Shop");
  Step("Shop/shop/slotRow/SlotItem", "the slot question");
  ASSERT_TRUE(h().Click("Shop/popup2/cancel"));
  Step("Shop/CoinTab", "the coin tab");
  Step("Shop/FreeTab", "the free coins");
  Step("Shop/free/freeCharge", "the offer list");
  ASSERT_TRUE(h().Click("OfferwallView/frame/close"));

  ToScene("Gallery", "Gallery");
  ASSERT_NO_FATAL_FAILURE(OpenWardrobe());
  ExpectLanguage("the wardrobe");
  ASSERT_TRUE(ClickPrice("A_2_p"));
  Settle();
  ExpectLanguage("the purchase question");
  ASSERT_TRUE(h().Click("MyVellUI/popup2/NO"));

  ToScene("Main", "Main");
  // The route's first episode, as the selection panel starts it.
  game::StoryManager::SetLaunch("main", "1", "1");
  app().scenes().Load("Story");
  ASSERT_TRUE(g->RunUntilScene("Story", 10));
  Settle();
  ExpectLanguage("the story");
  Step("frontCanvas/MenuBtn", "the story's menu");
  Step("MenuCanvas/Menulist/Save", "the save panel");
  ASSERT_TRUE(h().Click("MenuCanvas/SavePanel/BackBtn"));
  Step("frontCanvas/MenuBtn", "the story's menu again");
  Step("MenuCanvas/Menulist/Home", "the leaving question");
}

INSTANTIATE_TEST_SUITE_P(Languages, InterfaceScreens, ::testing::Values("ko", "en"),
                         [](const auto& info) { return info.param; });

}  // namespace
