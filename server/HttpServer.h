#pragma once

#include <httplib.h>

#include <memory>

#include "server/ConnectionParker.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace server {

struct HttpLimits {
  // From a request's first byte to its last (request line, headers and body): a peer that
  // drips its request is answered 408 and let go, so it cannot hold a worker for long.
  std::chrono::milliseconds requestRead{10000};
  // The longest silence within a request, and the longest wait to write a reply.
  std::chrono::milliseconds idleRead{5000};
  std::chrono::milliseconds write{5000};
  // How long a kept-alive connection may idle between requests, and how many it may carry.
  std::chrono::milliseconds keepAlive{5000};
  size_t keepAliveMax = 100;
  // Queue of connections waiting to be accepted (the library's own is 5).
  int backlog = 1024;
};

// cpp-httplib's server with its connection loop replaced: TCP_NODELAY on every accepted
// socket, replies written in one piece, a time limit on reading each request, and an end to
// idle connections as soon as the server stops (requests already being served finish).
class HttpServer : public httplib::Server {
 public:
  explicit HttpServer(HttpLimits limits);

  const HttpLimits& limits() const { return limits_; }

  // Connections are served by at most maxWorkers threads. Between requests, and while a head
  // arrives, a connection waits in one epoll thread instead (ConnectionParker): a crowd of idle
  // or dripping peers holds no worker, and normal requests find one free.
  void UseWorkers(size_t maxWorkers);

  // After a bind: the library listens with a tiny queue; widen it.
  void WidenBacklog();

  struct AccessRecord {
    std::string remote, method, target;
    int status = 0;
    size_t bytes = 0;
    double milliseconds = 0;  // from the request's first byte to the end of its reply
  };
  // One call per request answered, a request cut off for its time limit included.
  void SetAccessLog(std::function<void(const AccessRecord&)> log);

  // For handlers: close the connection after this reply (its body was not read).
  static void CloseAfterReply();

  // Connections taken by a worker and not yet closed.
  int64_t OpenConnections() const { return open_.load(); }

 private:
  bool process_and_close_socket(socket_t sock) override;
  // Serves requests on a connection whose next head is in (or, without a parker, waits for
  // them); hands it back to the parker between requests.
  void Serve(ConnectionParker::Parked connection);
  std::unique_ptr<ConnectionParker> parker_;
  // A line for a request answered outside the library.
  void LogUnread(const AccessRecord& record);

  HttpLimits limits_;
  std::function<void(const AccessRecord&)> accessLog_;
  std::atomic<int64_t> open_{0};
};

}  // namespace server
