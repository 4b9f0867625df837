// Coins, slots and rewards under many clients at once: a balance never goes below zero and
// no update is lost.
#include <httplib.h>
#include <libpq-fe.h>

#include <atomic>
#include <thread>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "tests/server/ServerTestSupport.h"

namespace server::test {
namespace {

// Runs body(thread index) on count threads at once and waits for all of them.
template <typename Body>
void OnThreads(int count, Body body) {
  std::vector<std::thread> threads;
  for (int t = 0; t < count; ++t) threads.emplace_back(body, t);
  for (auto& thread : threads) thread.join();
}

std::string Form(const std::vector<std::pair<std::string, std::string>>& fields) {
  return EncodeForm(fields);
}

class Concurrency : public ::testing::TestWithParam<Backend> {};

TEST_P(Concurrency, ManySpendersNeverOverdraw) {
  TestServer srv(GetParam());
  srv.SignUp("p1");                                                               // 30 coins
  ASSERT_EQ(srv.server().store().GrantCoins("p1", 70, "test"), WriteResult::Ok);  // 100

  constexpr int kThreads = 16;
  constexpr int kSpendsEach = 15;  // 240 attempts of 1 coin on a balance of 100
  std::atomic<int> accepted{0};
  std::atomic<int> refused{0};
  OnThreads(kThreads, [&](int) {
    httplib::Client client("127.0.0.1", srv.server().Port());
    for (int i = 0; i < kSpendsEach; ++i) {
      auto r = client.Post(
          "/_API/velmora/update_coin.php",
          Form({{"mode", "consume_coin"}, {"uid", "p1"}, {"service", "velmora"}, {"coin", "1"}}),
          "application/x-www-form-urlencoded");
      if (r && r->body == "ok") ++accepted;
      if (r && r->body == "fail") ++refused;
    }
  });
  EXPECT_EQ(accepted.load(), 100);
  EXPECT_EQ(refused.load(), kThreads * kSpendsEach - 100);
  EXPECT_EQ(srv.Get("getuser.php?mode=getCoinInfo&uid=p1&service=velmora").body, "0");
}

TEST_P(Concurrency, GrantsAndSpendsTogetherLoseNoUpdate) {
  TestServer srv(GetParam());
  srv.SignUp("p1");  // 30 coins
  std::atomic<int> spent{0};
  constexpr int kGrants = 200;
  OnThreads(12, [&](int t) {
    if (t < 4) {
      for (int i = 0; i < kGrants / 4; ++i) {
        EXPECT_EQ(srv.server().store().GrantCoins("p1", 1, "test"), WriteResult::Ok);
      }
      return;
    }
    httplib::Client client("127.0.0.1", srv.server().Port());
    for (int i = 0; i < 40; ++i) {
      auto r = client.Post(
          "/_API/velmora/update_coin.php",
          Form({{"mode", "consume_coin"}, {"uid", "p1"}, {"service", "velmora"}, {"coin", "2"}}),
          "application/x-www-form-urlencoded");
      if (r && r->body == "ok") ++spent;
    }
  });
  auto balance = srv.server().store().Coins("p1");
  ASSERT_TRUE(balance.has_value());
  EXPECT_GE(*balance, 0);
  EXPECT_EQ(*balance, 30 + kGrants - 2 * spent.load());
}

// Eight taps on one item at once, each the client's spend and then its purchase: the item is
// owned once and paid once, whatever order the requests meet in.
TEST_P(Concurrency, RacingPurchasesOfOneItemChargeOnce) {
  TestServer srv(GetParam());
  srv.SignUp("p1");                                                               // 30 coins
  ASSERT_EQ(srv.server().store().GrantCoins("p1", 70, "test"), WriteResult::Ok);  // 100
  std::atomic<int> bought{0};
  OnThreads(8, [&](int) {
    httplib::Client client("127.0.0.1", srv.server().Port());
    auto spend = client.Post(
        "/_API/velmora/update_coin.php",
        Form({{"mode", "consume_coin"}, {"uid", "p1"}, {"service", "velmora"}, {"coin", "10"}}),
        "application/x-www-form-urlencoded");
    if (!spend || spend->body != "ok") return;
    auto buy = client.Post("/_API/velmora/get_myvell.php",
                           Form({{"mode", "set_myvell"},
                                 {"uid", "p1"},
                                 {"ch", "1"},
                                 {"category", "clothes"},
                                 {"item", "A_2_p"},
                                 {"price", "10"}}),
                           "application/x-www-form-urlencoded");
    if (buy && buy->body == "ok") ++bought;
  });
  EXPECT_EQ(bought.load(), 8);
  EXPECT_EQ(srv.Get("getuser.php?mode=getCoinInfo&uid=p1&service=velmora").body, "90");
  EXPECT_EQ(srv.Get("get_myvell.php?mode=get_myvell&ch=1&category=clothes&uid=p1").body,
            R"({"data":["A_2_p"]})");
}

TEST_P(Concurrency, SlotPurchasesStopAtTheLimit) {
  TestServer srv(GetParam());
  srv.SignUp("p1");
  ASSERT_EQ(srv.server().store().GrantCoins("p1", 40 * 12, "test"), WriteResult::Ok);
  std::atomic<int> bought{0};
  OnThreads(10, [&](int) {
    httplib::Client client("127.0.0.1", srv.server().Port());
    for (int i = 0; i < 4; ++i) {
      auto spend = client.Post(
          "/_API/velmora/update_coin.php",
          Form({{"mode", "consume_coin"}, {"uid", "p1"}, {"service", "velmora"}, {"coin", "12"}}),
          "application/x-www-form-urlencoded");
      ASSERT_TRUE(spend && spend->body == "ok");
      auto r = client.Get("/_API/velmora/update_coin.php?mode=set_slot&uid=p1&service=velmora");
      if (r && r->body != "fail") ++bought;
    }
  });
  EXPECT_EQ(bought.load(), 14);  // from 2 to 16
  EXPECT_EQ(srv.Get("set_proceed.php?mode=userSlotCheck&uid=p1").body, "16");
  EXPECT_EQ(srv.server().store().Coins("p1"), 30 + 40 * 12 - 14 * 12);  // losers paid nothing
}

TEST_P(Concurrency, ARewardIsGrantedOnce) {
  TestServer srv(GetParam());
  srv.SignUp("p1");
  std::atomic<int> granted{0};
  OnThreads(8, [&](int) {
    httplib::Client client("127.0.0.1", srv.server().Port());
    auto r = client.Post(
        "/_API/velmora/update_coin.php",
        Form({{"mode", "free_app_install"}, {"uid", "p1"}, {"item", "org.example.garden"}}),
        "application/x-www-form-urlencoded");
    if (r && r->body == "ok") ++granted;
  });
  EXPECT_EQ(granted.load(), 1);
  EXPECT_EQ(srv.Get("getuser.php?mode=getCoinInfo&uid=p1&service=velmora").body, "40");
}

// The client's purchase: a spend, then the thing it pays for, as two requests. Clients that
// race for the last slot or for one episode pay for it once: the spend of each loser is given
// back.
struct RaceCase {
  const char* name;
  int startSlots;
  std::string price;
  std::string purchase;  // the request after the spend
  int coinsAfter;
  int slotsAfter;
};

class PurchaseRace : public ::testing::TestWithParam<std::tuple<Backend, RaceCase>> {};

TEST_P(PurchaseRace, RacingClientsPayOnceForOneThing) {
  const RaceCase& c = std::get<1>(GetParam());
  TestServer srv(std::get<0>(GetParam()));
  srv.SignUp("p1");  // 30 coins
  for (int s = 2; s < c.startSlots; ++s) ASSERT_TRUE(srv.server().store().AddSlot("p1", 100));
  std::atomic<int> paid{0};
  OnThreads(6, [&](int) {
    httplib::Client client("127.0.0.1", srv.server().Port());
    auto spend = client.Post(
        "/_API/velmora/update_coin.php",
        Form({{"mode", "consume_coin"}, {"uid", "p1"}, {"service", "velmora"}, {"coin", c.price}}),
        "application/x-www-form-urlencoded");
    if (!spend || spend->body != "ok") return;  // too few coins left
    ++paid;
    auto r = c.purchase.starts_with("GET ")
                 ? client.Get(c.purchase.substr(4))
                 : client.Post("/_API/velmora/update_coin.php", c.purchase.substr(5),
                               "application/x-www-form-urlencoded");
    ASSERT_TRUE(r);
  });
  EXPECT_GE(paid.load(), 2);  // a race took place
  EXPECT_EQ(srv.server().store().Coins("p1"), c.coinsAfter);
  EXPECT_EQ(srv.server().store().GetPlayer("p1")->slots, c.slotsAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Races, PurchaseRace,
    ::testing::Combine(
        kBothBackends,
        ::testing::Values(
            RaceCase{"LastSlot", 15, "12",
                     "GET /_API/velmora/update_coin.php?mode=set_slot&uid=p1&service=velmora", 18,
                     16},
            RaceCase{"OneEpisode", 2, "4",
                     "POST mode=set_userOpenStory&uid=p1&service=velmora&story=main&ch=1&ep=2"
                     "&lang=ko",
                     26, 2})),
    [](const auto& info) {
      return BackendName(::testing::TestParamInfo<Backend>(std::get<0>(info.param), 0)) +
             std::get<1>(info.param).name;
    });

// A write that loses to a concurrent transaction (PostgreSQL answers 40001 or 40P01) runs
// again; here the database itself refuses the first two tries of each spend.
TEST(ConcurrencyRetry, ASerializationFailureIsRetriedWithoutADoubleSpend) {
  TestServer srv(Backend::Postgres);
  srv.SignUp("p1");  // 30 coins
  const std::string db = srv.database().location();
  PGconn* conn = PQconnectdb(db.c_str());
  ASSERT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
  // Sequences do not roll back with the refused transaction: tries 1 and 2 of each spend
  // are refused, try 3 goes through.
  PGresult* made = PQexec(conn, R"sql(
CREATE SEQUENCE spend_tries;
CREATE FUNCTION refuse_spends() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.reason = 'spend' AND nextval('spend_tries') % 3 <> 0 THEN
    RAISE EXCEPTION 'test conflict' USING ERRCODE = '40001';
  END IF;
  RETURN NEW;
END $$;
CREATE TRIGGER refuse_spends BEFORE INSERT ON coin_log
  FOR EACH ROW EXECUTE FUNCTION refuse_spends();
)sql");
  ASSERT_EQ(PQresultStatus(made), PGRES_COMMAND_OK) << PQresultErrorMessage(made);
  PQclear(made);

  for (int i = 0; i < 3; ++i) {
    HttpResult r =
        srv.Post("update_coin.php",
                 {{"mode", "consume_coin"}, {"uid", "p1"}, {"service", "velmora"}, {"coin", "1"}});
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "ok");
  }
  PGresult* count = PQexec(conn, "SELECT last_value FROM spend_tries");
  ASSERT_EQ(PQresultStatus(count), PGRES_TUPLES_OK) << PQresultErrorMessage(count);
  EXPECT_EQ(std::string(PQgetvalue(count, 0, 0)), "9");  // three tries for each spend
  PQclear(count);
  PQfinish(conn);
  EXPECT_EQ(srv.Get("getuser.php?mode=getCoinInfo&uid=p1&service=velmora").body, "27");
}

INSTANTIATE_TEST_SUITE_P(Backends, Concurrency, kBothBackends, BackendName);

}  // namespace
}  // namespace server::test
