// The lobby as it is drawn: the news popup shows the first banner's picture in its window, the
// selection panel draws the chosen character's puppet, the gallery its cells.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/core/App.h"
#include "engine/media/Picture.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/lobby/LobbyFixture.h"

namespace lobbytest {
namespace {

// How many different colours a canvas rectangle holds (sampled every 7th pixel).
size_t Colours(const engine::Picture& p, engine::Rect r) {
  std::set<std::uint32_t> colours;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); y += 7)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); x += 7) {
      const auto* px = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
      colours.insert(px[0] << 16 | px[1] << 8 | px[2]);
    }
  return colours.size();
}

class LobbyScreenshot : public LobbyFixture {
 protected:
  std::shared_ptr<engine::Picture> Shot(const char* name) {
    h().Step();
    // A new scene is pictured once it has come up out of its fade.
    for (int i = 0; i < 60 && renderer->SceneFading(); ++i) h().Step();
    auto picture = renderer->Capture(app());
    // A folder named by VELMORA_LOBBY_SHOTS keeps the pictures for a look by eye.
    if (const char* dir = std::getenv("VELMORA_LOBBY_SHOTS"); dir && picture)
      renderer->SaveScreenshot(app(), std::string(dir) + "/" + name + ".png");
    return picture;
  }
  engine::Rect RectOf(const std::string& path) { return engine::WorldRectOf(*h().Find(path)); }
  std::unique_ptr<engine::SdlRenderer> renderer;
};

TEST_F(LobbyScreenshot, TheNewsTheSelectionPanelAndTheGalleryDraw) {
  renderer = engine::SdlRenderer::Create({.offscreen = true});
  ASSERT_TRUE(renderer);
  Boot();
  app().SetRenderer(renderer.get());
  ASSERT_TRUE(h().Click("MainPopups/QuenwickAppBox/Close"));
  auto news = Shot("news");
  ASSERT_TRUE(news);
  // The banner picture is a drawing, not a plain panel.
  EXPECT_GT(Colours(*news, RectOf("MainPopups/NewsBox/Window")), 20u);

  ASSERT_TRUE(h().Click("MainPopups/NewsBox/Close"));
  ASSERT_TRUE(h().Click("MenuBar/StoryView"));
  Settle();
  h().Run(0.5);
  auto panel = Shot("selection");
  EXPECT_GT(Colours(*panel, RectOf("Main/tableContents/Puppets")), 20u);

  ASSERT_TRUE(h().Click("Main/tableContents/Close"));
  // The load panel: free rows and locked rows with their padlock.
  ASSERT_TRUE(h().Click("Main/Buttons/Load"));
  Settle();
  auto load = Shot("load");
  const std::string rows = "MainPopups/LoadUI/List/Content/";
  EXPECT_GT(Colours(*load, RectOf(rows + "slot2/lockMark")), 1u);
  ASSERT_TRUE(h().Click("MainPopups/LoadUI/Back"));
  ASSERT_TRUE(h().Click("MenuBar/Bar/Gallery"));
  ASSERT_TRUE(g->RunUntilScene("Gallery"));
  Settle();
  auto gallery = Shot("gallery");
  EXPECT_GT(Colours(*gallery, RectOf("Gallery/Cells/Cell1")), 3u);
}

}  // namespace
}  // namespace lobbytest
