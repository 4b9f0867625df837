#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "server/HttpServer.h"
#include "server/admin/Console.h"

namespace server::admin {

// The operators' listener: the console under "/admin/" and the metrics at "/metrics", on a
// port of their own, apart from the game's. The game's port faces the players' internet; this
// one is meant for the operators' network only (it listens on loopback unless told otherwise),
// and being another origin, nothing the game's port serves (uploaded pictures, the web build)
// can script the console's pages.
class AdminListener {
 public:
  // metrics: renders the exposition (it reads the gauges of both listeners).
  AdminListener(ConsoleParts parts, std::function<std::string()> metrics, HttpLimits limits);
  ~AdminListener();

  // False with why in error.
  bool Start(const std::string& host, int port, std::string& error);
  void Stop();
  int Port() const { return port_; }
  int64_t OpenConnections() const { return http_.OpenConnections(); }

  static constexpr size_t kMaxBody = 1 << 20;

 private:
  Console console_;
  Metrics& counters_;
  std::function<std::string()> metrics_;
  HttpServer http_;
  std::thread thread_;
  int port_ = 0;
  bool running_ = false;
};

}  // namespace server::admin
