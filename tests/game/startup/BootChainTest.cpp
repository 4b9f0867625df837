// The boot chain against the reference server: every step's failure, refusal and success.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/common/ServerTool.h"
#include "game/startup/InitManager.h"
#include "tests/harness/GameHarness.h"

namespace {

using harness::GameHarness;

// Signs a player in on the Init scene and follows the requests that lead to Main, often with one
// server reply replaced. BootStep runs a table of such replacements and compares the loading line,
// error logs and popups left behind; the single tests cover retries, time and size limits, blocked
// and tester accounts, versions, and the intro's timing. Each test builds its own GameHarness and
// has to prepare players, lists and the first override before signing in. Waiting for the network
// passes no game time, so the chain can finish or stop while the intro is still playing.
constexpr const char* kNetwork = "네트워크 | 네트워크가 원할하지 않습니다.";

// Runs up to 100 when loading is complete. Find and GetComponent are used unchecked, so call it
// only while the Init scene is up, before Main replaces it.
float Bar(GameHarness& g) {
  return g.h().Find("Init/Loading/Bar")->GetComponent<engine::Slider>()->value();
}

game::InitManager& Boot(GameHarness& g) {
  return *g.h().Find("Init/Managers")->GetComponent<game::InitManager>();
}

// Returns once the network is quiet, whether the chain completed or stopped, so callers must check
// which. A failed ASSERT leaves only this helper, not the test.
void SignInAndBoot(GameHarness& g) {
  ASSERT_TRUE(g.h().Click("Init/SocialLogin/SignInBtn"));
  ASSERT_TRUE(g.h().WaitForNetwork());
}

struct StepCase {
  const char* name;
  // An empty path means that no reply is overridden, as in AllSucceed.
  const char* path;  // overridden path (endpoint name or full path)
  // Tells apart steps that share an endpoint: getuser.php serves the user read, updateVersion and
  // setFuid. An empty optional and "" are different values here.
  std::optional<std::string> mode;
  int status;
  const char* body;
  // Compared only when Main is not reached, so rows that reach it leave this empty.
  const char* lastLoading;  // the loading line the screen is left with
  const char* errorLog;     // the error log posted ("" none); "{api}" is the game API base
  const char* popup;        // the keep popup shown ("" none)
  bool reachesMain;
  bool linkedAccountDiffers = false;  // the server's gid is null, so the account is updated
};
// GoogleTest finds this through the argument's namespace and prints the case's name in failure
// messages in place of the struct's raw bytes. It has to stay in the same namespace as StepCase.
void PrintTo(const StepCase& c, std::ostream* out) {
  *out << c.name;
}

// The API base is known only once a harness exists, so the table holds a placeholder.
// "{api}init.php" becomes the base followed by init.php. Only the first placeholder is replaced,
// and text without one comes back unchanged.
std::string Expand(std::string text, const GameHarness& g) {
  const std::string api = "{api}";
  if (auto at = text.find(api); at != std::string::npos)
    text.replace(at, api.size(), g.settings().apiBase);
  return text;
}

class BootStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(BootStep, FailureRefusalOrSuccess) {
  const StepCase& c = GetParam();
  GameHarness g;
  if (c.linkedAccountDiffers)
    g.AddPlayer(g.uid(), "아가씨", g.LocalAccountIds().first, std::nullopt);
  else
    g.AddSignedInPlayer();
  if (c.path[0]) g.server().SetOverride(c.path, c.mode, c.status, c.body);
  g.Launch();
  // Nothing loads and nothing has failed before the sign-in: neither the bar nor the retry.
  EXPECT_FALSE(g.h().IsShown("Init/Loading/Bar"));
  EXPECT_FALSE(g.h().IsShown("Init/Loading/ReloadBtn"));
  SignInAndBoot(g);
  const bool main = g.RunUntilScene("Main", 4);

  EXPECT_EQ(main, c.reachesMain);
  if (!c.reachesMain) {
    EXPECT_EQ(g.LastLoading(), c.lastLoading);
    // Stopped short: the retry shows, the bar (nothing loads now) does not.
    EXPECT_TRUE(g.h().IsShown("Init/Loading/ReloadBtn"));
    EXPECT_FALSE(g.h().IsShown("Init/Loading/Bar"));
  }
  EXPECT_EQ(g.Lines("retry"),
            c.reachesMain ? std::vector<std::string>{} : std::vector<std::string>{"shown"});
  std::vector<std::string> expectedLogs;
  if (c.errorLog[0]) expectedLogs.push_back(Expand(c.errorLog, g));
  EXPECT_EQ(g.ErrorLogs(), expectedLogs);
  std::vector<std::string> expectedPopups;
  if (c.popup[0]) expectedPopups.push_back(c.popup);
  EXPECT_EQ(g.Lines("popup"), expectedPopups);
}

// Full server paths of the two probed bases. They serve as override paths, and kApiBase also as a
// request filter that shows whether the chain got past the blocked list.
const char* kAssetBase = "/starwick/admin/velmora/";
const char* kApiBase = "/_API/velmora/";

// A failed request (5xx) posts no error log, while a refusal, status 200 with the body "fail",
// does; the " fail\n" row shows that surrounding white space does not matter. Most steps stop the
// chain, but the version log and the account update do not, so their rows still reach Main. The
// asset probe accepts any answer, whereas the API probe treats "fail" as a refusal.
INSTANTIATE_TEST_SUITE_P(
    Steps, BootStep,
    ::testing::Values(
        StepCase{"AllSucceed", "", {}, 0, "", "", "", "", true},
        StepCase{"ConfigFails", "get_config.php", "", 500, "", "설정 불러오는중..", "", "", false},
        StepCase{"ConfigRefused", "get_config.php", "", 200, " fail\n", "설정 불러오는중..",
                 "GetConfig Fail! : {api}get_config.php", "", false},
        // The probe does not read the body: "fail" from the asset server is an answer.
        StepCase{"AssetProbeAnswersFail", kAssetBase, {}, 200, "fail", "", "", "", true},
        StepCase{"BlockedListFails", "get_script_test.php", "blackuser", 500, "",
                 "제한유저 체크하는중..", "", "", false},
        StepCase{"BlockedListRefused", "get_script_test.php", "blackuser", 200, "fail",
                 "제한유저 체크하는중..",
                 "GetBlackUser Fail! : {api}get_script_test.php?mode=blackuser", "", false},
        StepCase{
            "ApiProbeFails", kApiBase, {}, 503, "", "네트워크 체크하는중..", "", kNetwork, false},
        StepCase{"ApiProbeRefused",
                 kApiBase,
                 {},
                 200,
                 "fail",
                 "네트워크 체크하는중..",
                 "CheckNetwork Fail! : {api}",
                 "",
                 false},
        StepCase{"UserReadFails", "getuser.php", "", 500, "", "유저정보 로드하는중..", "", "",
                 false},
        // Replies of the wrong shape end their step quietly.
        StepCase{"UserReadNotJson", "getuser.php", "", 200, "<html>", "유저정보 로드하는중..", "",
                 "", false},
        StepCase{"UserReadEmptyList", "getuser.php", "", 200, R"({"data":[]})",
                 "유저정보 로드하는중..", "", "", false},
        StepCase{"ConfigWithoutList", "get_config.php", "", 200, R"({"config":"x"})",
                 "설정 불러오는중..", "", "", false},
        StepCase{"TesterListFails", "get_script_test.php", "testuid", 500, "", "관리자체크 중...",
                 "", "", false},
        StepCase{"TesterListRefused", "get_script_test.php", "testuid", 200, "fail",
                 "관리자체크 중...", "CheckAdmin Fail!", "", false},
        StepCase{"VersionFails", "init.php", {}, 500, "", "버전 체크하는중..", "", "", false},
        StepCase{"VersionRefused",
                 "init.php",
                 {},
                 200,
                 "fail",
                 "버전 체크하는중..",
                 "CheckVersion Fail : {api}init.php",
                 "",
                 false},
        StepCase{"VersionNotADecimal",
                 "init.php",
                 {},
                 200,
                 R"({"update":"new"})",
                 "버전 체크하는중..",
                 "",
                 "",
                 false},
        StepCase{"VersionLogFails", "getuser.php", "updateVersion", 500, "", "", "", "", true},
        StepCase{"VersionLogRefused", "getuser.php", "updateVersion", 200, "fail", "",
                 "UpdateLogVersion Fail! : {api}getuser.php", "", true},
        StepCase{"AccountUpdateRefused", "getuser.php", "setFuid", 200, "fail", "",
                 "유저정보 fuid Fail! : {api}getuser.php", "", true, true},
        StepCase{"ConfigAssetUrlNotAbsolute", "get_config.php", "", 200,
                 R"({"config":[{"asset_url":"starwick/"}]})", "", "", "", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BootChain, AProbeTriesTheConfiguredBaseOnceAndTheFallbackThreeTimes) {
  // A configured asset base on a closed port, and a fallback that answers 503.
  GameHarness::Options options;
  options.serverAssetUrl = "http://127.0.0.1:9/starwick/admin/velmora/";
  GameHarness g(options);
  g.AddSignedInPlayer();
  g.server().SetOverride(kAssetBase, std::nullopt, 503, "");
  g.Launch();
  SignInAndBoot(g);

  // Each log is posted without waiting for the one before, on a connection of its own, so
  // the server may receive them in any order: the test checks which were sent, not when.
  const std::string fallback = g.settings().fallbackAssetBase;
  EXPECT_THAT(g.ErrorLogs(),
              ::testing::UnorderedElementsAre(options.serverAssetUrl + " 연결안됨",
                                              fallback + " 연결안됨", fallback + " 연결안됨",
                                              fallback + " 연결안됨", "모든 서버 연결안됨"));
  EXPECT_EQ(g.Lines("popup"), std::vector<std::string>{kNetwork});
  EXPECT_TRUE(g.Requests("get_script_test.php", "blackuser").empty());

  // The retry budget is spent for this screen: after a reload the first failure is final.
  ASSERT_TRUE(g.h().Click("Init/Loading/ReloadBtn"));
  ASSERT_TRUE(g.h().WaitForNetwork());
  auto logs = g.ErrorLogs();
  ASSERT_EQ(logs.size(), 7u);
  EXPECT_THAT(
      std::vector<std::string>(logs.begin() + 5, logs.end()),
      ::testing::UnorderedElementsAre(options.serverAssetUrl + " 연결안됨", "모든 서버 연결안됨"));
  EXPECT_EQ(g.Lines("popup").size(), 2u);
  EXPECT_EQ(Boot(g).CheckCount, 3);
}

TEST(BootChain, ARequestPastTheTimeLimitIsAFailedRequest) {
  GameHarness::Options options;
  // Far below the 2000 ms delay set on the reply, so the limit is certain to expire first.
  options.requestTimeoutSeconds = 0.3;
  GameHarness g(options);
  g.AddSignedInPlayer();
  // The delayed body is a well-formed, empty blocked list that would let the player through. Only
  // the delay can make this step fail.
  g.server().SetOverride(
      server::Override{"get_script_test.php", "blackuser", 200, R"({"data":[{"content":""}]})",
                       "text/plain; charset=utf-8", -1, std::chrono::milliseconds(2000)});
  g.Launch();
  SignInAndBoot(g);
  EXPECT_EQ(g.LastLoading(), "제한유저 체크하는중..");
  EXPECT_TRUE(g.Requests(kApiBase).empty());  // the chain stopped there
  // A timeout is handled like a failed status, not like a refusal, so no error log is posted.
  EXPECT_TRUE(g.ErrorLogs().empty());
}

// A reply that would read well but passes the size limit of game API replies (4 MiB) is cut
// off while it arrives and fails like a dropped connection.
TEST(BootChain, AReplyPastTheSizeLimitIsAFailedRequest) {
  GameHarness g;
  g.AddSignedInPlayer();
  std::string padded = R"({"data":[{"content":""}]})";
  // Pads with spaces to one byte over the limit. White space after the closing brace keeps the
  // JSON valid, so size is the only reason for the reply to fail.
  padded.resize(g.settings().maxApiReplyBytes + 1, ' ');
  g.server().SetOverride("get_script_test.php", "blackuser", 200, padded);
  g.Launch();
  SignInAndBoot(g);
  EXPECT_EQ(g.LastLoading(), "제한유저 체크하는중..");
  EXPECT_TRUE(g.Requests(kApiBase).empty());  // the chain stopped there
  EXPECT_TRUE(g.ErrorLogs().empty());
  // The loading line alone would look the same for any failure of this step; the logged message
  // proves that the limit, 4 x 1024 x 1024 bytes, was the cause.
  EXPECT_TRUE(g.LogContains("reply larger than 4194304 bytes"));
}

TEST(BootChain, ABlockedUidStopsWithThePopup) {
  GameHarness g;
  g.AddSignedInPlayer();
  // A different uid goes in first, so the player has to be found in a list of several, not just as
  // its sole entry.
  g.server().store().AddToList(server::UidList::Blocked, "someone-else");
  g.server().store().AddToList(server::UidList::Blocked, g.uid());
  g.Launch();
  SignInAndBoot(g);
  // Gives the intro time to end, so the final check shows that Main stays closed even then.
  g.h().Run(4);

  EXPECT_EQ(g.Lines("popup"),
            std::vector<std::string>{"이용 불가 | 이용이 불가한 계정입니다.\n 문의 바랍니다."});
  EXPECT_TRUE(g.Requests(kApiBase).empty());
  EXPECT_TRUE(g.Requests("getuser.php").empty());
  EXPECT_EQ(g.app().scenes().Current(), "Init");
}

TEST(BootChain, AUidFollowedByACarriageReturnIsNotBlocked) {
  GameHarness g;
  g.AddSignedInPlayer();
  g.server().SetOverride("get_script_test.php", "blackuser", 200,
                         R"({"data":[{"content":")" + g.uid() + R"(\r\nother"}]})");
  g.Launch();
  SignInAndBoot(g);
  EXPECT_TRUE(g.RunUntilScene("Main", 4));
  EXPECT_EQ(g.h().Find("Init/Managers"), nullptr);  // the start-up screen is gone
}

TEST(BootChain, ATesterUidTakesTestAssetsAndStaysATesterAfterAReload) {
  GameHarness g;
  g.AddSignedInPlayer();
  g.server().store().AddToList(server::UidList::Testers, g.uid());
  g.Launch();
  SignInAndBoot(g);
  EXPECT_TRUE(game::ServerTool::isAdmin);
  EXPECT_EQ(g.Requests("/starwick/admin/velmora/assets_test/puppet_new/a").size(), 1u);
  EXPECT_EQ(g.Requests("/starwick/admin/velmora/assets_test/puppet_new/e_motion").size(), 1u);
  size_t puppetRequests = 0, testRequests = 0;
  for (const auto& r : g.server().journal().Entries()) {
    if (r.path.find("/puppet_new/") == std::string::npos) continue;
    ++puppetRequests;
    testRequests += r.path.find("/assets_test/puppet_new/") != std::string::npos;
  }
  EXPECT_EQ(puppetRequests, 10u);
  EXPECT_EQ(testRequests, 10u);
  EXPECT_EQ(Bar(g), 100);

  // A reload while the intro still plays (what the retry runs; the button itself shows only
  // after a failure): the tester list now fails, the flag stays.
  g.server().SetOverride("get_script_test.php", "testuid", 500, "");
  EXPECT_FALSE(g.h().IsShown("Init/Loading/ReloadBtn"));
  Boot(g).ReLoading();
  ASSERT_TRUE(g.h().WaitForNetwork());
  EXPECT_TRUE(game::ServerTool::isAdmin);
  EXPECT_EQ(g.Requests("/starwick/admin/velmora/assets_test/puppet_new/a").size(), 2u);
  EXPECT_TRUE(g.Requests("/starwick/admin/velmora/assets/puppet_new/a").empty());
  EXPECT_EQ(Bar(g), 100);
  EXPECT_TRUE(g.RunUntilScene("Main", 4));
  EXPECT_EQ(g.Lines("scene"), (std::vector<std::string>{"Init", "Main"}));
}

TEST(BootChain, ANewerServerVersionShowsTheUpdateBoxAndStillLogsTheVersion) {
  GameHarness::Options options;
  // The server announces 1.6 while the game runs as 1.5, so the update box is due.
  options.update = "1.6";
  options.version = "1.5";
  GameHarness g(options);
  g.AddSignedInPlayer();
  g.Launch();
  SignInAndBoot(g);
  // Long enough for the intro to end, so that staying on Init is due to the update box and not to
  // the intro.
  g.h().Run(4);

  EXPECT_TRUE(g.h().IsShown("Init/UpdatePopUp"));
  EXPECT_EQ(g.Lines("popup").size(), 1u);
  auto versionLogs = g.Requests("getuser.php", "updateVersion");
  ASSERT_EQ(versionLogs.size(), 1u);
  // The whole body is compared, including the order of its fields. The version sent is the running
  // 1.5, not the 1.6 on offer.
  EXPECT_EQ(versionLogs[0].body,
            "uid=" + g.uid() + "&mode=updateVersion&service=velmora&version=1.5");
  EXPECT_EQ(g.app().scenes().Current(), "Init");
  // With an update pending, the chain ends before the puppet assets are fetched.
  EXPECT_TRUE(g.Requests("/starwick/admin/velmora/assets/puppet_new/a").empty());

  ASSERT_TRUE(g.h().Click("Init/UpdatePopUp/UpdateBtn"));
  EXPECT_EQ(g.device().openedLinks(), std::vector<std::string>{g.settings().storePage});
}

TEST(BootChain, MainOpensWhenTheBarIsFullOnlyAfterTheIntroEnds) {
  GameHarness g;
  g.AddSignedInPlayer();
  g.Launch();
  SignInAndBoot(g);  // time stands still while the network works
  EXPECT_EQ(Bar(g), 100);
  EXPECT_TRUE(g.h().IsShown("Init/IntroMovie"));
  g.h().Frames(10);
  EXPECT_EQ(g.app().scenes().Current(), "Init");
  EXPECT_TRUE(g.RunUntilScene("Main", 4));
  EXPECT_EQ(game::ServerTool::userName, "아가씨");
}

TEST(BootChain, MainOpensWhenTheBarFillsAfterTheIntroHasEnded) {
  GameHarness::Options options;
  options.fakeIdentity = true;
  GameHarness g(options);
  g.AddSignedInPlayer();
  // Hold keeps the sign-in answer back until Release, so the intro can end before any of the chain
  // has run. It has to be set before the button is clicked.
  g.fakeProvider().outcome = engine::FakeIdentityProvider::Outcome::Hold;
  g.Launch();
  // SignInAndBoot is not used because its network wait belongs after Release in this test.
  ASSERT_TRUE(g.h().Click("Init/SocialLogin/SignInBtn"));
  g.h().Tap("Init/IntroMovie");  // a touch ends the intro
  EXPECT_FALSE(g.h().IsShown("Init/IntroMovie"));
  // The intro is over but the bar is not full, so these frames must not open Main.
  g.h().Frames(5);
  EXPECT_EQ(g.app().scenes().Current(), "Init");

  g.fakeProvider().Release();
  ASSERT_TRUE(g.h().WaitForNetwork());  // no game time passes
  // Reached without running frames or game time after the wait, so the filling bar itself opens
  // the scene once the intro is over.
  EXPECT_EQ(g.app().scenes().Current(), "Main");
  EXPECT_TRUE(g.h().IsShown("KeepGoingObject"));
  EXPECT_TRUE(g.h().IsShown("MenuBar"));
  // Only the menu entries of screens the game has can be pressed.
  for (const char* entry : {"Main", "Gallery", "MyVell", "Shop"})
    EXPECT_EQ(g.h()
                  .Find(std::string("MenuBar/Bar/") + entry)
                  ->GetComponent<engine::Button>()
                  ->interactable,
              g.app().scenes().Has(entry))
        << entry;
  // The first opening shows the sister app's box over the menu's story buttons.
  EXPECT_TRUE(g.h().IsShown("MainPopups/QuenwickAppBox"));
  EXPECT_FALSE(g.h().IsShown("MenuBar/Prologue"));
}

}  // namespace
