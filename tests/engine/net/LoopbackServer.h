#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace engine::test {

// What the server saw of one request, as it arrived.
struct SeenRequest {
  std::string method;
  std::string target;  // raw path and query
  std::string body;    // raw body
  std::string contentType;
  bool hasExpect = false;
  std::vector<std::pair<std::string, std::string>> params;  // decoded by the server
};

// A cpp-httplib server on 127.0.0.1 and a free port, for the client tests:
//   /echo            GET or POST, records the request, replies "ok"
//   /status/N        replies status N with the body "ok"
//   /bytes           replies bytes that include a NUL
//   /redirect        302 to /bytes
//   /redirect-to?status=N&to=URL   GET or POST: status N with Location URL
//   /gate/NAME       holds the reply until OpenGate(), then replies NAME
//   /flood/N         N bytes, chunked (no length declared)
//   /declared/N      N bytes with their Content-Length
class LoopbackServer {
 public:
  LoopbackServer();
  ~LoopbackServer();

  std::string Base() const;  // "http://127.0.0.1:PORT"
  std::vector<SeenRequest> Journal() const;
  bool Received(const std::string& target) const;
  void OpenGate();
  // Bytes the /flood and /declared replies have handed to the socket so far.
  size_t FloodBytesSent() const { return floodSent_; }

 private:
  void Record(SeenRequest request);
  bool WaitAtGate();

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = -1;
  mutable std::mutex mutex_;
  std::condition_variable gateChanged_;
  bool gateOpen_ = false;
  std::atomic<size_t> floodSent_{0};
  std::vector<SeenRequest> journal_;
};

// A loopback port with nothing listening on it.
int ClosedPort();

}  // namespace engine::test
