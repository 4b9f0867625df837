// The news popup: banner paging by swipes and its threshold, links, the "not today" toggle
// across midnight, "없다", and the banner pictures kept on the device.
#include <filesystem>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/App.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/lobby/MainBanner.h"
#include "tests/game/lobby/LobbyFixture.h"

namespace lobbytest {
namespace {

namespace fs = std::filesystem;

// Drives the lobby's news popup with simulated clicks, drags and relaunches, then checks the page
// text, the links opened, the stored preferences, the picture files and the requests the fake
// server saw. Tests that touch the banners go through BootToNews, because another box lies over
// the news at first launch. Swipe only delivers the drag, so RestStrip has to run before the page
// is read or the next touch is made. Server overrides must be set before the launch that is to
// meet them. Relaunch starts the game again on the same device, so preferences and kept pictures
// carry over while the server's journal keeps counting.
class News : public LobbyFixture {
 protected:
  game::MainBanner* Banner() {
    return h().Find("MainPopups/NewsBox")->GetComponent<game::MainBanner>();
  }
  // A horizontal swipe of dx canvas units across the middle of the banner window.
  void Swipe(float dx) {
    engine::Rect r = engine::WorldRectOf(*h().Find("MainPopups/NewsBox/Window"));
    // The drag is centred on the window: dx = -200 starts 100 right of the middle and ends 100
    // left of it. With dx = 0 press and release fall on the same point, which makes it a tap.
    float x = r.x + r.width / 2 - dx / 2, y = r.y + r.height / 2;
    h().Drag(x, y, x + dx, y);
  }
  // The first launch, with the promotion box (above the news) closed.
  void BootToNews() {
    Boot();
    ASSERT_TRUE(h().Click("MainPopups/QuenwickAppBox/Close"));
  }
  void RestStrip() {
    // The cap of 120 steps lets a strip that never stops fail the caller's page check instead of
    // hanging the run.
    for (int i = 0; i < 120 && Banner()->isMove; ++i) h().Step();
  }
  std::string Page() { return Text("MainPopups/NewsBox/page"); }
  const std::vector<std::string>& Links() { return g->device().openedLinks(); }
  void CloseNewsWithToggle(bool on) {
    auto* toggle = h().Find("MainPopups/NewsBox/DayOffToggle")->GetComponent<engine::Toggle>();
    // Clicks only when the state differs, so the argument is the state wanted at closing and not a
    // request to flip it.
    if (toggle->isOn() != on) {
      ASSERT_TRUE(h().Click("MainPopups/NewsBox/DayOffToggle"));
    }
    ASSERT_TRUE(h().Click("MainPopups/NewsBox/Close"));
  }
};

TEST_F(News, SwipesPageTheBannersAndATapOpensItsLink) {
  BootToNews();
  ASSERT_TRUE(Shown("MainPopups/NewsBox"));
  EXPECT_EQ(Page(), "1/3");
  struct Case {
    int screenWidth;
    float dx;  // + to the right (previous), - to the left (next)
    const char* page;
    const char* link;  // opened by the touch, "" for none
  };
  // The cases share one popup, and each starts on the page the previous one left, so their order
  // matters. A drag must exceed a tenth of the screen width to turn the page: at 720 wide, 72 is
  // still a tap and 73 turns; at 1080 wide the limit moves to 108.
  const Case cases[] = {
      {720, 0, "1/3", "https://velmora.example/news/welcome"},
      {720, 100, "1/3", ""},                                      // already on the first banner
      {720, -72, "1/3", "https://velmora.example/news/welcome"},  // the threshold: a tap
      {720, -73, "2/3", ""},
      {1080, -108, "2/3", "https://velmora.example/news/flower-festival"},
      {1080, -109, "3/3", ""},
      {720, -200, "3/3", ""},  // already on the last banner
      {720, 0, "3/3", "https://velmora.example/news/new-outfits"},
      {720, 300, "2/3", ""},
  };
  for (const auto& c : cases) {
    app().SetScreenSize(c.screenWidth, 1280);
    // The list of opened links grows over the whole run, so each case compares against the count
    // taken just before its own touch.
    size_t links = Links().size();
    Swipe(c.dx);
    // Without this wait the next case's touch would land during the slide and be ignored.
    RestStrip();
    EXPECT_EQ(Page(), c.page) << "dx " << c.dx;
    if (*c.link) {
      ASSERT_EQ(Links().size(), links + 1) << "dx " << c.dx;
      EXPECT_EQ(Links().back(), c.link);
    } else {
      EXPECT_EQ(Links().size(), links) << "dx " << c.dx;
    }
  }
  // The strip rests where the page says: banner 2 in view.
  auto* strip = h().Find("MainPopups/NewsBox/Window/Strip")->GetComponent<engine::RectTransform>();
  EXPECT_EQ(strip->anchoredPosition.x, -680);
  EXPECT_EQ(strip->anchoredPosition.y, 400);
  // Only the first page and real page changes are logged: the nine cases leave four lines, because
  // taps and swipes past either end add none.
  EXPECT_EQ(Lines("banner"), (std::vector<std::string>{"1/3", "2/3", "3/3", "2/3"}));
}

TEST_F(News, ATouchDuringASlideDoesNothing) {
  BootToNews();
  Swipe(-200);
  // Makes sure the slide is still running; on a resting strip the tap below would rightly open a
  // link.
  ASSERT_TRUE(Banner()->isMove);
  size_t links = Links().size();
  Swipe(0);
  EXPECT_EQ(Links().size(), links);
  RestStrip();
  EXPECT_EQ(Page(), "2/3");
}

TEST_F(News, TheDayToggleKeepsTheNewsAwayUntilTheNextCalendarDay) {
  BootToNews();
  // The clock is set before closing because the stored date is the day on which the popup is
  // closed.
  calendar->now = {2026, 12, 23, 23, 50};
  CloseNewsWithToggle(true);
  EXPECT_EQ(Pref("dayoff"), "on");
  EXPECT_EQ(Pref("dayoffY") + "-" + Pref("dayoffM") + "-" + Pref("dayoffD"), "2026-12-23");
  EXPECT_TRUE(Shown("MenuBar/StoryView"));

  struct Case {
    game::LocalDateTime at;
    bool shown;
  };
  // The second case is a day earlier than the stored one and still hides the news, so a merely
  // different date is not enough. The third comes twenty minutes after the closing, which shows
  // that the calendar day counts and not 24 hours. It must stay last, since showing the news again
  // sets the preference to "off".
  const Case cases[] = {
      {{2026, 12, 23, 23, 59}, false},
      {{2026, 12, 22, 9, 0}, false},  // the clock was turned back
      {{2026, 12, 24, 0, 10}, true},
  };
  for (const auto& c : cases) {
    calendar->now = c.at;
    Relaunch();
    EXPECT_EQ(Shown("MainPopups/NewsBox"), c.shown) << c.at.day << " " << c.at.hour;
    EXPECT_EQ(Shown("MenuBar/StoryView"), !c.shown);
    EXPECT_EQ(Pref("dayoff"), c.shown ? "off" : "on");
  }
  // Shown again after midnight, with the toggle off; closed with it off, it shows next time.
  EXPECT_FALSE(h().Find("MainPopups/NewsBox/DayOffToggle")->GetComponent<engine::Toggle>()->isOn());
  CloseNewsWithToggle(false);
  EXPECT_EQ(Pref("dayoff"), "off");
  // The calendar still stands on the 24th, so the popup's return here is due to the toggle being
  // off, not to a new day.
  Relaunch();
  EXPECT_TRUE(Shown("MainPopups/NewsBox"));
}

TEST_F(News, NoNewsHidesThePopupAndGivesTheMenuButtonsBack) {
  BootToNews();
  // The reply is a bare word instead of JSON, and spaces or line breaks around it must not matter.
  for (const char* reply : {"없다", "  없다 ", "\n없다\r\n"}) {
    g->server().SetOverride("get_script_test.php", "getNews", 200, reply);
    Relaunch();
    EXPECT_FALSE(Shown("MainPopups/NewsBox")) << reply;
    EXPECT_TRUE(Shown("MenuBar/StoryView")) << reply;
    EXPECT_TRUE(Shown("MenuBar/Prologue")) << reply;
  }
}

TEST_F(News, BannerPicturesAreKeptAndACachedOneNeedsNoRequest) {
  Boot();
  EXPECT_EQ(AssetRequests("banner/"), 3u);
  for (const char* name : {"banner_welcome.png", "banner_festival.png", "banner_wardrobe.png"})
    EXPECT_TRUE(fs::exists(g->dataDir() / "Banner" / name)) << name;
  Relaunch();
  // The journal spans both launches, so an unchanged 3 means the second launch asked for no
  // picture; the sprite checked below must come from the kept file.
  EXPECT_EQ(AssetRequests("banner/"), 3u);
  auto* item = h().Find("MainPopups/NewsBox/Window/Strip/item0")->GetComponent<engine::Image>();
  ASSERT_TRUE(item->sprite);
  EXPECT_EQ(item->sprite->name, "banner_welcome.png");
}

TEST_F(News, ABrokenOrMissingPictureIsNotKeptAndIsFetchedAgain) {
  const std::string festival = "/starwick/admin/velmora/banner/banner_festival.png";
  const std::string wardrobe = "/starwick/admin/velmora/banner/banner_wardrobe.png";
  // The status is 200 on purpose: a picture is kept only if its bytes can be read as one, whatever
  // the status says.
  g->server().SetOverride(festival, std::nullopt, 200, "these bytes are no picture");
  g->server().SetOverride(wardrobe, std::nullopt, 404, "");
  Boot();
  EXPECT_TRUE(fs::exists(g->dataDir() / "Banner/banner_welcome.png"));
  EXPECT_FALSE(fs::exists(g->dataDir() / "Banner/banner_festival.png"));
  EXPECT_FALSE(fs::exists(g->dataDir() / "Banner/banner_wardrobe.png"));
  EXPECT_FALSE(
      h().Find("MainPopups/NewsBox/Window/Strip/item1")->GetComponent<engine::Image>()->sprite);

  g->server().ClearOverrides();
  Relaunch();
  // One request from each launch: the failed one and the one repeated after the overrides were
  // cleared.
  EXPECT_EQ(g->server().journal().Find(festival).size(), 2u);
  EXPECT_EQ(g->server().journal().Find(wardrobe).size(), 2u);
  EXPECT_TRUE(fs::exists(g->dataDir() / "Banner/banner_festival.png"));
  EXPECT_TRUE(fs::exists(g->dataDir() / "Banner/banner_wardrobe.png"));
}

TEST_F(News, ServerNamesStayInTheCacheFolderAndOnlyWebLinksOpen) {
  // Joined to the Banner folder, "../../escape.png" would land beside the data folder, which is
  // the first place checked below; the second check covers one level less.
  g->server().SetOverride(
      "get_script_test.php", "getNews", 200,
      R"j({"data":[{"note":"../../escape.png","content":"javascript:alert(1)"},)j"
      R"j({"note":"..","content":"file:///etc/passwd"}]})j");
  BootToNews();
  EXPECT_EQ(Page(), "1/2");
  EXPECT_FALSE(fs::exists(g->dataDir().parent_path() / "escape.png"));
  EXPECT_FALSE(fs::exists(g->dataDir() / "escape.png"));
  Swipe(0);
  Swipe(-200);
  // The strip must rest before the second tap. A tap during the slide opens nothing anyway, and
  // the test would pass without trying the second link.
  RestStrip();
  Swipe(0);
  EXPECT_TRUE(Links().empty());
}

// A banner's picture name is one segment of the banner folder's address: encoded as a whole,
// or refused (logged, the banner shows as one whose picture did not come) when it could reach
// another folder.
struct PictureNameCase {
  // Becomes the suffix of the test's name, so it may hold only letters and digits.
  std::string name;
  std::string note;
  std::string path;  // the picture request's raw path; "" when refused
};
// GoogleTest finds this overload by the argument's type and prints the short name instead of the
// raw fields, one of which holds a line break.
void PrintTo(const PictureNameCase& c, std::ostream* os) {
  *os << c.name;
}

class BannerPictureName : public News, public ::testing::WithParamInterface<PictureNameCase> {};

TEST_P(BannerPictureName, IsOneSegmentOfTheBannerFolder) {
  const PictureNameCase& c = GetParam();
  // The inner pairs form one object and the braces around them a one-element array, hence the page
  // "1/1".
  const nlohmann::json news = {{"data", {{{"note", c.note}, {"content", "https://example.org/"}}}}};
  g->server().SetOverride(
      server::Override{"get_script_test.php", "getNews", 200, news.dump(), "application/json"});
  // An accepted name needs a real picture behind it, so the welcome banner is copied under that
  // name before the launch asks for it.
  if (!c.path.empty()) {
    const fs::path welcome = Content() / "asset" / "banner" / "banner_welcome.png";
    fs::copy_file(welcome, welcome.parent_path() / c.note, fs::copy_options::overwrite_existing);
  }
  BootToNews();
  EXPECT_EQ(Page(), "1/1");
  std::vector<std::string> asked;
  // The illustration folder is watched too, because "../illust/ill_1_9.png" would lead there.
  // Requests are picked by e.path, but e.target is collected, as the expected value keeps its
  // percent escapes.
  for (const auto& e : g->server().journal().Entries())
    for (const char* folder :
         {"/starwick/admin/velmora/banner/", "/starwick/admin/velmora/illust/"})
      if (e.path.rfind(folder, 0) == 0) asked.push_back(e.target);
  auto* item = h().Find("MainPopups/NewsBox/Window/Strip/item0")->GetComponent<engine::Image>();
  if (c.path.empty()) {
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(item->sprite);
    EXPECT_TRUE(g->LogContains("banner picture name refused: " + c.note));
  } else {
    EXPECT_EQ(asked, std::vector<std::string>{c.path});
    ASSERT_TRUE(item->sprite);
    EXPECT_EQ(item->sprite->name, c.note);
  }
}

// In the first name "?", "=" and "#" become %3F, %3D and %23, so none of them can start a query or
// fragment. In the second, the Korean syllable turns into its three UTF-8 bytes, the space into
// %20 and the percent sign into %25. "a..png" is refused although it names no other folder: two
// dots in a row are enough.
INSTANTIATE_TEST_SUITE_P(
    Names, BannerPictureName,
    ::testing::Values(PictureNameCase{"QueryAndFragment", "sale?x=1#top.png",
                                      "/starwick/admin/velmora/banner/sale%3Fx%3D1%23top.png"},
                      PictureNameCase{"SpacesAndPercent", "봄 100%.png",
                                      "/starwick/admin/velmora/banner/%EB%B4%84%20100%25.png"},
                      PictureNameCase{"UpAndOver", "../illust/ill_1_9.png", ""},
                      PictureNameCase{"Backslash", "..\\x.png", ""},
                      PictureNameCase{"DoubleDot", "a..png", ""},
                      PictureNameCase{"ControlCharacter", "a\nb.png", ""}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace lobbytest
