// Several server processes on one PostgreSQL database, as behind a load balancer: the
// guarantees of one process hold across all of them.
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "server/Schema.h"
#include "server/Store.h"
#include "tests/server/ServerTestSupport.h"

namespace server::test {
namespace {

// One velmora-server process serving content on db, on a port of its choosing.
class ServerProcess {
 public:
  ServerProcess(const std::string& content, const std::string& db) {
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      if (::chdir(content.c_str()) != 0) ::_exit(126);  // files of its own stay in the test folder
      ::close(out[0]);
      ::close(out[1]);
      ::execl(VELMORA_SERVER_PROGRAM, VELMORA_SERVER_PROGRAM, "serve", "--content", content.c_str(),
              "--db", db.c_str(), "--port", "0", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    // "velmora-server listening on http://127.0.0.1:PORT"
    FILE* lines = ::fdopen(out[0], "r");
    char line[256] = {};
    if (std::fgets(line, sizeof line, lines) != nullptr) {
      std::string text = line;
      size_t colon = text.rfind(':');
      if (text.find("listening on") != std::string::npos && colon != std::string::npos) {
        port_ = std::atoi(text.c_str() + colon + 1);
      }
    }
    std::fclose(lines);  // the server's later output goes nowhere
  }
  ~ServerProcess() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  int port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

std::string SpendForm() {
  return EncodeForm(
      {{"mode", "consume_coin"}, {"uid", "p1"}, {"service", "velmora"}, {"coin", "1"}});
}

TEST(MultiProcess, FourServersTakeExactlyTheBalanceFromFourHundredSpends) {
  TempDir dir;
  WriteTestContent(dir);
  TestDatabase db(Backend::Postgres, dir);
  // All four start at once on the empty database: one of them creates the schema, the others
  // wait for it and find it made.
  std::vector<std::unique_ptr<ServerProcess>> servers(4);
  {
    std::vector<std::thread> starts;
    for (auto& server : servers) {
      starts.emplace_back(
          [&] { server = std::make_unique<ServerProcess>(dir.path().string(), db.location()); });
    }
    for (auto& start : starts) start.join();
  }
  for (size_t i = 0; i < servers.size(); ++i) {
    ASSERT_GT(servers[i]->port(), 0) << "server " << i << " did not start";
  }
  {
    // The player: 100 coins.
    auto opened = Store::Open(db.location());
    ASSERT_TRUE(opened) << opened.error();
    auto& store = *opened;
    EXPECT_EQ(store->SchemaVersion(), static_cast<int>(SchemaMigrations(Backend::Postgres).size()));
    NewPlayer p;
    p.uid = "p1";
    p.lastName = "아가씨";
    p.coins = 100;
    ASSERT_EQ(store->CreatePlayer(p), WriteResult::Ok);
  }

  constexpr int kClients = 40;
  constexpr int kSpendsEach = 10;  // 400 spends of 1 coin on a balance of 100
  std::atomic<int> accepted{0}, refused{0}, other{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", servers[static_cast<size_t>(c % 4)]->port());
      for (int i = 0; i < kSpendsEach; ++i) {
        auto r = client.Post("/_API/velmora/update_coin.php", SpendForm(),
                             "application/x-www-form-urlencoded");
        if (r && r->status == 200 && r->body == "ok") {
          ++accepted;
        } else if (r && r->status == 200 && r->body == "fail") {
          ++refused;
        } else {
          ++other;
        }
      }
    });
  }
  for (auto& client : clients) client.join();

  EXPECT_EQ(accepted.load(), 100);
  EXPECT_EQ(refused.load(), 300);
  EXPECT_EQ(other.load(), 0);
  for (const auto& server : servers) {
    httplib::Client client("127.0.0.1", server->port());
    auto balance = client.Get("/_API/velmora/getuser.php?mode=getCoinInfo&uid=p1&service=velmora");
    ASSERT_TRUE(balance);
    EXPECT_EQ(balance->body, "0");
  }
}

}  // namespace
}  // namespace server::test
