/*
 * Answers the client tests over real sockets with fixed, recorded, held back or very long replies.
 * The constructor registers the handlers, binds a free port and returns only once the server runs
 * on its own thread; the destructor opens the gate before it stops the server. Handlers run on the
 * server's threads, so they share the journal and the gate flag with the test under one mutex, and
 * count flood bytes in an atomic.
 */
#include "tests/engine/net/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include <httplib.h>

namespace engine::test {

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) {
  auto record = [this](const httplib::Request& req, httplib::Response& res) {
    SeenRequest seen{req.method,
                     req.target,
                     req.body,
                     req.get_header_value("Content-Type"),
                     req.has_header("Expect"),
                     {}};
    for (const auto& [name, value] : req.params) seen.params.emplace_back(name, value);
    // Recorded before the reply is set, so a client that has its answer can count on finding the
    // entry in the journal.
    Record(std::move(seen));
    res.set_content("ok", "text/plain");
  };
  server_->Get("/echo", record);
  server_->Post("/echo", record);
  server_->Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
    res.status = std::stoi(req.matches[1]);
    res.set_content("ok", "text/plain");
  });
  server_->Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string("\x89PNG\0\x01", 6), "application/octet-stream");
  });
  server_->Get("/redirect",
               [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/bytes"); });
  auto redirectTo = [](const httplib::Request& req, httplib::Response& res) {
    res.status = std::stoi(req.get_param_value("status"));
    res.set_header("Location", req.get_param_value("to"));
  };
  server_->Get("/redirect-to", redirectTo);
  server_->Post("/redirect-to", redirectTo);
  server_->Get(R"(/gate/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
    // Comes before the wait, which lets a test see that the request has arrived while its reply is
    // still held. Content type and parameters are left empty here.
    Record({req.method, req.target, req.body, {}, false, {}});
    if (!WaitAtGate()) return;
    res.set_content(req.matches[1], "text/plain");
  });
  // N bytes of 'x' in 64 KiB pieces, chunked or with a declared length; stops when the client
  // goes away.
  auto flood = [this](size_t total, size_t offset, httplib::DataSink& sink) {
    static const std::string piece(64 * 1024, 'x');
    // The last piece is cut to what remains: of 65537 bytes the first call writes 65536 and the
    // second 1.
    const size_t n = std::min(piece.size(), total - offset);
    if (!sink.write(piece.data(), n)) return false;
    floodSent_ += n;
    // The check on sink.done matters, since calling an empty std::function throws.
    if (offset + n >= total && sink.done) sink.done();  // a declared length ends by itself
    return true;
  };
  server_->Get(R"(/flood/(\d+))", [flood](const httplib::Request& req, httplib::Response& res) {
    const size_t total = std::stoull(req.matches[1]);
    res.set_chunked_content_provider("application/octet-stream",
                                     [flood, total](size_t offset, httplib::DataSink& sink) {
                                       return flood(total, offset, sink);
                                     });
  });
  server_->Get(R"(/declared/(\d+))", [flood](const httplib::Request& req, httplib::Response& res) {
    const size_t total = std::stoull(req.matches[1]);
    // The second argument, the length still wanted, goes unused because flood works it out from
    // the total and the offset.
    res.set_content_provider(total, "application/octet-stream",
                             [flood, total](size_t offset, size_t, httplib::DataSink& sink) {
                               return flood(total, offset, sink);
                             });
  });
  // Bound here and not on the thread, so the port is known before the constructor returns.
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) return;  // Base() then names a port nothing answers on; the tests fail
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() only reaches a server that is already running.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
  // A handler still waiting at the gate would otherwise hold up the join until its 30 seconds ran
  // out.
  OpenGate();
  // Without a bound port no thread was started, and there is nothing to stop.
  if (!thread_.joinable()) return;
  server_->stop();
  thread_.join();
}

std::string LoopbackServer::Base() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

// Returns a copy, so a test can walk through it while handlers go on adding entries.
std::vector<SeenRequest> LoopbackServer::Journal() const {
  std::lock_guard lock(mutex_);
  return journal_;
}

// Compares the raw target, query included, exactly as it was sent and still encoded.
bool LoopbackServer::Received(const std::string& target) const {
  std::lock_guard lock(mutex_);
  for (const auto& seen : journal_) {
    if (seen.target == target) return true;
  }
  return false;
}

// Once open the gate stays open, and later /gate requests pass straight through. The flag changes
// under the mutex so that a handler about to sleep cannot miss the wake-up.
void LoopbackServer::OpenGate() {
  {
    std::lock_guard lock(mutex_);
    gateOpen_ = true;
  }
  gateChanged_.notify_all();
}

void LoopbackServer::Record(SeenRequest request) {
  std::lock_guard lock(mutex_);
  journal_.push_back(std::move(request));
}

bool LoopbackServer::WaitAtGate() {
  std::unique_lock lock(mutex_);
  // Bounded so that a broken test cannot hang the server's shutdown.
  return gateChanged_.wait_for(lock, std::chrono::seconds(30), [this] { return gateOpen_; });
}

// Binding to port 0 lets the system pick a free port, getsockname tells which one, and closing the
// socket gives it up again without it ever having listened.
int ClosedPort() {
  const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(sock);
    return 0;  // no port found; a request to port 0 fails as a closed one does
  }
  ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(sock);
  return ntohs(address.sin_port);
}

}  // namespace engine::test
