// The offerwall service beside the game API: offers done once, points, and withdrawals that
// become coins on the game server only through its keyed postback.
#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "server/Offerwall.h"
#include "tests/server/ServerTestSupport.h"

namespace server::test {
namespace {

const std::string kWall = "/offerwall/api/";
const std::string kKey = "wall-key";

Override Once(int status, const std::string& body) {
  Override o;
  o.path = "offerwall_postback.php";
  o.status = status;
  o.body = body;
  o.times = 1;
  return o;
}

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
  TestServer srv{GetParam(), [](Config& c) {
                   c.offerwallPostbackTimeout = std::chrono::milliseconds(300);
                   c.offerwallKey = kKey;
                 }};
};

// Holds the game database's player rows for a while, as a slow or stuck database would:
// every grant waits for them.
class HeldGameDatabase {
 public:
  HeldGameDatabase(Backend backend, const std::string& location) {
    if (backend == Backend::Sqlite) {
      sqlite3_open(location.c_str(), &sqlite_);
      sqlite3_exec(sqlite_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    } else {
      pg_ = PQconnectdb(location.c_str());
      PQclear(PQexec(pg_, "BEGIN; LOCK TABLE players IN ACCESS EXCLUSIVE MODE"));
    }
  }
  void Release() {
    if (sqlite_) sqlite3_exec(sqlite_, "COMMIT", nullptr, nullptr, nullptr);
    if (sqlite_) sqlite3_close(sqlite_);
    if (pg_) PQclear(PQexec(pg_, "COMMIT"));
    if (pg_) PQfinish(pg_);
    sqlite_ = nullptr;
    pg_ = nullptr;
  }
  ~HeldGameDatabase() { Release(); }

 private:
  sqlite3* sqlite_ = nullptr;
  PGconn* pg_ = nullptr;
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

TEST_P(OfferwallTest, AWithdrawalWhosePostbackTimedOutBecomesCoinsOnce) {
  ASSERT_TRUE(srv.server().offerwall().AdjustPoints("p1", 6));
  HeldGameDatabase held(GetParam(), srv.database().location());
  // The postback waits on the database longer than the offerwall waits for its answer.
  EXPECT_EQ(Withdraw("6").body, "fail");
  EXPECT_EQ(*srv.server().offerwall().Points("p1"), 0);  // pending: not given back
  held.Release();
  // The grant that was waiting goes through; the retry with the same txid answers "ok".
  for (int i = 0; i < 100 && Coins() == 30; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(srv.Get(kWall + "points?app=velmora&user=p1").body, R"({"points":0})");
  EXPECT_EQ(Withdraw("6").body, "fail");  // nothing left to withdraw
  EXPECT_EQ(Coins(), 36);
  auto postbacks = srv.server().journal().Find("offerwall_postback.php");
  ASSERT_EQ(postbacks.size(), 2u);
  EXPECT_EQ(postbacks[0].body, postbacks[1].body);  // the same txid both times
}

TEST_P(OfferwallTest, APendingWithdrawalTheGameServerRefusesGivesThePointsBack) {
  ASSERT_TRUE(srv.server().offerwall().AdjustPoints("p1", 5));
  srv.server().SetOverride(Once(503, "busy"));
  EXPECT_EQ(Withdraw("5").body, "fail");
  EXPECT_EQ(*srv.server().offerwall().Points("p1"), 0);  // a 503 says nothing: pending
  srv.server().SetOverride(Once(200, "fail"));
  EXPECT_EQ(srv.Get(kWall + "points?app=velmora&user=p1").body, R"({"points":5})");
  EXPECT_EQ(srv.Get(kWall + "points?app=velmora&user=p1").body, R"({"points":5})");  // once
  EXPECT_EQ(Coins(), 30);
}

TEST_P(OfferwallTest, AReplayedPostbackGrantsOnce) {
  Form postback{{"uid", "p1"}, {"points", "4"}, {"txid", "77"}, {"key", kKey}};
  EXPECT_EQ(srv.Post("offerwall_postback.php", postback).body, "ok");
  EXPECT_EQ(srv.Post("offerwall_postback.php", postback).body, "ok");
  EXPECT_EQ(Coins(), 34);
  Form other{{"uid", "p1"}, {"points", "9"}, {"txid", "77"}, {"key", kKey}};
  EXPECT_EQ(srv.Post("offerwall_postback.php", other).body, "fail");  // another grant's txid
  EXPECT_EQ(Coins(), 34);
}

TEST_P(OfferwallTest, ParallelWithdrawalsGrantEachPointOnce) {
  ASSERT_TRUE(srv.server().offerwall().AdjustPoints("p1", 5));
  std::atomic<int> withdrawn{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      if (Withdraw("1").body == R"({"points":1})") ++withdrawn;
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(withdrawn.load(), 5);
  EXPECT_EQ(Coins(), 35);
  EXPECT_EQ(*srv.server().offerwall().Points("p1"), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, OfferwallTest, kBothBackends, BackendName);

}  // namespace
}  // namespace server::test
