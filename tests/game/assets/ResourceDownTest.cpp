// The story screen's four resource bundles against the reference server, on a test stage that
// carries the downloader with its loading view: URLs, progress, completion, failures, retry,
// leaving, unloading.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/bundle/Bundle.h"
#include "engine/bundle/BundleWriter.h"
#include "engine/core/App.h"
#include "engine/core/Files.h"
#include "engine/ui/Slider.h"
#include "game/assets/Resource_Down.h"
#include "game/common/PopupManager.h"
#include "game/common/SaveRecord.h"
#include "game/common/SceneKit.h"
#include "game/common/ServerTool.h"
#include "game/common/StorySession.h"
#include "game/scenes/KeepGoingObject.h"
#include "tests/harness/GameHarness.h"

namespace {

namespace fs = std::filesystem;
using game::BundleType;
using game::Resource_Down;
using harness::GameHarness;

// Serves as both directory and file-name prefix: with "-subimg" it gives m-1-2/m-1-2-subimg. Open
// asserts that the session derives the same folder from route 1, episode 2, so the two must change
// together.
constexpr const char* kFolder = "m-1-2";
// Compared whole with the recorded popup lines, title and message joined by " | ", so it has to
// match the game's text character for character.
constexpr const char* kError = "Error | 네트워크가 원할하지 앖습니다.";
// The first two positions match the slots the tests read: resourceBundle[0] is the background
// bundle and resourceBundle[1] the subimg one.
const char* const kSuffixes[] = {"-background", "-subimg", "-backsound", "-effectsound"};

// An unreadable file and an empty one both come back as "", which is why SetUp asserts that each
// bundle has bytes.
std::string ReadFile(const fs::path& path) {
  return engine::ReadFile(path).value_or("");
}

// Also called while the bad-bundle cases are being generated, before any fixture exists, so it may
// depend only on the content folder fixed at build time.
std::string BuiltBundle(const std::string& folder, const std::string& suffix) {
  return ReadFile(fs::path(VELMORA_CONTENT_DIR) / "asset/assets" / folder / (folder + suffix));
}

// The path as the server's journal records it: "assets_test" with "-subimg" gives
// /starwick/admin/velmora/assets_test/m-1-2/m-1-2-subimg.
std::string AssetPath(const std::string& assets, const std::string& suffix) {
  return std::string("/starwick/admin/velmora/") + assets + "/" + kFolder + "/" + kFolder + suffix;
}

// The game on the test server with the episode's real bundles; the stage is loaded by Open.
class ResourceDown : public ::testing::Test {
 protected:
  void SetUp() override {
    // The server serves its content folder's asset tree from disk.
    fs::path content = g.dataDir().parent_path() / "content" / "asset";
    // Both trees receive the same bytes, so only the requested path can tell a test which tree the
    // downloader chose.
    for (const char* assets : {"assets", "assets_test"}) {
      fs::create_directories(content / assets / kFolder);
      for (const char* suffix : kSuffixes) {
        std::string bytes = BuiltBundle(kFolder, suffix);
        // A fatal failure in SetUp keeps the test body from running, so missing content shows up
        // here and not as a puzzling download error.
        ASSERT_FALSE(bytes.empty()) << suffix;
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the next one is written. Binary mode keeps the zip bytes from being altered as
        // text.
        std::ofstream(content / assets / kFolder / (std::string(kFolder) + suffix),
                      std::ios::binary)
            << bytes;
      }
    }
    g.Launch();
    // Registering only stores the builder; it runs when Open loads the scene. The loading view and
    // bar are assigned inside it, ahead of the first frame in which the downloads start.
    g.app().scenes().Register("ResourceStage", [](engine::App& app) {
      game::EnsureKeepGoingObject(app);
      engine::Object* root = game::kit::CanvasRoot(app, "ResourceStage");
      engine::Object* loading = game::kit::Fill(root, "LoadingUI", game::kit::kPanel);
      auto& bar = game::kit::Bar(loading, "Bar", game::kit::kCenter, {0, 0}, {500, 30});
      auto& down = root->AddComponent<Resource_Down>();
      down.LoadingUI = loading;
      down.Loading_progress = &bar;
    });
  }

  // Opens the stage for the episode; returns after its first frame.
  void Open(bool resumed) {
    // Route 1's second episode, from its top or from a save.
    game::SaveRecord save;
    save.story = "main";
    save.ch = "1";
    save.ep = "2";
    // Both branches must lead to the same episode folder. What differs is the loading view: a
    // resumed game keeps it up during the downloads, a new one hides it at once.
    if (resumed)
      game::Session().Resume(save);
    else
      game::Session().Launch(rules::StoryKind::Main, "1", "2");
    ASSERT_EQ(game::Session().launch().folder, kFolder);
    g.app().scenes().Load("ResourceStage");
    g.h().Step();  // built
    g.h().Step();  // first frame: the downloads start
    ASSERT_TRUE(Downloader());
  }

  // Looked up afresh on each call instead of being cached, so it turns null once the stage is
  // gone; the leaving test relies on that.
  Resource_Down* Downloader() {
    engine::Object* root = g.h().Find("ResourceStage");
    return root ? root->GetComponent<Resource_Down>() : nullptr;
  }
  // Needs the stage to be loaded, since it dereferences the lookup without a check.
  Resource_Down& down() { return *Downloader(); }
  // Runs from 0 to 100 here, and each finished bundle adds 25.
  float Bar() { return down().Loading_progress->value(); }
  bool LoadingShown() { return g.h().IsShown("ResourceStage/LoadingUI"); }
  // Matches the folder as a whole path segment, "/m-1-2/", so requests to either asset tree count.
  // Repeats are kept and the journal's order is preserved, which lets the tests count retries by
  // size.
  std::vector<std::string> BundleRequests() {
    std::vector<std::string> paths;
    for (const auto& e : g.server().journal().Entries())
      if (e.path.find(std::string("/") + kFolder + "/") != std::string::npos)
        paths.push_back(e.path);
    return paths;
  }

  GameHarness g;
};

TEST_F(ResourceDown, NewEpisodeForATesterFetchesTheFourTestBundlesWithoutTheLoadingView) {
  // Has to be set before Open, whose second step already starts the downloads; it is what selects
  // the assets_test tree.
  game::ServerTool::isAdmin = true;
  Open(/*resumed=*/false);
  EXPECT_FALSE(LoadingShown());  // hidden at once for a new episode
  EXPECT_FALSE(down().Complete());
  ASSERT_TRUE(g.h().WaitForNetwork());
  g.h().Step();

  std::vector<std::string> sent = BundleRequests(), expected;
  for (const char* suffix : kSuffixes) expected.push_back(AssetPath("assets_test", suffix));
  // The order in which the four requests arrive is not part of the check, so both lists are
  // sorted. They stay vectors because a set would hide a bundle fetched twice.
  std::sort(sent.begin(), sent.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(sent, expected);
  // Bundles are keyed by file name without any path. Collecting the keys in a set makes the
  // comparison independent of the order in which the map is walked.
  std::set<std::string> keys;
  for (const auto& [key, bundle] : down().values) keys.insert(key);
  EXPECT_EQ(keys, (std::set<std::string>{"m-1-2-background", "m-1-2-backsound", "m-1-2-effectsound",
                                         "m-1-2-subimg"}));
  EXPECT_TRUE(down().Complete());
  EXPECT_TRUE(g.Lines("popup").empty());
  // what the stage reads: a picture named by the script in the background bundle
  auto backgrounds = down().LookUp(BundleType::BackGround);
  ASSERT_TRUE(backgrounds);
  EXPECT_TRUE(backgrounds->LoadSprite("ill_1_1"));
  // The lookup by type and the numbered slot must hand out the very same bundle object, not two
  // loads of it.
  EXPECT_EQ(down().resourceBundle[0], backgrounds);
}

TEST_F(ResourceDown, ResumedGameShowsTheBarRisingByQuartersThenHidesTheLoadingView) {
  Open(/*resumed=*/true);
  EXPECT_TRUE(LoadingShown());
  EXPECT_EQ(Bar(), 0);
  std::vector<float> values;
  std::vector<bool> shown;
  // Attached after Open, when the bar still reads 0, so it catches every later change. Each value
  // is stored with the view's visibility at that instant, which shows that the view is still up at
  // 100 and disappears only afterwards.
  down().Loading_progress->onValueChanged.AddListener([&](float v) {
    values.push_back(v);
    shown.push_back(LoadingShown());
  });
  ASSERT_TRUE(g.h().WaitForNetwork());
  g.h().Step();
  // Four bundles at 25 each. The exact list also rules out a skipped or repeated step, which a
  // check of the final value would miss.
  EXPECT_EQ(values, (std::vector<float>{25, 50, 75, 100}));
  EXPECT_EQ(shown, (std::vector<bool>{true, true, true, true}));
  EXPECT_FALSE(LoadingShown());
  EXPECT_TRUE(down().Complete());
  for (const char* suffix : kSuffixes)
    EXPECT_EQ(g.server().journal().Find(AssetPath("assets", suffix)).size(), 1u) << suffix;
}

// One unusable answer for the subimg bundle: the status and body that the override serves in place
// of the real file.
struct BadBundle {
  const char* name;
  int status;
  std::string body;
};

// GoogleTest finds this by argument lookup and prints the case name instead of dumping the bytes
// of a whole zip body.
void PrintTo(const BadBundle& b, std::ostream* out) {
  *out << b.name;
}

// A zip that holds files but no manifest: the manifest entry renamed in place.
std::string ZipWithoutManifest() {
  std::string bytes = BuiltBundle(kFolder, "-subimg");
  // A zip stores an entry's name in its local header and again in the central directory, so every
  // occurrence is replaced. Both names are 13 characters long, which keeps all offsets in the
  // archive valid, and the new name never matches the search, so the loop ends.
  for (size_t at = bytes.find("manifest.json"); at != std::string::npos;
       at = bytes.find("manifest.json", at))
    bytes.replace(at, 13, "manifest.jsox");
  return bytes;
}

// The base fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ResourceDownBadBundle : public ResourceDown,
                              public ::testing::WithParamInterface<BadBundle> {};

TEST_P(ResourceDownBadBundle, ShowsOneErrorStopsAtThreeQuartersAndTheStoryWaits) {
  // In place before Open, because the request goes out during it. The other three bundles still
  // come from disk.
  g.server().SetOverride(AssetPath("assets", "-subimg"), std::nullopt, GetParam().status,
                         GetParam().body);
  Open(/*resumed=*/true);
  ASSERT_TRUE(g.h().WaitForNetwork());
  // Lets the game run on after the network falls idle, so that a delayed automatic retry would
  // reach the journal and break the count of one below.
  g.h().Run(5);

  EXPECT_EQ(g.Lines("popup"), std::vector<std::string>{kError});
  // Three good bundles at 25 each; the failed one adds nothing, leaves its slot null and gets no
  // key in the map.
  EXPECT_EQ(Bar(), 75);
  EXPECT_EQ(down().resourceBundle[1], nullptr);
  EXPECT_EQ(down().values.count("m-1-2-subimg"), 0u);
  EXPECT_FALSE(down().Complete());
  EXPECT_TRUE(LoadingShown());
  EXPECT_EQ(g.server().journal().Find(AssetPath("assets", "-subimg")).size(), 1u);  // no retry
  EXPECT_TRUE(g.h().IsShown("KeepGoingObject/PopUp/popup/left"));
  EXPECT_EQ(g.h().TextOf("KeepGoingObject/PopUp/popup/left"), "다시 시도");
  EXPECT_EQ(g.h().TextOf("KeepGoingObject/PopUp/popup/right"), "나가기");
}

// ServerError carries a perfectly good bundle, so the status alone must reject it. The cases with
// status 200 must fail on content instead: no bytes, no zip, a zip cut to its first 900 bytes, and
// a readable zip without its manifest.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceDownBadBundle,
    ::testing::Values(BadBundle{"NotFound", 404, "ok"},
                      BadBundle{"ServerError", 500, BuiltBundle(kFolder, "-subimg")},
                      BadBundle{"Empty", 200, ""}, BadBundle{"NotAZip", 200, "PK-not-a-zip"},
                      BadBundle{"Truncated", 200, BuiltBundle(kFolder, "-subimg").substr(0, 900)},
                      BadBundle{"NoManifest", 200, ZipWithoutManifest()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResourceDown, TryAgainFetchesOnlyTheMissingBundleAndCompletes) {
  g.server().SetOverride(AssetPath("assets", "-backsound"), std::nullopt, 404, "");
  Open(/*resumed=*/true);
  ASSERT_TRUE(g.h().WaitForNetwork());
  ASSERT_EQ(Bar(), 75);
  // Must come before the click, or the second request would get the 404 again.
  g.server().ClearOverrides();

  ASSERT_TRUE(g.h().Click("KeepGoingObject/PopUp/popup/left"));
  EXPECT_FALSE(g.h().IsShown("KeepGoingObject/PopUp/popup"));
  ASSERT_TRUE(g.h().WaitForNetwork());
  g.h().Step();
  EXPECT_EQ(Bar(), 100);
  EXPECT_TRUE(down().Complete());
  EXPECT_FALSE(LoadingShown());
  // Still the single line from the first failure: the successful retry raises no popup of its own.
  EXPECT_EQ(g.Lines("popup"), std::vector<std::string>{kError});
  // The failed request plus the retry. The background bundle stays at one, and the total is 4 + 1
  // = 5.
  EXPECT_EQ(g.server().journal().Find(AssetPath("assets", "-backsound")).size(), 2u);
  EXPECT_EQ(g.server().journal().Find(AssetPath("assets", "-background")).size(), 1u);
  EXPECT_EQ(BundleRequests().size(), 5u);
}

TEST_F(ResourceDown, LeavingFromTheErrorGoesToMainAndUnloads) {
  g.server().SetOverride(AssetPath("assets", "-effectsound"), std::nullopt, 404, "");
  Open(/*resumed=*/false);
  ASSERT_TRUE(g.h().WaitForNetwork());
  // Holding a shared pointer keeps the bundle object itself alive after the scene is gone, so the
  // test can still ask whether its contents were unloaded.
  std::shared_ptr<engine::Bundle> background = down().resourceBundle[0];
  ASSERT_TRUE(background);
  auto sprite = background->LoadSprite("bg_study");
  ASSERT_TRUE(sprite && sprite->picture);

  // The right button is the way out; the left one would fetch the missing bundle again.
  ASSERT_TRUE(g.h().Click("KeepGoingObject/PopUp/popup/right"));
  ASSERT_TRUE(g.RunUntilScene("Main"));
  EXPECT_FALSE(Downloader());
  EXPECT_FALSE(background->IsLoaded());
  EXPECT_GT(sprite->picture->width, 0);  // what the stage took stays alive
  EXPECT_TRUE(g.LogContains("번들 언로드"));
  EXPECT_EQ(BundleRequests().size(), 4u);  // nothing tried again
}

TEST_F(ResourceDown, OkOnlyClosesTheErrorAndLaterPopupsDoNotRetry) {
  g.server().SetOverride(AssetPath("assets", "-subimg"), std::nullopt, 404, "");
  Open(/*resumed=*/false);
  ASSERT_TRUE(g.h().WaitForNetwork());
  // Closing with OK picks neither retry nor leave, so the screen stays where it is with an
  // incomplete set.
  ASSERT_TRUE(g.h().Click("KeepGoingObject/PopUp/popup/ok"));
  g.h().Step();
  // Another screen's two-button popup: its buttons are not this screen's retry.
  game::PopupManager::ins->ShowKeepPopUP("T", "M", "L", "R");
  ASSERT_TRUE(g.h().Click("KeepGoingObject/PopUp/popup/left"));
  ASSERT_TRUE(g.h().WaitForNetwork());
  // Still the four first requests. The popup layer is shared, so a left click on a later popup
  // must not reach the retry of an error already dismissed.
  EXPECT_EQ(BundleRequests().size(), 4u);
  EXPECT_EQ(g.app().scenes().Current(), "ResourceStage");
  EXPECT_FALSE(down().Complete());
}

}  // namespace
