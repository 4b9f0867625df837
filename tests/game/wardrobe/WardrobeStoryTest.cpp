// What the wardrobe does to the stories: the worn outfit dresses the character in the next
// episode, and a side story opened from the wardrobe plays and comes back to it.
#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/puppet/view/LivePuppet.h"
#include "engine/ui/Button.h"
#include "game/common/StorySession.h"
#include "game/story/GetScript.h"
#include "game/story/StoryManager.h"
#include "tests/game/wardrobe/WardrobeFixture.h"

namespace wardrobetest {
namespace {

using WardrobeStory = WardrobeFixture;

engine::LivePuppet* StoryPuppet(harness::Harness& h, const std::string& letter) {
  engine::Object* o = h.Find("Puppet Canvas/PuppetBox/" + letter);
  return o ? o->GetComponent<engine::LivePuppet>() : nullptr;
}

// Touches the story on until the condition holds (answers: always the first).
bool PlayUntil(harness::Harness& h, const std::function<bool()>& done, int touches = 400) {
  for (int i = 0; i < touches && !done(); ++i) {
    if (h.IsShown("frontCanvas/SelectBox/Answer0")) h.Click("frontCanvas/SelectBox/Answer0");
    for (int f = 0; f < 200 && game::GetScript::ins && game::GetScript::ins->isPrintText(); ++f)
      h.Step(0.02);
    h.Click("frontCanvas/TouchButton");
    h.WaitForNetwork();
    h.Frames(2);
  }
  return done();
}

TEST_F(WardrobeStory, TheWornOutfitDressesTheCharacterInTheNextEpisode) {
  Boot();
  Own(1, "clothes", "A_2_p", 10);
  Own(1, "accessory", "A_3_f", 7);
  OpenWardrobe();
  ASSERT_TRUE(ClickCell("A_2_p"));
  ASSERT_TRUE(ClickTab("accessory"));
  ASSERT_TRUE(ClickCell("A_3_f"));
  ASSERT_TRUE(ClickCell("A_1_h"));  // tried on only: it stays in the wardrobe
  h().PressBack();
  ASSERT_TRUE(g->RunUntilScene("Main", 5));

  game::Session().Launch(rules::StoryKind::Main, "1", "1");
  app().scenes().Load("Story");
  ASSERT_TRUE(PlayUntil(h(), [&] {
    engine::Object* a = h().Find("Puppet Canvas/PuppetBox/A");
    return a && a->ActiveInHierarchy();
  })) << "puppet A never came on stage";
  h().Frames(2);
  engine::LivePuppet* a = StoryPuppet(h(), "A");
  EXPECT_EQ(Param(a, "A_2_p"), 1);
  EXPECT_EQ(Param(a, "A_1_p"), 1);
  EXPECT_EQ(Param(a, "A_3_f"), 1);
  EXPECT_EQ(Param(a, "A_1_h"), 0);
}

TEST_F(WardrobeStory, ASideStoryPlaysAndComesBackToTheWardrobe) {
  Boot();
  Own(1, "clothes", "A_3_p", 15);
  OpenWardrobe();
  ASSERT_TRUE(ClickCell("A_3_p"));
  ASSERT_TRUE(Press("SideStoryBtn"));
  ASSERT_TRUE(g->RunUntilScene("Story", 5));
  ASSERT_TRUE(PlayUntil(h(), [&] { return app().scenes().Current() == "MyVell"; }))
      << "the side story did not end in the wardrobe";
  ASSERT_TRUE(h().RunUntil([&] { return h().IsShown(std::string(kPanel) + "/ItemContents"); }, 20));
  EXPECT_FALSE(g->Lines("say").empty());
  // Back where it was opened: the same character, the outfit still worn.
  EXPECT_EQ(Pref("clothes_1"), "A_3_p");
  Settle();
  EXPECT_TRUE(h().IsShown(Cell("A_3_p") + "/Wearing"));
}

}  // namespace
}  // namespace wardrobetest
