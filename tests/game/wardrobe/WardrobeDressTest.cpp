// Dressing in the wardrobe: try-on and wear with their preference keys and the puppet's
// parameters, backgrounds, the view mode, the side story, leaving, and the worn outfit on the
// character in the next story.
#include "engine/core/App.h"
#include "engine/puppet/view/LivePuppet.h"
#include "engine/ui/Graphic.h"
#include "game/story/GetScript.h"
#include "game/story/StoryManager.h"
#include "tests/game/wardrobe/WardrobeFixture.h"

namespace wardrobetest {
namespace {

using WardrobeDress = WardrobeFixture;

// Walks one player through trying on, wearing and taking off, checking after each step that
// preferences and puppet parameters changed together. Own comes after Boot, which adds the player
// to the server, and before OpenWardrobe, so the first list already counts both items as owned.
// The two purchases take 10 + 6 of the player's 30 coins.
TEST_F(WardrobeDress, TryOnShowsAnItemAndWearKeepsIt) {
  Boot();
  Own(1, "clothes", "A_2_p", 10);
  Own(1, "accessory", "A_2_h", 6);
  OpenWardrobe();
  struct Step {
    const char* what;
    std::function<bool()> act;
    const char* clothes;      // "clothes_1"
    const char* clothesTest;  // "clothesTest_1" ("-": absent)
    const char* hair;         // "hair_1"
    const char* hairTest;     // "hairTest_1"
    std::vector<std::pair<const char*, float>> params;
  };
  // The steps form one sequence, each starting from the state the previous one left. Trying on
  // writes only the test key: with A_2_p worn, touching A_3_p leaves clothes_1 at A_2_p and puts
  // A_3_p in clothesTest_1. Wearing removes the test key. The model's own outfit is stored as an
  // empty string, and its parameter runs the other way round: A_1_p is 1 while another outfit
  // replaces it and 0 while it shows.
  const Step steps[] = {
      {"try on an outfit not owned",
       [&] { return ClickCell("A_4_p"); },
       "",
       "A_4_p",
       "",
       "-",
       {{"A_4_p", 1}, {"A_1_p", 1}, {"A_2_p", 0}}},
      {"wear an owned outfit",
       [&] { return ClickCell("A_2_p"); },
       "A_2_p",
       "-",
       "",
       "-",
       {{"A_2_p", 1}, {"A_1_p", 1}, {"A_4_p", 0}}},
      {"try on while one is worn",
       [&] { return ClickCell("A_3_p"); },
       "A_2_p",
       "A_3_p",
       "",
       "-",
       {{"A_3_p", 1}, {"A_2_p", 0}}},
      {"wear the model's own outfit",
       [&] { return ClickCell("A_1_p"); },
       "",
       "-",
       "",
       "-",
       {{"A_1_p", 0}, {"A_2_p", 0}, {"A_3_p", 0}}},
      {"wear a hair item",
       [&] { return ClickTab("accessory") && ClickCell("A_2_h"); },
       "",
       "-",
       "A_2_h",
       "-",
       {{"A_2_h", 1}}},
      {"try another hair item over it",
       [&] { return ClickCell("A_3_h"); },
       "",
       "-",
       "A_2_h",
       "A_3_h",
       {{"A_3_h", 1}, {"A_2_h", 0}}},
      {"take everything off",
       [&] { return Press("Tools/TakeOffBtn"); },
       "",
       "-",
       "",
       "-",
       {{"A_2_h", 0}, {"A_3_h", 0}, {"A_1_p", 0}}},
  };
  // Tells a missing key, given as "-", from one that holds an empty string, so a try-on that was
  // blanked but not deleted fails the comparison.
  auto key = [&](const std::string& k) { return HasPref(k) ? Pref(k) : std::string("-"); };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    ASSERT_TRUE(s.act());
    h().Frames(2);
    EXPECT_EQ(Pref("clothes_1"), s.clothes);
    EXPECT_EQ(key("clothesTest_1"), s.clothesTest);
    EXPECT_EQ(Pref("hair_1"), s.hair);
    EXPECT_EQ(key("hairTest_1"), s.hairTest);
    // Param answers -1 when the puppet or the parameter is missing, so an expected 0 cannot pass
    // just because nothing was found.
    for (const auto& [id, value] : s.params) EXPECT_EQ(Param(Puppet("A"), id), value) << id;
  }
  // Ownership decides which transcript a touch lands in: items not owned write "try", owned ones
  // write "wear". The own outfit is logged by its name even though its stored value is empty, and
  // taking everything off is logged as "nothing".
  EXPECT_EQ(g->Lines("try"), (std::vector<std::string>{"1 A_4_p", "1 A_3_p", "1 A_3_h"}));
  EXPECT_EQ(g->Lines("wear"),
            (std::vector<std::string>{"1 A_2_p", "1 A_1_p", "1 A_2_h", "1 nothing"}));
}

// Outfit 1 is the model's own: "trying it on" wears it at once, and leaving does not undo it.
TEST_F(WardrobeDress, TryingOnTheOwnOutfitIsAWear) {
  Boot();
  // A list where the own outfit is not the free first entry, so it shows as a try-on.
  g->server().SetOverride("get_myvell.php", "get_info", 200,
                          R"({"data":[{"item":"A_2_p","price":"0","isStory":"false"},)"
                          R"({"item":"A_1_p","price":"5","isStory":"false"}]})");
  // The override has to be in place before the first list loads. As the first entry A_2_p counts
  // as owned with nothing bought, while A_1_p at price 5 does not.
  OpenWardrobe();
  ASSERT_TRUE(ClickCell("A_2_p"));  // the free first entry: worn
  EXPECT_EQ(Pref("clothes_1"), "A_2_p");
  ASSERT_TRUE(ClickCell("A_1_p"));  // not owned: a try-on, which for outfit 1 is a wear
  h().Frames(2);
  EXPECT_EQ(Pref("clothes_1"), "");
  EXPECT_FALSE(HasPref("clothesTest_1"));
  // Both parameters rest at 0 when the own outfit shows; A_1_p at 1 would mean that another outfit
  // still takes its place.
  EXPECT_EQ(Param(Puppet("A"), "A_2_p"), 0);
  EXPECT_EQ(Param(Puppet("A"), "A_1_p"), 0);
  EXPECT_EQ(g->Lines("wear"), (std::vector<std::string>{"1 A_2_p", "1 A_1_p"}));
  app().QueueInput({engine::InputEvent::Kind::BackPress});
  h().Step();
  EXPECT_EQ(app().scenes().Current(), "Main");
  EXPECT_EQ(Pref("clothes_1"), "");
  // The empty value is how wearing the own outfit is stored, so leaving must keep the key rather
  // than delete it.
  EXPECT_TRUE(HasPref("clothes_1"));
}

TEST_F(WardrobeDress, WornMarkerFollowsTheWornItem) {
  Boot();
  Own(1, "clothes", "A_2_p", 10);
  OpenWardrobe();
  ASSERT_TRUE(ClickCell("A_2_p"));
  EXPECT_TRUE(h().IsShown(Cell("A_2_p") + "/Wearing"));
  ASSERT_TRUE(ClickCell("A_1_p"));
  EXPECT_FALSE(h().IsShown(Cell("A_2_p") + "/Wearing"));
  EXPECT_TRUE(h().IsShown(Cell("A_1_p") + "/Wearing"));
  // A list built later marks what is worn.
  ASSERT_TRUE(ClickCell("A_2_p"));
  // Discards the lines of the list loaded on opening, so the next call returns only what the tab
  // touch loads.
  NewItemLines();
  ASSERT_TRUE(ClickTab("clothes"));
  EXPECT_EQ(NewItemLines(), (std::vector<std::string>{"1 | A_1_p | owned", "2 | A_2_p | worn",
                                                      "3 | A_3_p | 15", "4 | A_4_p | 20"}));
}

// Each card names its item and shows its state: worn (the model's own outfit while nothing
// else is worn), owned, tried on, or locked with its price; the chips follow every wear,
// try-on and take-off.
TEST_F(WardrobeDress, CardsNameTheirItemAndFollowWhatIsWornAndTriedOn) {
  Boot();
  Own(1, "clothes", "A_2_p", 10);
  OpenWardrobe();
  EXPECT_EQ(h().TextOf(Cell("A_2_p") + "/Name"), "회색 후드 재킷");
  EXPECT_EQ(g->Lines("item-name"), (std::vector<std::string>{"1 | 연미복", "2 | 회색 후드 재킷",
                                                             "3 | 행사용 정장", "4 | 니트 조끼"}));
  auto states = [&] {
    std::vector<std::string> seen;
    for (const char* item : {"A_1_p", "A_2_p", "A_3_p", "A_4_p"}) {
      std::string state;
      for (const char* part : {"Wearing", "Owned", "Lock", "Trying"})
        if (h().IsShown(Cell(item) + "/" + part))
          state += std::string(state.empty() ? "" : "+") + part;
      seen.push_back(state);
    }
    return seen;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(states(), (V{"Wearing", "Owned", "Lock", "Lock"}));
  ASSERT_TRUE(ClickCell("A_2_p"));
  EXPECT_EQ(states(), (V{"Owned", "Wearing", "Lock", "Lock"}));
  ASSERT_TRUE(ClickCell("A_3_p"));
  EXPECT_EQ(states(), (V{"Owned", "Wearing", "Lock+Trying", "Lock"}));
  // The item on the model shows its picture whole; one neither owned nor tried stays dimmed.
  auto alpha = [&](const char* item) {
    return h().Find(Cell(item) + "/Image")->GetComponent<engine::Image>()->color.a;
  };
  EXPECT_EQ(alpha("A_3_p"), 1);
  EXPECT_LT(alpha("A_4_p"), 0.5f);
  ASSERT_TRUE(Press("Tools/TakeOffBtn"));
  EXPECT_EQ(states(), (V{"Wearing", "Owned", "Lock", "Lock"}));
  // The purchase question names what it sells.
  ASSERT_TRUE(ClickPrice("A_4_p"));
  EXPECT_EQ(h().TextOf("MyVellUI/popup2/name"), "니트 조끼");
  EXPECT_EQ(h().TextOf("MyVellUI/popup2/price"), "가격 20코인");
  EXPECT_EQ(g->Lines("buy-question"), (V{"A_4_p | 니트 조끼 | 20"}));
}

// Backgrounds are owned under character 0, yet the worn one is stored in background_1. Taking off
// a tried-on background goes back to what was there before it: b_0 while nothing is worn, b_2 once
// that one is worn.
TEST_F(WardrobeDress, BackgroundTriedOnShowsButIsNotKept) {
  Boot();
  Own(0, "background", "b_2", 8);
  OpenWardrobe();
  ASSERT_TRUE(ClickTab("background"));
  ASSERT_TRUE(ClickCell("b_1"));  // not owned: tried on
  Settle();
  EXPECT_EQ(g->Lines("background").back(), "b_1");
  EXPECT_FALSE(HasPref("background_1"));
  ASSERT_TRUE(Press("Tools/TakeOffBtn"));
  EXPECT_EQ(g->Lines("background").back(), "b_0");
  ASSERT_TRUE(ClickCell("b_2"));  // owned: worn
  Settle();
  EXPECT_EQ(Pref("background_1"), "b_2");
  EXPECT_TRUE(h().IsShown(Cell("b_2") + "/Wearing"));
  ASSERT_TRUE(ClickCell("b_3"));
  Settle();
  EXPECT_EQ(g->Lines("background").back(), "b_3");
  ASSERT_TRUE(Press("Tools/TakeOffBtn"));
  EXPECT_EQ(g->Lines("background").back(), "b_2");
  // Each picture came once from the asset server and is on disk now.
  EXPECT_EQ(Count("/starwick/admin/velmora/myvell/bg/b_1.png"), 1);
  // b_2 is shown twice, when worn and again after the last take-off, so a count of 1 proves that
  // the second showing needed no new request.
  EXPECT_EQ(Count("/starwick/admin/velmora/myvell/bg/b_2.png"), 1);
  // The file is kept on disk even though b_3 was only tried on; just the preference is withheld
  // from a try-on.
  EXPECT_TRUE(std::filesystem::exists(g->dataDir() / "BG" / "b_3.png"));
}

TEST_F(WardrobeDress, ViewModeHidesTheScreenUntilATouchUnlessSomethingIsTriedOn) {
  Boot();
  OpenWardrobe();
  ASSERT_TRUE(ClickCell("A_4_p"));
  ASSERT_TRUE(Press("Tools/ViewBtn"));
  EXPECT_TRUE(h().IsShown("MyVellUI/UIOffPopup"));
  EXPECT_TRUE(h().IsShown("MyVellUI/CharSel"));
  ASSERT_TRUE(Press("UIOffPopup/OK"));
  ASSERT_TRUE(ClickCell("A_1_p"));  // wearing drops the try-on
  int lists = Count("get_myvell.php", "get_info");
  ASSERT_TRUE(Press("Tools/ViewBtn"));
  EXPECT_FALSE(h().IsShown("MyVellUI/UIOffPopup"));
  EXPECT_FALSE(h().IsShown("MyVellUI/CharSel"));
  EXPECT_FALSE(h().IsShown("MyVellUI/ItemPanel"));
  EXPECT_FALSE(h().IsShown("MenuBar"));
  EXPECT_TRUE(h().IsShown("MyVellUI/ViewHint"));
  h().TapAt(360, 500);
  Settle();
  EXPECT_FALSE(h().IsShown("MyVellUI/ViewHint"));
  EXPECT_EQ(g->Lines("view-hint"), (std::vector<std::string>{"화면을 누르면 돌아갑니다"}));
  EXPECT_TRUE(h().IsShown("MyVellUI/CharSel"));
  EXPECT_TRUE(h().IsShown("MyVellUI/ItemPanel"));
  EXPECT_TRUE(h().IsShown("MenuBar"));
  EXPECT_EQ(Count("get_myvell.php", "get_info"), lists + 1) << "the list was not loaded again";
  EXPECT_EQ(g->Lines("view"), (std::vector<std::string>{"off", "on"}));
}

// Both characters hold a try-on, but leaving clears only the selected one's: B_4_p goes from
// clothesTest_2 while A_4_p stays in clothesTest_1.
TEST_F(WardrobeDress, BackKeyDropsTheSelectedCharactersTryOnsAndLeaves) {
  Boot();
  OpenWardrobe();
  ASSERT_TRUE(ClickCell("A_4_p"));
  ASSERT_TRUE(Press("CharSel/Char2"));
  ASSERT_TRUE(ClickCell("B_4_p"));
  EXPECT_EQ(Pref("clothesTest_2"), "B_4_p");
  // The frame of the press: the wardrobe has left (the main screen, once it starts, clears
  // every try-on of its own).
  app().QueueInput({engine::InputEvent::Kind::BackPress});
  h().Step();
  EXPECT_EQ(app().scenes().Current(), "Main");
  EXPECT_FALSE(HasPref("clothesTest_2"));
  EXPECT_EQ(Pref("clothesTest_1"), "A_4_p");
  // The release arrives when Main is already the current scene, and Main must not take it for a
  // back press of its own.
  app().QueueInput({engine::InputEvent::Kind::BackRelease});
  h().Frames(3);
  EXPECT_TRUE(g->Lines("popup").empty()) << "one back press also opened a popup";
}

TEST_F(WardrobeDress, SideStoryButtonFollowsTheItemThatCarriesIt) {
  Boot();
  Own(1, "clothes", "A_3_p", 15);
  OpenWardrobe();
  struct Step {
    const char* what;
    std::function<bool()> act;
    bool shown;
    const char* key;  // "sideStory_1"
  };
  // The button and the key follow different rules, so the order of the steps matters. Visibility
  // follows the latest touch: changing the tab or the character hides the button. The key changes
  // only when that character wears another outfit: it holds A_3_p through the tab change, empties
  // when A_1_p is worn, and is untouched by anything done for character 2.
  const Step steps[] = {
      {"wear the item that carries it", [&] { return ClickCell("A_3_p"); }, true, "A_3_p"},
      {"change the tab", [&] { return ClickTab("accessory"); }, false, "A_3_p"},
      {"wear it again", [&] { return ClickTab("clothes") && ClickCell("A_3_p"); }, true, "A_3_p"},
      {"wear another", [&] { return ClickCell("A_1_p"); }, false, ""},
      {"wear it again", [&] { return ClickCell("A_3_p"); }, true, "A_3_p"},
      {"change the character", [&] { return Press("CharSel/Char2"); }, false, "A_3_p"},
      {"try on another's item", [&] { return ClickCell("B_3_p"); }, true, "A_3_p"},
      {"try on one without", [&] { return ClickCell("B_4_p"); }, false, "A_3_p"},
      {"wear a background", [&] { return ClickTab("background") && ClickCell("b_0"); }, false,
       "A_3_p"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    ASSERT_TRUE(s.act());
    EXPECT_EQ(h().IsShown("MyVellUI/SideStoryBtn"), s.shown);
    EXPECT_EQ(Pref("sideStory_1"), s.key);
  }
  // B_3_p was only tried on, which shows the button but stores nothing for character 2.
  EXPECT_EQ(Pref("sideStory_2"), "");
}

TEST_F(WardrobeDress, SideStoryOfAnItemNotOwnedIsBoughtThenOpened) {
  Boot();
  OpenWardrobe();
  ASSERT_TRUE(ClickCell("A_3_p"));  // tried on: the button shows
  // A price asked about and turned down must not become what the side story buys.
  ASSERT_TRUE(ClickPrice("A_2_p"));
  EXPECT_EQ(h().TextOf("MyVellUI/popup2/price"), "가격 10코인");  // the question names its price
  ASSERT_TRUE(Press("popup2/NO"));
  ASSERT_TRUE(Press("SideStoryBtn"));
  ASSERT_TRUE(h().IsShown("MyVellUI/sideBuyPopup"));
  EXPECT_EQ(g->Lines("popup").back(),
            "사이드 스토리 | 아가씨\n 이 의상을 사면 사이드 스토리를 볼 수 있어요.\n 15코인에 "
            "구매하시겠습니까?");
  EXPECT_EQ(h().TextOf("MyVellUI/sideBuyPopup/name"), "행사용 정장");
  ASSERT_TRUE(Press("sideBuyPopup/OK"));
  ASSERT_TRUE(h().RunUntil([&] { return h().IsShown("MyVellUI/popup/OK"); }, 20));
  Settle();
  auto records = g->Requests("get_myvell.php", "set_myvell");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_NE(records[0].body.find("item=A_3_p&price=15"), std::string::npos) << records[0].body;
  EXPECT_EQ(Balance(), 15);
  ASSERT_TRUE(Press("popup/OK"));
  ASSERT_TRUE(Press("SideStoryBtn"));
  ASSERT_TRUE(g->RunUntilScene("Story", 5));
  EXPECT_EQ(game::StoryManager::story(), "side");
  EXPECT_EQ(game::StoryManager::ch(), "1");
  EXPECT_EQ(game::StoryManager::ep(), "3");
  EXPECT_EQ(game::StoryManager::assetUrl(), "s-1-3");
  EXPECT_EQ(game::GetScript::curLine(), 0);
}

TEST_F(WardrobeDress, TesterOpensASideStoryWithoutBuying) {
  Boot(/*tester=*/true);
  OpenWardrobe();
  ASSERT_TRUE(ClickCell("A_3_p"));  // every item counts as owned for a tester: worn
  ASSERT_TRUE(Press("SideStoryBtn"));
  ASSERT_TRUE(g->RunUntilScene("Story", 5));
  EXPECT_EQ(game::StoryManager::assetUrl(), "s-1-3");
  EXPECT_EQ(Count("update_coin.php", "consume_coin"), 0);
  EXPECT_EQ(Count("get_myvell.php", "get_info_test"), Count("get_myvell.php", "get_myvell"));
}

}  // namespace
}  // namespace wardrobetest
