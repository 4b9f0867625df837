// How much memory the client program takes while a hostile peer sends replies without end.
// A proxy in front of the reference server passes every request through except one kind, which
// it answers with 3 GiB in chunks (no length declared, so nothing can be refused up front): the
// configuration reply, the first puppet's model bundle, or every puppet bundle at once (ten in
// flight). The real client plays against it headless with autoplay; its peak resident memory
// comes from wait4. --max-rss-mb N fails the run when a client's peak passes N MB.
//
//   build/release/bench/net/bench_reply_flood [config] [bundle] [bundles] [--gib N]
//       [--seconds S] [--max-rss-mb N]
#include <httplib.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "server/Server.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The pattern is a plain function pointer, so a matcher has to be a lambda without captures;
// anything it needs must come from the request itself.
struct Flood {
  std::string name;
  bool (*matches)(const httplib::Request&);
};

// Matchers look at the end or a part of the path, so the base in front of it does not matter. A
// path ending in "/puppet_new/b" is flooded by "bundles" but passed through by "bundle".
const Flood kFloods[] = {
    {"config",
     [](const httplib::Request& r) {
       return r.method == "GET" && r.path.ends_with("get_config.php");
     }},
    {"bundle", [](const httplib::Request& r) { return r.path.ends_with("/puppet_new/a"); }},
    {"bundles",
     [](const httplib::Request& r) { return r.path.find("/puppet_new/") != std::string::npos; }},
};

// Passes requests to the reference server, except the flooded kind.
class HostileProxy {
 public:
  // The port is bound here but served only after Start, because the caller needs Port() to build
  // the URLs for the reference server's configuration before that server runs.
  HostileProxy(const Flood& flood, size_t floodBytes) : flood_(flood), floodBytes_(floodBytes) {
    auto handle = [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); };
    http_.Get(".*", handle);
    http_.Post(".*", handle);
    port_ = http_.bind_to_any_port("127.0.0.1");
  }
  // stop() makes listen_after_bind return so the join can finish. The thread is not joinable when
  // Start was never reached, as when the reference server fails to start.
  ~HostileProxy() {
    http_.stop();
    if (thread_.joinable()) thread_.join();
  }
  // upstream_ is set before the thread exists, so handlers read it without a lock. The wait keeps
  // the client from being launched before the proxy is listening.
  void Start(int upstreamPort) {
    upstream_ = upstreamPort;
    thread_ = std::thread([this] { http_.listen_after_bind(); });
    while (!http_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  int Port() const { return port_; }
  size_t FloodRequests() const { return floodRequests_; }
  size_t FloodBytesSent() const { return floodSent_; }

 private:
  // Runs on the HTTP server's worker threads, several at once when bundles load together; that is
  // why the two counters are atomic, while the other fields stay unchanged after Start.
  void Handle(const httplib::Request& req, httplib::Response& res) {
    if (flood_.matches(req)) {
      ++floodRequests_;
      // httplib calls the provider again and again, with offset the bytes already written to this
      // reply. With floodBytes_ at 1,610,612 the first call writes 1,048,576 bytes, the second
      // 562,036, and the third ends the reply.
      res.set_chunked_content_provider(
          "application/octet-stream", [this](size_t offset, httplib::DataSink& sink) {
            static const std::string piece(1 << 20, 'Z');
            if (offset >= floodBytes_) {
              sink.done();
              return true;
            }
            const size_t n = std::min(piece.size(), floodBytes_ - offset);
            // A failed write means the connection is gone; returning false ends this reply. Only
            // pieces that were written count, summed over all flooded replies.
            if (!sink.write(piece.data(), n)) return false;
            floodSent_ += n;
            return true;
          });
      return;
    }
    // A client per request, so concurrent handlers share no connection. req.target keeps the query
    // string, which req.path lacks.
    httplib::Client upstream("127.0.0.1", upstream_);
    auto reply = req.method == "POST"
                     ? upstream.Post(req.target, req.body, req.get_header_value("Content-Type"))
                     : upstream.Get(req.target);
    if (!reply) {
      res.status = 502;
      return;
    }
    res.status = reply->status;
    res.set_content(reply->body, reply->get_header_value("Content-Type"));
  }

  Flood flood_;
  size_t floodBytes_;
  httplib::Server http_;
  std::thread thread_;
  int port_ = -1;
  int upstream_ = 0;
  std::atomic<size_t> floodRequests_{0};
  std::atomic<size_t> floodSent_{0};
};

struct ClientRun {
  long peakRssKb = 0;
  int exitCode = -1;
  double seconds = 0;
};

ClientRun RunClient(const std::string& root, const fs::path& dataDir, double maxSeconds) {
  std::vector<std::string> args = {VELMORA_PROGRAM,
                                   "--headless",
                                   "--autoplay",
                                   "--exit-on-scene",
                                   "Main",
                                   "--max-seconds",
                                   std::to_string(maxSeconds),
                                   "--api-base",
                                   root + "_API/velmora/",
                                   "--asset-base",
                                   root + "starwick/admin/velmora/",
                                   "--sister-base",
                                   root,
                                   "--data-dir",
                                   dataDir.string(),
                                   "--log-file",
                                   (dataDir / "client.log").string()};
  // These pointers lead into the strings of args, so args must not change or go away before execv.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::freopen("/dev/null", "w", stdout);
    std::freopen((dataDir / "client.stderr").c_str(), "w", stderr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and static destructors copied
    // from the parent.
    _exit(127);
  }
  ClientRun run;
  int status = 0;
  rusage usage{};
  // A wall-clock bound on top of the client's own game-time bound.
  std::atomic<bool> done{false};
  std::thread watchdog([&] {
    // With the default 20 seconds the client is killed after 20 * 4 + 60 = 140 seconds.
    const auto deadline = Clock::now() + std::chrono::duration<double>(maxSeconds * 4 + 60);
    while (!done && Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!done) kill(pid, SIGKILL);
  });
  // wait4 reports the usage of this one child; RUSAGE_CHILDREN would carry the largest peak of
  // earlier kinds into later ones.
  wait4(pid, &status, 0, &usage);
  done = true;
  watchdog.join();
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  run.peakRssKb = usage.ru_maxrss;
  // A client killed by the watchdog shows as 128 + 9 = 137, and one that could not be executed as
  // 127.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> kinds;
  double gib = 3;
  double seconds = 20;
  // Zero means no limit.
  double maxRssMb = 0;
  // An option without its value falls through to the kinds and is rejected as unknown below. Kinds
  // are checked one at a time, so those ahead of a wrong one still run.
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--gib" && i + 1 < argc)
      gib = std::atof(argv[++i]);
    else if (a == "--max-rss-mb" && i + 1 < argc)
      maxRssMb = std::atof(argv[++i]);
    else if (a == "--seconds" && i + 1 < argc)
      seconds = std::atof(argv[++i]);
    else
      kinds.push_back(a);
  }
  if (kinds.empty()) kinds = {"config", "bundle", "bundles"};
  const size_t floodBytes = static_cast<size_t>(gib * (1ull << 30));

  int failures = 0;
  for (const std::string& kind : kinds) {
    const Flood* flood = nullptr;
    for (const auto& f : kFloods)
      if (f.name == kind) flood = &f;
    if (!flood) {
      std::fprintf(stderr, "unknown flood kind %s (config, bundle, bundles)\n", kind.c_str());
      return 2;
    }
    const fs::path dir =
        fs::temp_directory_path() / ("velmora-flood-" + std::to_string(getpid()) + "-" + kind);
    fs::remove_all(dir);
    // Made before the client starts, since its stderr file is opened in this folder.
    fs::create_directories(dir / "data");

    HostileProxy proxy(*flood, floodBytes);
    const std::string root = "http://127.0.0.1:" + std::to_string(proxy.Port()) + "/";
    server::Config config;
    config.contentDir = VELMORA_CONTENT_DIR;
    config.dbPath = (dir / "server.sqlite").string();
    config.assetUrl = root + "starwick/admin/velmora/";
    server::Server server(config);
    if (!server.Start()) {
      std::fprintf(stderr, "reference server did not start: %s\n", server.Error().c_str());
      return 1;
    }
    proxy.Start(server.Port());

    const ClientRun run = RunClient(root, dir / "data", seconds);
    std::printf(
        "%-6s flood of %.1f GiB: client peak RSS %.0f MB, exit %d after %.1f s; %zu flooded "
        "requests, %.0f MB sent before the client let go\n",
        kind.c_str(), gib, run.peakRssKb / 1024.0, run.exitCode, run.seconds, proxy.FloodRequests(),
        proxy.FloodBytesSent() / 1048576.0);
    // Flushed before the next fork, or the child's freopen could write out its own copy of the
    // buffered line.
    std::fflush(stdout);
    // Without a flooded request the peak says nothing, so this counts as a failure, and the folder
    // is kept for its logs.
    if (proxy.FloodRequests() == 0) {
      std::fprintf(stderr, "%s: the client never asked for the flooded reply (see %s)\n",
                   kind.c_str(), dir.c_str());
      ++failures;
      continue;
    }
    if (maxRssMb > 0 && run.peakRssKb / 1024.0 > maxRssMb) {
      std::fprintf(stderr, "%s: the client's peak RSS passed %.0f MB\n", kind.c_str(), maxRssMb);
      ++failures;
    }
    server.Stop();
    fs::remove_all(dir);
  }
  return failures == 0 ? 0 : 1;
}
