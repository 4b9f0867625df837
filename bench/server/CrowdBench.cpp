// Normal requests while a crowd of connections holds the server: each of them idle (connected,
// silent) or dripping its head (a request line, then a header a second). The server runs as
// its own program, with every open file it may take; the crowd is driven by one epoll loop and
// reconnects whatever the server closes. Reports the normal requests' p50 and p99 and how many
// failed (no answer within 5 s, or not 200); exits 1 when any failed.
//
//   build/release/bench/server/bench_crowd [--connections N] [--seconds S] [--idle]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <httplib.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kLine = "GET /_API/velmora/init.php HTTP/1.1\r\n";

int Connect(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Non-blocking: the connect answers EINPROGRESS and the caller's writes wait for it.
  (void)::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  return fd;
}

// The server program on a free port; its port, or 0.
int StartServer(const fs::path& dir, pid_t& pid) {
  int out[2];
  if (::pipe(out) != 0) return 0;
  pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    ::close(out[1]);
    const std::string db = (dir / "crowd.db").string();
    ::execl(VELMORA_SERVER_PROGRAM, VELMORA_SERVER_PROGRAM, "serve", "--content",
            VELMORA_CONTENT_DIR, "--db", db.c_str(), "--port", "0", "--quiet",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  FILE* lines = ::fdopen(out[0], "r");
  char line[256] = {};
  int port = 0;
  if (std::fgets(line, sizeof line, lines) != nullptr) {
    const char* colon = std::strrchr(line, ':');
    if (colon) port = std::atoi(colon + 1);
  }
  std::fclose(lines);
  return port;
}

}  // namespace

int main(int argc, char** argv) {
  int connections = 10000;
  double seconds = 20;
  bool idle = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--connections" && i + 1 < argc)
      connections = std::atoi(argv[++i]);
    else if (a == "--seconds" && i + 1 < argc)
      seconds = std::atof(argv[++i]);
    else if (a == "--idle")
      idle = true;
  }
  rlimit limit{};
  ::getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &limit);
  if (limit.rlim_cur < static_cast<rlim_t>(connections) + 100) {
    std::fprintf(stderr, "the open-file limit (%ld) is below %d connections\n",
                 static_cast<long>(limit.rlim_cur), connections);
    return 2;
  }
  const fs::path dir = fs::temp_directory_path() / ("velmora-crowd-" + std::to_string(getpid()));
  fs::create_directories(dir);
  pid_t server = -1;
  const int port = StartServer(dir, server);
  if (port <= 0) {
    std::fprintf(stderr, "the server did not start\n");
    return 1;
  }

  std::atomic<bool> done{false};
  std::vector<double> ms;
  int failed = 0;
  std::thread normal([&] {
    std::this_thread::sleep_for(std::chrono::seconds(2));  // the crowd is in
    while (!done) {
      httplib::Client client("127.0.0.1", port);
      client.set_connection_timeout(5);
      client.set_read_timeout(5);
      const auto start = Clock::now();
      auto reply = client.Get("/_API/velmora/init.php");
      if (reply && reply->status == 200)
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      else
        ++failed;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });

  // fd -> whether its request line is out (dripping connections)
  std::unordered_map<int, bool> crowd;
  int epoll = ::epoll_create1(0);
  auto add = [&] {
    int fd = Connect(port);
    crowd[fd] = false;
    epoll_event event{};
    event.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP;
    event.data.fd = fd;
    ::epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &event);
  };
  for (int i = 0; i < connections; ++i) add();
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  auto nextDrip = Clock::now() + std::chrono::seconds(1);
  std::vector<epoll_event> events(1024);
  while (Clock::now() < end) {
    int n = ::epoll_wait(epoll, events.data(), static_cast<int>(events.size()), 50);
    for (int i = 0; i < n; ++i) {
      const int fd = events[i].data.fd;
      char sink[4096];
      if ((events[i].events & (EPOLLIN | EPOLLRDHUP | EPOLLERR | EPOLLHUP)) != 0 &&
          ::recv(fd, sink, sizeof sink, MSG_DONTWAIT) <= 0) {
        ::close(fd);  // closed by the server: another takes its place
        crowd.erase(fd);
        add();
        continue;
      }
      if ((events[i].events & EPOLLOUT) != 0) {
        if (!idle && !crowd[fd])
          crowd[fd] = ::send(fd, kLine, std::strlen(kLine), MSG_NOSIGNAL) > 0;
        epoll_event event{};
        event.events = EPOLLIN | EPOLLRDHUP;
        event.data.fd = fd;
        ::epoll_ctl(epoll, EPOLL_CTL_MOD, fd, &event);
      }
    }
    if (!idle && Clock::now() >= nextDrip) {
      nextDrip = Clock::now() + std::chrono::seconds(1);
      for (const auto& [fd, started] : crowd)
        if (started) ::send(fd, "X-Slow: 1\r\n", 11, MSG_NOSIGNAL);
    }
  }
  done = true;
  normal.join();
  for (const auto& [fd, started] : crowd) ::close(fd);
  ::close(epoll);
  ::kill(server, SIGTERM);
  ::waitpid(server, nullptr, 0);
  std::error_code ec;
  fs::remove_all(dir, ec);

  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) {
    return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, static_cast<size_t>(ms.size() * q))];
  };
  std::printf("%d %s connections: %zu normal requests, %d failed, p50 %.1f ms, p99 %.1f ms\n",
              connections, idle ? "idle" : "dripping", ms.size() + failed, failed, at(0.5),
              at(0.99));
  return failed == 0 ? 0 : 1;
}
