// The wardrobe's lists: what counts as owned, how the grid grows and shrinks, and the picture
// cache, through the real screen against the reference server.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/core/App.h"
#include "engine/core/Files.h"
#include "engine/core/Object.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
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
      // Nothing worn saved: the model wears its own outfit, the first.
      {"clothes",
       {"1 | A_1_p | worn", "2 | A_2_p | 10", "3 | A_3_p | 15", "4 | A_4_p | 20"},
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
  EXPECT_EQ(h().TextOf(Cell("A_2_p") + "/Button/Text"), "10코인");
  EXPECT_TRUE(h().IsShown(Cell("A_2_p") + "/Lock"));
}

// A catalogue reply of n outfits of model A (thumbnails only for the sample ones).
std::string Outfits(int n) {
  std::string data;
  for (int i = 1; i <= n; ++i)
    data += (i > 1 ? "," : "") + std::string(R"({"item":"A_)") + std::to_string(i) +
            R"(_p","price":")" + std::to_string(i) + R"(","isStory":"false"})";
  return R"({"data":[)" + data + "]}";
}

TEST_F(WardrobeList, GridGrowsForALongListAndHidesWhatAShortOneLeaves) {
  Boot();
  g->server().SetOverride("get_myvell.php", "get_info", 200, Outfits(12));
  OpenWardrobe();
  EXPECT_EQ(AllCells(), 12);  // 8 laid out, 4 added
  EXPECT_EQ(ShownCells(), 12);
  EXPECT_EQ(h().TextOf(std::string(kPanel) + "/countText"), "1/12");
  g->server().SetOverride("get_myvell.php", "get_info", 200, Outfits(5));
  NewItemLines();
  ASSERT_TRUE(ClickTab("clothes"));
  EXPECT_EQ(NewItemLines().size(), 5u);
  EXPECT_EQ(AllCells(), 12);
  EXPECT_EQ(ShownCells(), 5);
  // A hidden cell is put back as the template made it.
  engine::Object* hidden = h().Find(kCells)->Child(7);
  EXPECT_EQ(hidden->name(), "Slot");
  EXPECT_EQ(h().TextOf(hidden->Path() + "/Button/Text"), "coin");
  EXPECT_TRUE(hidden->Find("Lock")->activeSelf());
}

// The arrow folds the item panel away below its tabs (the whole character in view) and brings
// it back; a new tab always opens it.
TEST_F(WardrobeList, TheArrowFoldsThePanelAwayAndBringsItBack) {
  Boot();
  OpenWardrobe();
  const std::string arrow = std::string(kPanel) + "/Arrow";
  auto top = [&] { return engine::WorldRectOf(*h().Find(kPanel)).y; };
  auto turned = [&] { return h().Find(arrow)->GetComponent<engine::RectTransform>()->rotation; };
  const float open = top();
  ASSERT_TRUE(h().Click(arrow));
  EXPECT_GT(top(), open + 300);
  EXPECT_EQ(turned(), 180);
  EXPECT_LT(engine::WorldRectOf(*h().Find(std::string(kPanel) + "/clothes_tab")).y, 1280 - 120);
  ASSERT_TRUE(h().Click(arrow));
  EXPECT_EQ(top(), open);
  EXPECT_EQ(turned(), 0);
  ASSERT_TRUE(h().Click(arrow));
  ASSERT_TRUE(ClickTab("accessory"));
  EXPECT_EQ(top(), open);
}

TEST_F(WardrobeList, AFailedListLeavesTheLoadingLabelUntilALoadSucceeds) {
  Boot();
  g->server().SetOverride("get_myvell.php", "get_myvell", 503, "busy");
  h().Frames(3);
  ASSERT_TRUE(h().Click("MenuBar/Bar/MyVell"));
  ASSERT_TRUE(g->RunUntilScene("MyVell", 10));
  h().Run(2);
  EXPECT_TRUE(h().IsShown(std::string(kPanel) + "/loadingText"));
  EXPECT_FALSE(h().IsShown(std::string(kPanel) + "/ItemContents"));
  EXPECT_EQ(Count("get_myvell.php", "get_info"), 0) << "a catalogue was read without ownership";
  g->server().ClearOverrides();
  ASSERT_TRUE(ClickTab("clothes"));
  EXPECT_FALSE(h().IsShown(std::string(kPanel) + "/loadingText"));
  EXPECT_TRUE(h().IsShown(std::string(kPanel) + "/ItemContents"));
}

TEST_F(WardrobeList, ThumbnailsAreDownloadedOnceAndOnlyPicturesAreKept) {
  const std::string thumbs = "/starwick/admin/velmora/myvell/";
  const fs::path cache = g->dataDir() / "Thumb";
  Boot();
  // A_2_p's answer is no picture; A_3_p's name leads out of the cache folder, and the server
  // (a hostile one) answers it with a real picture.
  g->server().SetOverride(thumbs + "A_2_p.png", std::nullopt, 200, "not a picture");
  const std::string png = engine::ReadFile(Content() / "asset/myvell/A_3_p.png").value_or("");
  server::Override escape;
  escape.path = thumbs + "..%2F..%2Fescape.png";
  escape.body = png;
  escape.contentType = "image/png";
  g->server().SetOverride(escape);
  std::string catalogue = Outfits(2);
  catalogue.insert(catalogue.size() - 2,
                   R"(,{"item":"../../escape","price":"3","isStory":"false"})");
  g->server().SetOverride("get_myvell.php", "get_info", 200, catalogue);
  OpenWardrobe();
  EXPECT_EQ(Count(thumbs + "A_1_p.png"), 1);
  EXPECT_EQ(Count(thumbs + "A_2_p.png"), 1);
  EXPECT_EQ(Count(thumbs + "..%2F..%2Fescape.png"), 1);
  EXPECT_TRUE(fs::exists(cache / "A_1_p.png"));
  EXPECT_FALSE(fs::exists(cache / "A_2_p.png")) << "a broken picture was cached";
  EXPECT_FALSE(fs::exists(g->dataDir().parent_path() / "escape.png"));
  EXPECT_FALSE(fs::exists(cache.parent_path() / "escape.png"));
  // The picture that came is shown, even though it is kept nowhere.
  engine::Object* third = h().Find(kCells)->Child(2);
  EXPECT_NE(third->Find("Image")->GetComponent<engine::Image>()->sprite, nullptr);

  // A later visit: the kept picture comes from the disk, even though the server's changed;
  // the broken one is asked for again.
  g->server().ClearOverrides();
  g->server().SetOverride("get_myvell.php", "get_info", 200, catalogue);
  fs::copy_file(Content() / "asset/myvell/A_4_p.png", Content() / "asset/myvell/A_1_p.png",
                fs::copy_options::overwrite_existing);
  h().PressBack();
  ASSERT_TRUE(g->RunUntilScene("Main", 5));
  OpenWardrobe();
  EXPECT_EQ(Count(thumbs + "A_1_p.png"), 1);
  EXPECT_EQ(Count(thumbs + "A_2_p.png"), 2);
  EXPECT_TRUE(fs::exists(cache / "A_2_p.png"));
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
