// The wardrobe's lists: what counts as owned, how the grid grows and shrinks, and the picture
// cache, through the real screen against the reference server.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Graphic.h"
#include "tests/game/wardrobe/WardrobeFixture.h"

namespace wardrobetest {
namespace {

namespace fs = std::filesystem;

using WardrobeList = WardrobeFixture;

TEST_F(WardrobeList, NothingBoughtOnlyTheFirstOutfitAndBackgroundAreOwned) {
  Boot();
  OpenWardrobe();
  struct Case {
    const char* tab;
    std::vector<std::string> items;
    const char* count;
  };
  const Case cases[] = {
      {"clothes",
       {"1 | A_1_p | owned", "2 | A_2_p | 10", "3 | A_3_p | 15", "4 | A_4_p | 20"},
       "1/4"},
      {"accessory",
       {"1 | A_1_h | 5", "2 | A_2_h | 6", "3 | A_3_h | 7", "4 | A_1_f | 4", "5 | A_2_f | 5",
        "6 | A_3_f | 7"},
       "0/6"},
      // The default background is on screen, so its cell is marked worn.
      {"background",
       {"1 | b_0 | worn", "2 | b_1 | 8", "3 | b_2 | 8", "4 | b_3 | 10", "5 | b_4 | 10"},
       "1/5"},
  };
  NewItemLines();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    ASSERT_TRUE(ClickTab(c.tab));
    EXPECT_EQ(NewItemLines(), c.items);
    EXPECT_EQ(h().TextOf(std::string(kPanel) + "/countText"), c.count);
  }
  // The owned first outfit offers wearing, not a price.
  ASSERT_TRUE(ClickTab("clothes"));
  EXPECT_FALSE(h().IsShown(Cell("A_1_p") + "/Button"));
  EXPECT_FALSE(h().IsShown(Cell("A_1_p") + "/Lock"));
  EXPECT_EQ(h().TextOf(Cell("A_2_p") + "/Button/Text"), "10coin");
  EXPECT_TRUE(h().IsShown(Cell("A_2_p") + "/Lock"));
}

// The screen as a player sees it: the character on the stage, and thumbnails in the grid.
TEST_F(WardrobeList, ScreenDrawsTheCharacterAndTheThumbnails) {
  auto renderer = engine::SdlRenderer::Create({.offscreen = true});
  ASSERT_TRUE(renderer);
  Boot();
  app().SetRenderer(renderer.get());
  OpenWardrobe();
  h().Frames(120);
  auto frame = renderer->Capture(app());
  ASSERT_TRUE(frame);
  if (const char* keep = std::getenv("VELMORA_KEEP_SCREENSHOT"))
    renderer->SaveScreenshot(app(), keep);
  // Distinct colours in an area: a drawn picture has many, an empty area one or two.
  auto colours = [&](int x0, int y0, int w, int hgt) {
    std::set<std::uint32_t> seen;
    for (int y = y0; y < y0 + hgt; y += 2)
      for (int x = x0; x < x0 + w; x += 2) {
        const auto* p = &frame->rgba[(static_cast<size_t>(y) * frame->width + x) * 4];
        seen.insert(p[0] << 16 | p[1] << 8 | p[2]);
      }
    return seen.size();
  };
  EXPECT_GT(colours(260, 300, 200, 320), 40u) << "no character on the stage";
  EXPECT_GT(colours(20, 880, 160, 130), 20u) << "no thumbnail in the first cell";
  app().SetRenderer(nullptr);
}

}  // namespace
}  // namespace wardrobetest
