// A load client for the balance read, the spend and the save, as players behind a load balancer
// make them: N clients, each a player of its own on one kept-alive connection, sending one request
// after another for a fixed time; the clients are spread over the given server ports in turn.
// Prints one line: requests per second and latency percentiles.
//
//   bench_backends_load --db LOCATION --ports 8001,8002 --clients 64 --seconds 5 --op spend
//
// --db is the servers' database: the players are made there (with coins enough for the run)
// before the clock starts.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "server/Limits.h"
#include "server/Store.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  std::string db;
  std::vector<int> ports;
  int clients = 1;
  double seconds = 5;
  std::string op = "balance";  // or "spend"
};

// One kept-alive HTTP/1.1 connection to 127.0.0.1, reconnected when the server closes it.
class Connection {
 public:
  explicit Connection(int port) : port_(port) {}
  ~Connection() { Close(); }

  // Sends request and reads one reply; the status and body, or status 0 on a failure.
  std::pair<int, std::string> Exchange(const std::string& request) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (fd_ < 0 && !Open()) return {0, {}};
      if (Send(request)) {
        auto reply = Read();
        if (reply.first != 0) return reply;
      }
      Close();  // a kept-alive connection the server ended: once more on a new one
    }
    return {0, {}};
  }

 private:
  bool Open() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port_));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      Close();
      return false;
    }
    buffer_.clear();
    return true;
  }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  bool Send(const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
      ssize_t n = ::send(fd_, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return true;
  }
  bool Fill() {
    char chunk[16384];
    ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<size_t>(n));
    return true;
  }
  std::pair<int, std::string> Read() {
    size_t end;
    while ((end = buffer_.find("\r\n\r\n")) == std::string::npos) {
      if (!Fill()) return {0, {}};
    }
    std::string head = buffer_.substr(0, end);
    int status = head.size() > 12 ? std::atoi(head.c_str() + 9) : 0;
    size_t length = 0;
    bool close = false;
    std::istringstream lines(head);
    for (std::string line; std::getline(lines, line);) {
      std::string lower = line;
      std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
      if (lower.rfind("content-length:", 0) == 0) length = std::stoul(line.substr(15));
      if (lower.rfind("connection:", 0) == 0 && lower.find("close") != std::string::npos) {
        close = true;
      }
    }
    while (buffer_.size() < end + 4 + length) {
      if (!Fill()) return {0, {}};
    }
    std::string body = buffer_.substr(end + 4, length);
    buffer_.erase(0, end + 4 + length);
    if (close) Close();
    return {status, body};
  }

  int port_;
  int fd_ = -1;
  std::string buffer_;
};

std::string Request(const std::string& op, const std::string& uid) {
  if (op == "balance") {
    return "GET /_API/velmora/getuser.php?mode=getCoinInfo&uid=" + uid +
           "&service=velmora HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  }
  std::string path = "/_API/velmora/update_coin.php";
  std::string body = "mode=consume_coin&uid=" + uid + "&service=velmora&coin=1";
  if (op == "save") {
    path = "/_API/velmora/set_proceed.php";
    body = "mode=insert&uid=" + uid +
           "&story=main&ch=1&ep=1&location=12&slotIndex=0&chName=JiSeok&curPlace=hall"
           "&curScript=line&curBg=bg_hall&curSound=bgm_manor&curSub=&curCh=A_2&curClothes=";
  }
  return "POST " + path +
         " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
         "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

bool Succeeded(const std::string& op, const std::pair<int, std::string>& reply) {
  if (reply.first != 200) return false;
  return op == "spend" ? reply.second == "ok" : reply.second != "fail";
}

bool Parse(int argc, char** argv, Options& o) {
  std::map<std::string, std::string> values;
  for (int i = 1; i + 1 < argc; i += 2) values[argv[i]] = argv[i + 1];
  if (values.count("--db") == 0 || values.count("--ports") == 0) return false;
  o.db = values["--db"];
  std::istringstream ports(values["--ports"]);
  for (std::string port; std::getline(ports, port, ',');) o.ports.push_back(std::stoi(port));
  if (values.count("--clients")) o.clients = std::stoi(values["--clients"]);
  if (values.count("--seconds")) o.seconds = std::stod(values["--seconds"]);
  if (values.count("--op")) o.op = values["--op"];
  return !o.ports.empty() && o.clients > 0 &&
         (o.op == "balance" || o.op == "spend" || o.op == "save");
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) {
    std::cerr << "usage: bench_backends_load --db LOCATION --ports P[,P...] [--clients N] "
                 "[--seconds S] [--op balance|spend|save]\n";
    return 2;
  }
  {
    // Every client is a player of its own with coins for any run.
    auto store = server::Store::Open(o.db);
    if (!store) {
      std::cerr << "bench_backends_load: " << store.error() << "\n";
      return 1;
    }
    for (int c = 0; c < o.clients; ++c) {
      server::NewPlayer player;
      player.uid = "load-" + std::to_string(c);
      player.lastName = "load";
      player.coins = server::kMaxCoins / 2;
      (void)(*store)->CreatePlayer(player);  // Refused: made by an earlier run
    }
  }

  std::atomic<bool> measuring{false}, stop{false};
  std::vector<std::vector<double>> latencies(static_cast<size_t>(o.clients));
  std::vector<long> errors(static_cast<size_t>(o.clients), 0);
  std::vector<std::thread> threads;
  for (int c = 0; c < o.clients; ++c) {
    threads.emplace_back([&, c] {
      Connection conn(o.ports[static_cast<size_t>(c) % o.ports.size()]);
      std::string request = Request(o.op, "load-" + std::to_string(c));
      auto& mine = latencies[static_cast<size_t>(c)];
      mine.reserve(200000);
      while (!stop) {
        auto start = Clock::now();
        auto reply = conn.Exchange(request);
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (!measuring) continue;
        mine.push_back(ms);
        if (!Succeeded(o.op, reply)) ++errors[static_cast<size_t>(c)];
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // connected and warm
  auto begin = Clock::now();
  measuring = true;
  std::this_thread::sleep_for(std::chrono::duration<double>(o.seconds));
  measuring = false;
  double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
  stop = true;
  for (auto& t : threads) t.join();

  std::vector<double> all;
  long failed = 0;
  for (size_t c = 0; c < latencies.size(); ++c) {
    all.insert(all.end(), latencies[c].begin(), latencies[c].end());
    failed += errors[c];
  }
  std::sort(all.begin(), all.end());
  auto at = [&](double q) {
    return all.empty() ? 0.0 : all[std::min(all.size() - 1, static_cast<size_t>(q * all.size()))];
  };
  std::printf("op=%s clients=%d requests=%zu errors=%ld rps=%.0f p50_ms=%.2f p99_ms=%.2f\n",
              o.op.c_str(), o.clients, all.size(), failed, all.size() / elapsed, at(0.50),
              at(0.99));
  return failed == 0 ? 0 : 1;
}
