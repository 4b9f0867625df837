// The reference server over loopback as the game meets it: sequential requests on one
// kept-alive connection (the boot chain), and normal requests while 200 connections drip
// their headers. Latency percentiles are reported as counters (p50_ms, p99_ms).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <httplib.h>

#include "server/Server.h"

#ifndef VELMORA_CONTENT_DIR
#define VELMORA_CONTENT_DIR ""
#endif

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct RunningServer {
  fs::path dir = fs::temp_directory_path() / ("velmora-bench-" + std::to_string(::getpid()));
  std::unique_ptr<server::Server> server;

  RunningServer() {
    fs::create_directories(dir);
    server::Config config;
    const char* content = std::getenv("VELMORA_CONTENT_DIR");  // another build's content
    config.contentDir = content ? content : VELMORA_CONTENT_DIR;
    config.dbPath = (dir / "bench.db").string();
    server = std::make_unique<server::Server>(config);
    if (!server->Start()) throw std::runtime_error(server->Error());
    httplib::Client client("127.0.0.1", server->Port());
    client.Post("/_API/velmora/signup.php",
                "uid=bench1&fuid=f&gid=g&service=velmora&coin=1000000&last_name=a&version=1.0",
                "application/x-www-form-urlencoded");
  }
  ~RunningServer() {
    server->Stop();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

void ReportPercentiles(benchmark::State& state, std::vector<double>& ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["p50_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  state.counters["max_ms"] = ms.back();
}

const char* kBalanceRead = "/_API/velmora/getuser.php?mode=getCoinInfo&uid=bench1&service=velmora";

// One client, one connection, one request after another: what the boot chain does.
void BM_SequentialKeptAliveRequests(benchmark::State& state) {
  RunningServer rs;
  httplib::Client client("127.0.0.1", rs.server->Port());
  client.set_keep_alive(true);
  std::vector<double> ms;
  for (auto _ : state) {
    auto start = Clock::now();
    auto res = client.Get(kBalanceRead);
    if (!res || res->status != 200) state.SkipWithError("request failed");
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  ReportPercentiles(state, ms);
}
BENCHMARK(BM_SequentialKeptAliveRequests)->Iterations(500)->UseRealTime();

// Connections that send a request line and then one header line every second, reopening
// when the server lets them go.
class SlowClients {
 public:
  SlowClients(int port, int count) : port_(port) {
    for (int i = 0; i < count; ++i) threads_.emplace_back([this] { Drip(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // let them all connect
  }
  ~SlowClients() {
    stop_ = true;
    for (auto& t : threads_) t.join();
  }

 private:
  void Drip() {
    while (!stop_) {
      int fd = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in addr{};
      addr.sin_family = AF_INET;
      addr.sin_port = htons(static_cast<uint16_t>(port_));
      addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        const char* line = "GET /_API/velmora/init.php HTTP/1.1\r\n";
        bool open = ::send(fd, line, strlen(line), MSG_NOSIGNAL) > 0;
        while (open && !stop_) {
          for (int i = 0; i < 10 && !stop_; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
          open = ::send(fd, "X-Slow: 1\r\n", 11, MSG_NOSIGNAL) > 0;
        }
      }
      ::close(fd);
    }
  }

  int port_;
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

// Normal spends and balance reads, each on a new connection, while 200 slow peers are open.
void BM_RequestsBeside200SlowConnections(benchmark::State& state) {
  RunningServer rs;
  SlowClients slow(rs.server->Port(), 200);
  std::vector<double> ms;
  int failures = 0;
  bool spend = false;
  for (auto _ : state) {
    httplib::Client client("127.0.0.1", rs.server->Port());
    auto start = Clock::now();
    auto res = (spend = !spend) ? client.Post("/_API/velmora/update_coin.php",
                                              "mode=consume_coin&uid=bench1&service=velmora&coin=1",
                                              "application/x-www-form-urlencoded")
                                : client.Get(kBalanceRead);
    if (!res || res->status != 200) ++failures;
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  state.counters["failures"] = failures;
  ReportPercentiles(state, ms);
}
BENCHMARK(BM_RequestsBeside200SlowConnections)->Iterations(2000)->UseRealTime();

// 256 clients connecting at the same moment, one request each: a short listen queue drops
// connection attempts, which the clients retry a second or more later.
void BM_BurstOf256NewConnections(benchmark::State& state) {
  RunningServer rs;
  std::vector<double> ms;
  int failures = 0;
  for (auto _ : state) {
    std::vector<double> burst(256);
    std::atomic<int> failed{0}, ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> clients;
    for (size_t i = 0; i < burst.size(); ++i) {
      clients.emplace_back([&, i] {
        httplib::Client client("127.0.0.1", rs.server->Port());
        ++ready;
        while (!go) std::this_thread::yield();
        auto start = Clock::now();
        auto res = client.Get(kBalanceRead);
        if (!res || res->status != 200) ++failed;
        burst[i] = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      });
    }
    while (ready < static_cast<int>(burst.size())) std::this_thread::yield();
    go = true;
    for (auto& c : clients) c.join();
    ms.insert(ms.end(), burst.begin(), burst.end());
    failures += failed;
  }
  state.counters["failures"] = failures;
  ReportPercentiles(state, ms);
}
BENCHMARK(BM_BurstOf256NewConnections)->Iterations(10)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
