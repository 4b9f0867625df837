// The gallery: nine cells per route with pictures or captions, the full-size view, the
// character buttons, the back key, and pictures that arrive broken or not at all.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/App.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Graphic.h"
#include "game/common/GameManager.h"
#include "game/lobby/GalleryManager.h"
#include "server/Store.h"
#include "tests/game/lobby/LobbyFixture.h"

namespace lobbytest {
namespace {

class Gallery : public LobbyFixture {
 protected:
  // Boots with these illustrations of route 1 unlocked and opens the gallery from the menu.
  void OpenGallery(const std::vector<std::string>& unlocked) {
    Boot();
    // The unlocks go straight into the server's store and must be there before the menu button is
    // pressed, since the gallery asks for its cells when it opens.
    for (const auto& name : unlocked)
      ASSERT_EQ(g->server().store().UnlockIllustration(g->uid(), 1, name), server::WriteResult::Ok);
    ASSERT_TRUE(h().Click("MenuBar/Bar/Gallery"));
    ASSERT_TRUE(g->RunUntilScene("Gallery"));
    Settle();
  }
  // Cell names count from 1, while ShowOriginImage takes an index from 0: Cell9 is index 8.
  std::string Cell(int k) { return "Gallery/Cells/Cell" + std::to_string(k); }
  // Returns an empty string for an image without a sprite, so a picture that failed to load can be
  // told apart from the "locked" one. The path must exist and carry an Image.
  std::string SpriteOf(const std::string& path) {
    auto* image = h().Find(path)->GetComponent<engine::Image>();
    return image->sprite ? image->sprite->name : "";
  }
  game::GalleryManager* Manager() {
    return h().Find("Gallery")->GetComponent<game::GalleryManager>();
  }
};

TEST_F(Gallery, LockedCellsShowCaptionsAndAnUnlockedOneItsPicture) {
  OpenGallery({"ill_1_9"});
  for (int k = 1; k <= 8; ++k) {
    EXPECT_EQ(SpriteOf(Cell(k)), "locked") << k;
    EXPECT_FALSE(Text(Cell(k) + "/caption").empty()) << k;
  }
  EXPECT_EQ(Text(Cell(1) + "/caption"), "지석 메인 스토리 2화에서");
  EXPECT_EQ(SpriteOf(Cell(9)), "ill_1_9");
  EXPECT_EQ(Text(Cell(9) + "/caption"), "");
  EXPECT_EQ(g->server().journal().Find("/starwick/admin/velmora/illust/ill_1_9.png").size(), 1u);
  // The one illustration request is for the unlocked picture; the eight locked cells ask the
  // server for none.
  EXPECT_EQ(AssetRequests("illust/"), 1u);
  EXPECT_FALSE(Shown("Gallery/loading"));
  std::vector<std::string> cells;
  // Builds the expected log from "1 | locked" to "8 | locked" and then "9 | open", so the cells
  // must also be filled in order.
  for (int k = 1; k <= 9; ++k)
    cells.push_back(std::to_string(k) + (k < 9 ? " | locked" : " | open"));
  EXPECT_EQ(Lines("gallery"), cells);
  EXPECT_EQ(g->Requests("getuser.php", "a_getGallery").front().query,
            "mode=a_getGallery&uid=" + g->uid() + "&ch=1");
}

TEST_F(Gallery, OnlyAnUnlockedCellWithItsPictureOpensFullSize) {
  OpenGallery({"ill_1_9"});
  EXPECT_TRUE(Shown(Cell(1) + "/lock"));
  EXPECT_FALSE(Shown(Cell(9) + "/lock"));
  // A locked cell says how it opens, for a moment.
  EXPECT_FALSE(Shown("Gallery/LockedHint"));
  ASSERT_TRUE(h().Click(Cell(1)));
  EXPECT_FALSE(Shown("Gallery/OriginImage"));
  EXPECT_TRUE(Shown("Gallery/LockedHint"));
  EXPECT_EQ(Text("Gallery/LockedHint"),
            "아직 열리지 않은 그림입니다.\n이야기를 진행하면 열립니다.");
  EXPECT_EQ(Lines("locked"), (std::vector<std::string>{"illustration 1"}));
  h().Run(game::GalleryManager::kHintSeconds + 0.2);
  EXPECT_FALSE(Shown("Gallery/LockedHint"));
  Manager()->ShowOriginImage(9);
  Manager()->ShowOriginImage(-1);
  EXPECT_FALSE(Shown("Gallery/OriginImage"));
  ASSERT_TRUE(h().Click(Cell(9)));
  EXPECT_TRUE(Shown("Gallery/OriginImage"));
  EXPECT_EQ(SpriteOf("Gallery/OriginImage"), "ill_1_9");
  // The picture in its own colours (an image's colour tints its sprite), on black.
  EXPECT_EQ(h().Find("Gallery/OriginImage")->GetComponent<engine::Image>()->color,
            engine::Color::White());
  EXPECT_TRUE(Shown("Gallery/OriginBackdrop"));
  // The back key closes the view first, then leaves for the lobby.
  h().PressBack();
  EXPECT_FALSE(Shown("Gallery/OriginImage"));
  EXPECT_FALSE(Shown("Gallery/OriginBackdrop"));
  EXPECT_EQ(app().scenes().Current(), "Gallery");
  h().PressBack();
  ASSERT_TRUE(g->RunUntilScene("Main"));
  EXPECT_FALSE(Shown("KeepGoingObject/PopUp/GameEnd"));
}

TEST_F(Gallery, ACharacterButtonSelectsThatRoute) {
  OpenGallery({});
  ASSERT_TRUE(h().Click("Gallery/Characters/Char2"));
  Settle();
  EXPECT_EQ(game::GameManager::ins->mainSelChar, 2);
  for (int c = 1; c <= 5; ++c) {
    auto* image =
        h().Find("Gallery/Characters/Char" + std::to_string(c))->GetComponent<engine::Image>();
    // Only the chosen button is drawn in plain white. Comparing both sides for all five also
    // catches an earlier choice that stays highlighted.
    EXPECT_EQ(image->color == engine::Color::White(), c == 2) << c;
  }
  // The last request is the one to check, because opening the gallery already sent one for route
  // 1.
  EXPECT_EQ(g->Requests("getuser.php", "a_getGallery").back().query,
            "mode=a_getGallery&uid=" + g->uid() + "&ch=2");
  EXPECT_EQ(Text(Cell(1) + "/caption"), "하늘 메인 스토리 2화에서");
}

TEST_F(Gallery, ServedRepliesAndPicturesOfEveryShape) {
  struct Case {
    const char* name;
    std::string gallery;  // the a_getGallery reply; "" for the server's own
    int status;           // of the picture ill_1_9
    std::string picture;  // its body; "" for the file itself
    const char* cell9;    // the sprite cell 9 shows afterwards
  };
  // Cell 1 gets its zero with a space on either side, the other locked cells a bare one. The
  // gallery has to trim the value, or cell 1 would be taken for an unlocked picture.
  const std::string spaced =
      R"({"open":{"1":" 0 ","2":"0","3":"0","4":"0","5":"0","6":"0","7":"0","8":"0","9":"ill_1_9"},)"
      R"("title":{"1":"a","2":"b","3":"c","4":"d","5":"e","6":"f","7":"g","8":"h","9":"i"}})";
  // The last three cases fail by status, by an undecodable body and by the text "fail" under
  // status 200. All of them leave cell 9 without a sprite, not with the lock picture.
  const Case cases[] = {
      {"spaces around 0 still lock", spaced, 200, "", "ill_1_9"},
      {"missing picture", "", 404, "", ""},
      {"broken picture", "", 200, "no picture here", ""},
      {"refused picture", "", 200, "fail", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g->server().ClearOverrides();
    if (!c.gallery.empty()) g->server().SetOverride("getuser.php", "a_getGallery", 200, c.gallery);
    if (!c.picture.empty() || c.status != 200)
      g->server().SetOverride("/starwick/admin/velmora/illust/ill_1_9.png", std::nullopt, c.status,
                              c.picture);
    OpenGallery({"ill_1_9"});
    EXPECT_EQ(SpriteOf(Cell(1)), "locked");
    EXPECT_EQ(SpriteOf(Cell(9)), c.cell9);
    EXPECT_FALSE(Shown("Gallery/loading"));  // the filling went on to the end
    Manager()->ShowOriginImage(8);
    // Index 8 is cell 9: it is unlocked in each case, yet the full-size view may open only where
    // its picture really arrived.
    EXPECT_EQ(Shown("Gallery/OriginImage"), std::string(c.cell9) == "ill_1_9");
    // OpenGallery boots from the start, so each case needs a new game. The old harness is
    // destroyed before SetUp builds the next one, so the two never exist side by side.
    g = nullptr;
    SetUp();
  }
}

// An illustration's name is one segment of the "illust/" address, or not asked for at all.
TEST_F(Gallery, IllustrationNamesStayOneSegmentOfTheirFolder) {
  struct Case {
    std::string open;  // cell 9's name
    std::string path;  // the picture request's raw path; "" when refused
  };
  const Case cases[] = {
      {"ill_1_9?v=2#a", "/starwick/admin/velmora/illust/ill_1_9%3Fv%3D2%23a.png"},
      {"../banner/banner_welcome", ""},
      {"..\\ill_1_9", ""},
      {"ill\t1", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.open);
    nlohmann::json reply = {{"open", nlohmann::json::object()},
                            {"title", nlohmann::json::object()}};
    for (int k = 1; k <= 9; ++k) {
      reply["open"][std::to_string(k)] = k == 9 ? c.open : "0";
      reply["title"][std::to_string(k)] = "?";
    }
    g->server().SetOverride("getuser.php", "a_getGallery", 200, reply.dump());
    Boot();
    g->server().journal().Clear();
    ASSERT_TRUE(h().Click("MenuBar/Bar/Gallery"));
    ASSERT_TRUE(g->RunUntilScene("Gallery"));
    Settle();
    std::vector<std::string> asked;
    for (const auto& e : g->server().journal().Entries())
      for (const char* folder :
           {"/starwick/admin/velmora/banner/", "/starwick/admin/velmora/illust/"})
        if (e.path.rfind(folder, 0) == 0) asked.push_back(e.target);
    EXPECT_EQ(asked, c.path.empty() ? std::vector<std::string>{} : std::vector{c.path});
    EXPECT_EQ(SpriteOf(Cell(9)), "");
    EXPECT_FALSE(Shown("Gallery/loading"));
    if (c.path.empty()) {
      EXPECT_TRUE(g->LogContains("illustration name refused: " + c.open));
    }
    g = nullptr;
    SetUp();
  }
}

}  // namespace
}  // namespace lobbytest
