// The ten puppet bundles at the end of the boot: progress, failures, the watchdog, the cache.
#include <gtest/gtest.h>

#include "engine/bundle/Bundle.h"
#include "engine/ui/Slider.h"
#include "game/assets/Puppet_Down.h"
#include "game/startup/InitManager.h"
#include "tests/harness/GameHarness.h"

namespace {

using harness::GameHarness;

float Bar(GameHarness& g) {
  return g.h().Find("Init/Loading/Bar")->GetComponent<engine::Slider>()->value();
}

// Matches may overlap because the search resumes one character after the last hit: "aa" is counted
// twice in "aaa". The report separators counted below can't overlap themselves, so there the
// result is the plain number of occurrences.
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Signs in through the button and returns once the network is idle. It returns void because the
// ASSERT macros need that; a failed one leaves only this function, not the calling test.
void Boot(GameHarness& g) {
  g.AddSignedInPlayer();
  g.Launch();
  ASSERT_TRUE(g.h().Click("Init/SocialLogin/SignInBtn"));
  ASSERT_TRUE(g.h().WaitForNetwork());
}

constexpr size_t kBundleLimit = 1 << 20;  // well above the test bundles

struct BrokenBundle {
  const char* name;
  int status;
  std::string body;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name for a failing
// parameter instead of the raw bytes of the struct.
void PrintTo(const BrokenBundle& c, std::ostream* out) {
  *out << c.name;
}

class OneBundleMissing : public ::testing::TestWithParam<BrokenBundle> {};

TEST_P(OneBundleMissing, ShowsOneErrorStopsAtNinetyAndReportsOnce) {
  GameHarness::Options options;
  options.maxBundleBytes = kBundleLimit;
  GameHarness g(options);
  // The override has to be in place before Boot, since the bundles are requested during it. The
  // letters count from a, so c_motion is the entry at index 2 of motionBundles.
  g.server().SetOverride("/starwick/admin/velmora/assets/puppet_new/c_motion", std::nullopt,
                         GetParam().status, GetParam().body);
  Boot(g);

  EXPECT_EQ(g.Lines("popup"), std::vector<std::string>{"Error | 네트워크가 원할하지 않습니다."});
  // Each bundle is worth ten points, so nine out of ten leave the bar at 90.
  EXPECT_EQ(Bar(g), 90);
  auto& down = *game::Puppet_Down::ins;
  EXPECT_EQ(down.motionBundles[2], nullptr);
  EXPECT_EQ(down.live.count("c_motion"), 0u);
  // The popup comes at once but the watchdog's report does not: the error log is still empty here
  // and holds exactly one entry after the Run below.
  EXPECT_TRUE(g.ErrorLogs().empty());

  g.h().Run(16);
  auto logs = g.ErrorLogs();
  ASSERT_EQ(logs.size(), 1u);
  const std::string& report = logs[0];
  EXPECT_TRUE(report.ends_with(" End -->  | 1.0")) << report;
  // The nine bundles that arrived each give one Start and one End. The failed one leaves no trace
  // in the report, so its absence is what identifies it.
  EXPECT_EQ(Count(report, " Start --> "), 9u);
  EXPECT_EQ(Count(report, " End --> "), 9u);
  EXPECT_NE(report.find("a Start --> a End --> "), std::string::npos);
  EXPECT_EQ(report.find("c_motion"), std::string::npos);
  EXPECT_EQ(g.app().scenes().Current(), "Init");
}

// The 404 fails by status, the second case has a good status but an unreadable body, and the third
// is 1048577 bytes, one over the limit set in the options.
INSTANTIATE_TEST_SUITE_P(Cases, OneBundleMissing,
                         ::testing::Values(BrokenBundle{"NotFound", 404, "ok"},
                                           BrokenBundle{"NotABundle", 200, "PK-not-a-zip"},
                                           BrokenBundle{"PastTheSizeLimit", 200,
                                                        std::string(kBundleLimit + 1, 'P')}),
                         [](const auto& info) { return std::string(info.param.name); });

// A peer that holds a bundle back (or drips it just fast enough for the low-speed limit) is cut
// off by the overall time limit, and the bundle fails like a missing one.
TEST(PuppetDown, ABundlePastTheOverallTimeLimitFails) {
  GameHarness::Options options;
  options.bundleTimeoutSeconds = 1;
  GameHarness g(options);
  // The reply is held for 2500 ms against a limit of one second. Its body is no bundle either, so
  // popup, bar and null entry would look the same if it did arrive; only the log check at the end
  // proves the timeout.
  g.server().SetOverride(server::Override{
      "/starwick/admin/velmora/assets/puppet_new/c_motion", std::nullopt, 200, "held back",
      "application/octet-stream", -1, std::chrono::milliseconds(2500)});
  Boot(g);
  EXPECT_EQ(g.Lines("popup"), std::vector<std::string>{"Error | 네트워크가 원할하지 않습니다."});
  EXPECT_EQ(Bar(g), 90);
  EXPECT_EQ(game::Puppet_Down::ins->motionBundles[2], nullptr);
  EXPECT_TRUE(g.LogContains("Operation timed out"));
}

// A bundle that drips (300 bytes a second) has not advanced as a download should: it fails as a
// dropped connection does, long before its overall time limit, and the retry is offered.
TEST(PuppetDown, ADrippingBundleFailsLikeADroppedConnection) {
  GameHarness::Options options;
  options.bundleLowSpeedSeconds = 2;
  GameHarness g(options);
  server::Override drip;
  drip.path = "/starwick/admin/velmora/assets/puppet_new/c_motion";
  drip.body = std::string(64 * 1024, 'D');
  drip.contentType = "application/octet-stream";
  drip.dripBytesPerSecond = 300;
  g.server().SetOverride(drip);
  const auto begun = std::chrono::steady_clock::now();
  Boot(g);
  EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(20));
  EXPECT_EQ(g.Lines("popup"), std::vector<std::string>{"Error | 네트워크가 원할하지 않습니다."});
  EXPECT_EQ(Bar(g), 90);
  EXPECT_EQ(game::Puppet_Down::ins->motionBundles[2], nullptr);
  EXPECT_TRUE(g.LogContains("Operation too slow"));
}

TEST(PuppetDown, AllTenBundlesFillTheBarAndNoWatchdogReport) {
  GameHarness g;
  Boot(g);
  EXPECT_EQ(Bar(g), 100);
  auto& down = *game::Puppet_Down::ins;
  EXPECT_TRUE(down.CompleteCheck());
  EXPECT_EQ(down.live.size(), 10u);
  ASSERT_TRUE(down.modelBundles[0]);
  EXPECT_EQ(down.modelBundles[0]->LoadText("a"), "assets/a");
  EXPECT_EQ(down.motionURL[4], g.server().AssetUrl() + "assets/puppet_new/e_motion");
  // Runs as long as the failing test above does before it finds its report, so an empty log here
  // means the watchdog stayed quiet, not that it had no time yet.
  g.h().Run(16);
  EXPECT_TRUE(g.ErrorLogs().empty());
}

TEST(PuppetDown, ASecondBootInTheSameProcessTakesTheBundlesFromTheCache) {
  GameHarness g;
  Boot(g);
  ASSERT_TRUE(g.RunUntilScene("Main", 4));
  // Marks the end of the first boot in the journal; the loop below starts at this entry, so the
  // ten downloads of that boot are not counted.
  const size_t requests = g.server().journal().Size();

  g.app().scenes().Load("Init");  // the downloader survived: its cache is still full
  g.h().Frames(2);
  ASSERT_TRUE(g.h().WaitForNetwork());
  size_t puppetRequests = 0;
  auto entries = g.server().journal().Entries();
  for (size_t i = requests; i < entries.size(); ++i)
    puppetRequests += entries[i].path.find("/puppet_new/") != std::string::npos;
  EXPECT_EQ(puppetRequests, 0u);
  EXPECT_EQ(Bar(g), 100);
  EXPECT_TRUE(g.RunUntilScene("Main", 4));
}

TEST(PuppetDown, AReloadUnloadsAndDownloadsAllTenAgain) {
  GameHarness g;
  Boot(g);
  auto first = game::Puppet_Down::ins->modelBundles[0];
  // What the retry runs (the button itself shows only after a failure).
  g.h().Find("Init/Managers")->GetComponent<game::InitManager>()->ReLoading();
  EXPECT_FALSE(first->IsLoaded());
  ASSERT_TRUE(g.h().WaitForNetwork());
  EXPECT_EQ(g.Requests("/starwick/admin/velmora/assets/puppet_new/a").size(), 2u);
  EXPECT_EQ(Bar(g), 100);
  EXPECT_TRUE(g.RunUntilScene("Main", 4));
}

}  // namespace
