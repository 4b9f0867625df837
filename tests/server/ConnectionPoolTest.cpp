// The connection pool: a size limit that requests wait for in turn, and our own pool=N
// parameter taken out of a PostgreSQL URL before libpq sees it.
#include <httplib.h>
#include <libpq-fe.h>

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "server/PostgresDatabase.h"
#include "tests/server/ServerTestSupport.h"

namespace server::test {
namespace {

// TakePoolSize does two jobs on one string: it returns the number and cuts the parameter out of
// the caller's URL, together with the separator that is no longer needed. Zero means no usable
// size, so pool=0, pool=lots and a missing parameter look alike to the caller, while spool=2 stays
// in place because the whole name has to match.
TEST(ConnectionPool, PoolSizeIsTakenOutOfTheUrl) {
  struct Case {
    std::string url;
    size_t size;
    std::string rest;
  };
  const std::vector<Case> cases = {
      {"postgresql:///d?host=/s&pool=4&user=u", 4, "postgresql:///d?host=/s&user=u"},
      {"postgresql:///d?pool=3&host=/s", 3, "postgresql:///d?host=/s"},
      {"postgresql:///d?host=/s&pool=12", 12, "postgresql:///d?host=/s"},
      {"postgresql:///d?pool=7", 7, "postgresql:///d"},
      {"postgresql:///d?host=/s", 0, "postgresql:///d?host=/s"},
      {"postgresql:///d?pool=0", 0, "postgresql:///d"},
      {"postgresql:///d?pool=lots&host=/s", 0, "postgresql:///d?host=/s"},
      {"postgresql://u@h/d?spool=2", 0, "postgresql://u@h/d?spool=2"},
  };
  for (const Case& c : cases) {
    std::string url = c.url;
    EXPECT_EQ(TakePoolSize(url), c.size) << c.url;
    EXPECT_EQ(url, c.rest) << c.url;
  }
}

// Sixteen clients send two spends each, 32 in all, against 30 coins, so exactly 30 are accepted
// and 2 refused when waiting requests are served rather than dropped.
TEST(ConnectionPool, RequestsBeyondThePoolWaitTheirTurn) {
  // Appending with & relies on the test database URL already having a query part.
  TestServer srv(Backend::Postgres, [](Config& c) { c.dbPath += "&pool=2"; });
  srv.SignUp("p1");  // 30 coins
  std::atomic<int> ok{0}, other{0}, peak{0};
  std::atomic<bool> done{false};
  const std::string name = srv.database().name();
  // Counts the server's sessions on its database while the spends run.
  std::thread watcher([&] {
    std::string url = srv.database().location();
    PGconn* conn = PQconnectdb(url.c_str());
    // The watcher's own session is on the same database, so it is left out of the count.
    std::string sql = "SELECT count(*) FROM pg_stat_activity WHERE datname = '" + name +
                      "' AND pid <> " + "pg_backend_pid()";
    while (!done) {
      PGresult* r = PQexec(conn, sql.c_str());
      if (PQresultStatus(r) == PGRES_TUPLES_OK)
        peak = std::max(peak.load(), std::atoi(PQgetvalue(r, 0, 0)));
      PQclear(r);
    }
    PQfinish(conn);
  });
  std::vector<std::thread> clients;
  for (int t = 0; t < 16; ++t) {
    clients.emplace_back([&] {
      httplib::Client client("127.0.0.1", srv.server().Port());
      for (int i = 0; i < 2; ++i) {
        auto r = client.Post(
            "/_API/velmora/update_coin.php",
            EncodeForm(
                {{"mode", "consume_coin"}, {"uid", "p1"}, {"service", "velmora"}, {"coin", "1"}}),
            "application/x-www-form-urlencoded");
        (r && r->status == 200 && r->body == "ok" ? ok : other)++;
      }
    });
  }
  for (auto& t : clients) t.join();
  // Set only after the clients have finished, so sampling goes on until the last spend is
  // answered; joining the watcher then makes peak final before it is read.
  done = true;
  watcher.join();
  EXPECT_EQ(ok.load(), 30);  // every coin, and nothing beyond
  EXPECT_EQ(other.load(), 2);
  EXPECT_LE(peak.load(), 2);
  EXPECT_EQ(srv.Get("getuser.php?mode=getCoinInfo&uid=p1&service=velmora").body, "0");
}

}  // namespace
}  // namespace server::test
