// Several server processes on one PostgreSQL database, as behind a load balancer: the
// guarantees of one process hold across all of them.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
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
  // openFiles: the soft open-file limit the process starts with; 0: the test's own.
  ServerProcess(const std::string& content, const std::string& db, rlim_t openFiles = 0) {
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      if (::chdir(content.c_str()) != 0) ::_exit(126);  // files of its own stay in the test folder
      ::close(out[0]);
      ::close(out[1]);
      rlimit limit{};
      if (openFiles > 0 && ::getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = openFiles;
        ::setrlimit(RLIMIT_NOFILE, &limit);
      }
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

// Started with a small soft open-file limit (a unit's default is 1024), the server takes the
// hard limit: a crowd of idle connections larger than the soft limit leaves a normal request
// served at once.
TEST(ServerProgram, TakesEveryOpenFileAllowedForACrowdOfConnections) {
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
  ASSERT_GE(limit.rlim_max, 2000u) << "the machine's hard limit is too small for this test";
  TempDir dir;
  WriteTestContent(dir);
  ServerProcess server(dir.path().string(), (dir.path() / "crowd.db").string(), 256);
  ASSERT_GT(server.port(), 0);
  std::vector<int> crowd;
  for (int i = 0; i < 600; ++i) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(server.port()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    crowd.push_back(fd);
  }
  httplib::Client client("127.0.0.1", server.port());
  client.set_connection_timeout(3);
  client.set_read_timeout(3);
  auto reply = client.Get("/_API/velmora/init.php");
  for (int fd : crowd) ::close(fd);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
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
