// The wardrobe as --autoplay plays it: a try-on, a purchase it can afford, wearing it, and the
// character's side story played back to the wardrobe, all through real touches.
#include <algorithm>

#include "app/Autoplay.h"
#include "engine/core/App.h"
#include "tests/game/wardrobe/WardrobeFixture.h"

namespace wardrobetest {
namespace {

using WardrobeAutoplay = WardrobeFixture;

TEST_F(WardrobeAutoplay, TriesBuysWearsAndPlaysTheSideStoryBackToTheWardrobe) {
  Boot();
  OpenWardrobe();
  velmora::Autoplay autoplay;
  for (int frame = 0; frame < 60 * 600 && !autoplay.wardrobeRoundDone(); ++frame) {
    autoplay.BeforeFrame(app());
    h().Step();
    if (app().HasPendingWork()) h().WaitForNetwork();
  }
  ASSERT_TRUE(autoplay.wardrobeRoundDone());
  EXPECT_EQ(app().scenes().Current(), "MyVell");
  const auto lines = app().transcript().Lines();
  // Each line after the one before it.
  const std::vector<std::string> inOrder = {"try 1 A_2_p",  "try 1 A_3_p",  "sidestory A_3_p",
                                            "bought A_3_p", "wear 1 A_3_p", "scene Story",
                                            "scene MyVell"};
  auto from = lines.begin();
  for (const std::string& line : inOrder) {
    from = std::find(from, lines.end(), line);
    ASSERT_NE(from, lines.end()) << line << " never came in its turn";
  }
  EXPECT_NE(std::find(lines.begin(), lines.end(), "coins 15"), lines.end());
  EXPECT_EQ(Balance(), 15);
  EXPECT_EQ(Pref("clothes_1"), "A_3_p");
  EXPECT_EQ(Count("update_coin.php", "consume_coin"), 1);
}

}  // namespace
}  // namespace wardrobetest
