// The reference server under 64 clients at once, each its own player on its own connection:
// the coin spend and the save (both read-modify-write transactions on the player's row)
// against the balance read as the baseline. Requests per second are items_per_second; latency
// percentiles are counters (p50_ms, p99_ms).
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <httplib.h>

#include "server/Server.h"
#include "server/Store.h"

#ifndef VELMORA_CONTENT_DIR
// Measures the rate and latency of three kinds of HTTP request against a server running in the
// same process. Each benchmark thread uses its index as its player number, gets the one server
// from Shared, and times Send on its own connection, putting the samples in its own slot of
// latencies. Thread 0 merges the slots once the loop has ended for every thread. The server and
// its accounts are built on first use and removed at process exit.
#define VELMORA_CONTENT_DIR ""
#endif

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Sets the thread count, the number of accounts and the slots in latencies; the thread index
// selects from the last two, so all three must stay equal.
constexpr int kClients = 64;

// One server for the whole run, with a player per client and coins for every spend.
struct RunningServer {
  fs::path dir = fs::temp_directory_path() / ("velmora-coinbench-" + std::to_string(::getpid()));
  std::unique_ptr<server::Server> server;

  RunningServer() {
    fs::create_directories(dir);
    server::Config config;
    const char* content = std::getenv("VELMORA_CONTENT_DIR");  // another build's content
    // A variable that is set wins over the compiled-in path, even when it is empty.
    config.contentDir = content ? content : VELMORA_CONTENT_DIR;
    config.dbPath = (dir / "bench.db").string();
    server = std::make_unique<server::Server>(config);
    if (!server->Start()) throw std::runtime_error(server->Error());
    httplib::Client client("127.0.0.1", server->Port());
    for (int i = 0; i < kClients; ++i) {
      client.Post("/_API/velmora/signup.php",
                  "uid=" + Uid(i) + "&fuid=f&gid=g&service=velmora&coin=30&last_name=a&version=1.0",
                  "application/x-www-form-urlencoded");
      // Granted through the store, not over HTTP. A run spends 100 times one coin per client, so
      // the balance stays far from empty.
      if (server->store().GrantCoins(Uid(i), 100000000, "bench") != server::WriteResult::Ok)
        throw std::runtime_error("no coins for " + Uid(i));
    }
  }
  ~RunningServer() {
    server->Stop();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  static std::string Uid(int client) { return "bench" + std::to_string(client); }
};

// The threads arrive here together; initialization of a local static lets one build the server
// while the others wait.
RunningServer& Shared() {
  static RunningServer running;
  return running;
}

std::array<std::vector<double>, kClients> latencies;

enum class Op { BalanceRead, Spend, Save };

httplib::Result Request(httplib::Client& client, Op op, const std::string& uid) {
  const char* form = "application/x-www-form-urlencoded";
  switch (op) {
    case Op::BalanceRead:
      return client.Get("/_API/velmora/getuser.php?mode=getCoinInfo&uid=" + uid +
                        "&service=velmora");
    case Op::Spend:
      return client.Post("/_API/velmora/update_coin.php",
                         "mode=consume_coin&uid=" + uid + "&service=velmora&coin=1", form);
    case Op::Save:
      break;
  }
  return client.Post("/_API/velmora/set_proceed.php",
                     "mode=insert&uid=" + uid +
                         "&story=main&ch=1&ep=1&location=12&slotIndex=0&chName=JiSeok"
                         "&curPlace=hall&curScript=line&curBg=bg_hall&curSound=bgm_manor"
                         "&curSub=&curCh=A_2&curClothes=",
                     form);
}

bool Send(httplib::Client& client, Op op, const std::string& uid) {
  auto res = Request(client, op, uid);
  // The result is false when no response came, so it is tested before the status. A body of "fail"
  // counts as a failure even with status 200.
  return res && res->status == 200 && res->body != "fail";
}

void Run(benchmark::State& state, Op op) {
  RunningServer& rs = Shared();
  const int client = state.thread_index();
  const std::string uid = RunningServer::Uid(client);
  httplib::Client http("127.0.0.1", rs.server->Port());
  http.set_keep_alive(true);
  // One segment per request: without it the body waits for the ACK of the headers (Nagle
  // against the server's delayed ACK), and the figure is the client's, not the server's.
  http.set_tcp_nodelay(true);
  auto& ms = latencies[client];
  ms.clear();
  for (auto _ : state) {
    auto start = Clock::now();
    if (!Send(http, op, uid)) state.SkipWithError("request failed");
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  state.SetItemsProcessed(state.iterations());
  if (client != 0) return;
  // Every client is past its loop here: the percentiles of all of them, reported once.
  std::vector<double> all;
  for (const auto& each : latencies) all.insert(all.end(), each.begin(), each.end());
  if (all.empty()) return;
  std::sort(all.begin(), all.end());
  state.counters["p50_ms"] = all[all.size() / 2];
  state.counters["p99_ms"] = all[std::min(all.size() - 1, all.size() * 99 / 100)];
}

void BM_BalanceRead(benchmark::State& state) {
  Run(state, Op::BalanceRead);
}
void BM_CoinSpend(benchmark::State& state) {
  Run(state, Op::Spend);
}
void BM_Save(benchmark::State& state) {
  Run(state, Op::Save);
}

BENCHMARK(BM_BalanceRead)->Threads(kClients)->Iterations(100)->UseRealTime();
BENCHMARK(BM_CoinSpend)->Threads(kClients)->Iterations(100)->UseRealTime();
BENCHMARK(BM_Save)->Threads(kClients)->Iterations(100)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
