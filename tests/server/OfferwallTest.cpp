// The offerwall service beside the game API: offers done once, points, and withdrawals that
// become coins on the game server only through its keyed postback.
#include <gtest/gtest.h>

#include "server/Offerwall.h"
#include "tests/server/ServerTestSupport.h"

namespace server::test {
namespace {

const std::string kWall = "/offerwall/api/";

// The game's database on either backend; the offerwall keeps its own SQLite file.
class OfferwallTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override { srv.SignUp("p1"); }
  int64_t Coins() { return *srv.server().store().Coins("p1"); }
  HttpResult Withdraw(const std::string& points) {
    return srv.Post(
        kWall + "withdraw",
        {{"app", "velmora"}, {"user", "p1"}, {"points", points}, {"description", "Coin"}});
  }
  HttpResult Complete(const std::string& offer) {
    return srv.Post(kWall + "complete", {{"app", "velmora"}, {"user", "p1"}, {"offer", offer}});
  }
  TestServer srv{GetParam()};
};

TEST_P(OfferwallTest, AnOfferIsDoneOnceAndItsPointsBecomeCoinsOnWithdrawal) {
  EXPECT_EQ(srv.Get(kWall + "points?app=velmora&user=p1").body, R"({"points":0})");
  EXPECT_EQ(Complete("survey").body, "ok");
  EXPECT_EQ(Complete("survey").body, "fail");  // done before
  EXPECT_EQ(Complete("nothing").body, "fail");
  EXPECT_EQ(srv.Get(kWall + "offers?app=velmora&user=p1").body,
            R"({"offers":[{"done":true,"id":"survey","points":7,"title":"설문 참여"},)"
            R"({"done":false,"id":"quiz","points":3,"title":"퀴즈 풀기"}]})");
  EXPECT_EQ(srv.Get(kWall + "points?app=velmora&user=p1").body, R"({"points":7})");

  EXPECT_EQ(Withdraw("8").body, "fail");  // more than there is
  EXPECT_EQ(Coins(), 30);
  EXPECT_EQ(Withdraw("7").body, R"({"points":7})");
  EXPECT_EQ(Coins(), 37);
  EXPECT_EQ(srv.Get(kWall + "points?app=velmora&user=p1").body, R"({"points":0})");
  // The coins came through the game API's postback, on the wire.
  auto postbacks = srv.server().journal().Find("offerwall_postback.php");
  ASSERT_EQ(postbacks.size(), 1u);
  EXPECT_NE(postbacks[0].body.find("points=7"), std::string::npos);
  EXPECT_NE(postbacks[0].body.find("uid=p1"), std::string::npos);
}

TEST_P(OfferwallTest, WithdrawalsTheServiceRefusesLeaveBothBalances) {
  ASSERT_TRUE(srv.server().offerwall().AdjustPoints("p1", 5));
  for (const char* bad : {"0", "-5", "x", ""}) EXPECT_EQ(Withdraw(bad).body, "fail") << bad;
  // A user the game server does not know: the postback is refused and the points stay.
  ASSERT_TRUE(srv.server().offerwall().AdjustPoints("stranger", 4));
  EXPECT_EQ(
      srv.Post(kWall + "withdraw",
               {{"app", "velmora"}, {"user", "stranger"}, {"points", "4"}, {"description", "Coin"}})
          .body,
      "fail");
  EXPECT_EQ(*srv.server().offerwall().Points("stranger"), 4);
  EXPECT_EQ(*srv.server().offerwall().Points("p1"), 5);
  EXPECT_EQ(Coins(), 30);
}

TEST_P(OfferwallTest, ThePostbackGrantsNothingWithoutTheKey) {
  for (const char* key : {"", "wrong-key"}) {
    auto reply = srv.Post("offerwall_postback.php",
                          {{"uid", "p1"}, {"points", "500"}, {"txid", "1"}, {"key", key}});
    EXPECT_EQ(reply.status, 403) << key;
  }
  EXPECT_EQ(Coins(), 30);
}

INSTANTIATE_TEST_SUITE_P(Backends, OfferwallTest, kBothBackends, BackendName);

}  // namespace
}  // namespace server::test
