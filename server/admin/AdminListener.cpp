/*
 * Answers two areas on one HTTP server, the metrics text at "/metrics" and the console at "/admin"
 * and below. Start sets options and handlers, binds, then hands the accept loop to thread_; Stop
 * ends the loop and joins it. No lock guards running_ or port_, so Start and Stop belong to one
 * controlling thread.
 */
#include "server/admin/AdminListener.h"

#include <sys/socket.h>

#include <chrono>
#include <cstdio>

#include "server/WorkerPool.h"

namespace server::admin {

namespace {

// Pages carry no script, load nothing from elsewhere, are never framed and never cached.
void SecurityHeaders(httplib::Response& res) {
  // With default-src 'none', whatever the policy does not name is blocked, so an inline style
  // added to a page would have no effect.
  res.set_header("Content-Security-Policy",
                 "default-src 'none'; style-src 'self'; img-src 'self'; form-action 'self'; "
                 "frame-ancestors 'none'; base-uri 'none'");
  res.set_header("X-Frame-Options", "DENY");
  res.set_header("X-Content-Type-Options", "nosniff");
  res.set_header("Referrer-Policy", "same-origin");
  res.set_header("Cache-Control", "no-store");
}

}  // namespace

AdminListener::AdminListener(ConsoleParts parts, std::function<std::string()> metrics,
                             HttpLimits limits)
    : console_(parts), counters_(parts.metrics), metrics_(std::move(metrics)), http_(limits) {}

AdminListener::~AdminListener() {
  Stop();
}

bool AdminListener::Start(const std::string& host, int port, std::string& error) {
  // SO_REUSEADDR lets a restarted server bind while old connections on the port are still in
  // TIME_WAIT.
  http_.set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  http_.set_payload_max_length(kMaxBody);
  http_.new_task_queue = [] { return new WorkerPool(64); };
  auto handle = [this](const httplib::Request& req, httplib::Response& res) {
    if (req.path == "/metrics") {
      res.set_content(metrics_(), "text/plain; version=0.0.4; charset=utf-8");
      return;
    }
    // The slash in the prefix matters: "/admin/audit" passes, "/administrator" gets 404.
    if (req.path != "/admin" && req.path.rfind("/admin/", 0) != 0) {
      res.status = 404;
      res.set_content("not found\n", "text/plain; charset=utf-8");
      return;
    }
    // Set before the console runs, so that error pages carry these headers too.
    SecurityHeaders(res);
    ConsoleReply reply;
    try {
      reply = console_.Handle(req);
    } catch (const StorageError& e) {
      counters_.CountDatabaseError();
      std::fprintf(stderr, "velmora-server: storage error in the console on %s: %s\n",
                   req.path.c_str(), e.what());
      reply = ErrorPage(500, "The database failed; nothing was done. Try again.", {}, "/admin/");
    }
    res.status = reply.status;
    for (const auto& [name, value] : reply.headers) res.set_header(name, value);
    res.set_content(reply.body, reply.contentType.c_str());
  };
  http_.Get(".*", handle);
  http_.Post(".*", handle);
  // The target still has its query, so "/metrics?x=1" counts as metrics while "/metricsx" counts
  // as console.
  http_.SetAccessLog([this](const HttpServer::AccessRecord& r) {
    bool metrics = r.target == "/metrics" || r.target.rfind("/metrics?", 0) == 0;
    counters_.CountRequest(metrics ? "metrics" : "console", r.status, r.milliseconds / 1000);
  });
  // Port 0 lets the system choose a free port, which Port() then reports.
  bool bound =
      port == 0 ? (port_ = http_.bind_to_any_port(host)) > 0 : http_.bind_to_port(host, port);
  if (!bound) {
    error = "cannot listen for the console on " + host + ":" + std::to_string(port);
    return false;
  }
  if (port != 0) port_ = port;
  thread_ = std::thread([this] { http_.listen_after_bind(); });
  // The accept loop starts on another thread; waiting up to 5 seconds lets a Stop that follows at
  // once find it running.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!http_.is_running() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  running_ = true;
  return true;
}

// A repeated call, or one after a failed Start, returns at once, so the destructor can follow an
// explicit Stop.
void AdminListener::Stop() {
  if (!running_) return;
  http_.stop();
  if (thread_.joinable()) thread_.join();
  running_ = false;
}

}  // namespace server::admin
