#include "server/HttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "server/RequestHead.h"
#include "server/WorkerPool.h"

namespace server {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A request head larger than this is left to the library, which refuses it (414 or 400).
constexpr size_t kMaxHeadBytes = 64 * 1024;

struct ConnectionState {
  Clock::time_point requestStart = Clock::now();
  // The request as far as it arrived, for the log of a request the library could not read.
  std::string remote;
  RequestLine line;
  bool closeAfterReply = false;
  bool timedOut = false;
  bool logged = false;
};

// Lets the logger and CloseAfterReply find the connection their thread is serving, since neither
// is passed the stream. Null outside the serving loop.
thread_local ConnectionState* tConnection = nullptr;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int PollMs(Clock::duration d) {
  auto ms = std::chrono::duration_cast<milliseconds>(d).count();
  // Clamped because poll() takes a negative timeout as "wait for ever", which a deadline already
  // passed would otherwise produce; the upper bound keeps the value within an int.
  return static_cast<int>(std::clamp<long long>(ms, 0, 1 << 30));
}

// The value of Content-Length in a reply head, or 0.
size_t DeclaredLength(std::string_view head) {
  static constexpr std::string_view kName = "\r\ncontent-length:";
  auto lower = [](char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  };
  // The name is matched together with the line break before it, so it counts only at the start of
  // a header line. For "\r\nContent-Length: 120\r\n" the space is skipped, value goes 1, 12, 120,
  // and the '\r' ends the number.
  for (size_t i = 0; i + kName.size() <= head.size(); ++i) {
    size_t k = 0;
    while (k < kName.size() && lower(head[i + k]) == kName[k]) ++k;
    if (k < kName.size()) continue;
    size_t value = 0;
    for (size_t j = i + k; j < head.size(); ++j) {
      if (head[j] == ' ') continue;
      if (head[j] < '0' || head[j] > '9') break;
      value = value * 10 + static_cast<size_t>(head[j] - '0');
    }
    return value;
  }
  return 0;
}

bool IsReplyHead(std::string_view data) {
  // True only for a write that ends with the blank line, that is, a head with no body bytes behind
  // it.
  return data.starts_with("HTTP/1.") && data.ends_with("\r\n\r\n");
}

void AddressOf(int sock, bool peer, std::string& ip, int& port) {
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  int rc = peer ? getpeername(sock, reinterpret_cast<sockaddr*>(&addr), &len)
                : getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len);
  // On failure ip and port keep the caller's values.
  if (rc != 0) return;
  char text[INET6_ADDRSTRLEN] = {};
  if (addr.ss_family == AF_INET) {
    auto* in = reinterpret_cast<sockaddr_in*>(&addr);
    inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
    port = ntohs(in->sin_port);
  } else if (addr.ss_family == AF_INET6) {
    auto* in6 = reinterpret_cast<sockaddr_in6*>(&addr);
    inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text);
    port = ntohs(in6->sin6_port);
  }
  ip = text;
}

// One accepted connection as the library reads and writes it. Reads are buffered (the
// library's line reader asks for one byte at a time) and bounded by the request's deadline;
// a reply head that announces a body is held until the body comes, so head and body leave in
// one write.
class ConnectionStream : public httplib::Stream {
 public:
  ConnectionStream(int sock, const HttpLimits& limits, ConnectionState& state,
                   std::string arrived = {})
      : sock_(sock), limits_(limits), state_(state) {
    if (arrived.size() > buffer_.size()) buffer_.resize(arrived.size());
    std::memcpy(buffer_.data(), arrived.data(), arrived.size());
    len_ = arrived.size();
  }
  // What is buffered of the next request, taken out of the stream.
  std::string TakePending() {
    std::string pending(buffer_.data() + pos_, len_ - pos_);
    pos_ = len_ = 0;
    return pending;
  }
  ~ConnectionStream() override { FlushHead(); }

  // Waits for the first byte of the next request; false on timeout, close or stop.
  template <class StillServing>
  bool WaitForRequest(StillServing stillServing) {
    // Bytes of a next request may already have been read along with the previous one; poll() would
    // not report them.
    if (pos_ < len_) return true;
    auto until = Clock::now() + limits_.keepAlive;
    while (stillServing()) {
      auto left = until - Clock::now();
      if (left <= Clock::duration::zero()) return false;
      // Waits in slices of at most 50 ms, so that a stopping server is noticed long before the
      // keep-alive time runs out.
      int ready = Poll(POLLIN, std::min<Clock::duration>(left, milliseconds(50)));
      if (ready != 0) return ready > 0;
    }
    return false;
  }

  void BeginRequest(Clock::time_point deadline) {
    deadline_ = deadline;
    method_.clear();
    replyStarted_ = false;
  }
  void SetMethod(const std::string& method) { method_ = method; }
  // Writes a reply of our own, outside the library.
  bool Answer(std::string_view reply) {
    replyStarted_ = true;
    return Send({}, reply);
  }
  bool Broken() const { return broken_; }

  // Reads until the whole head of the next request is buffered; its length, or nothing when
  // the connection ended, timed out, or sent a head too large to hold.
  std::optional<size_t> ReadHead() {
    while (true) {
      std::string_view pending(buffer_.data() + pos_, len_ - pos_);
      if (auto length = HeadLength(pending)) return length;
      if (pending.size() > kMaxHeadBytes) return std::nullopt;
      if (!Fill()) return std::nullopt;
    }
  }
  // What is buffered and not yet read.
  std::string_view Pending() const { return {buffer_.data() + pos_, len_ - pos_}; }

  bool is_readable() const override { return pos_ < len_ || Poll(POLLIN, ReadWait()) > 0; }
  bool is_writable() const override { return !broken_ && Poll(POLLOUT, limits_.write) > 0; }

  ssize_t read(char* ptr, size_t size) override {
    if (broken_) return -1;
    if (pos_ == len_) {
      FlushHead();
      if (!Fill()) return broken_ ? -1 : 0;
    }
    size_t n = std::min(size, len_ - pos_);
    std::memcpy(ptr, buffer_.data() + pos_, n);
    pos_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (broken_) return -1;
    std::string_view data(ptr, size);
    if (!head_.empty()) {
      // Taken out of head_ before sending, so that no later flush can send it again.
      std::string head = std::move(head_);
      head_.clear();
      return Send(head, data) ? static_cast<ssize_t>(size) : -1;
    }
    // An interim 100 reply does not count as the start of the answer: the body that follows it may
    // still time out and deserve a 408.
    if (!data.starts_with("HTTP/1.1 100 ")) replyStarted_ = true;
    // A reply to HEAD announces a length but no body follows, so there is nothing to hold its head
    // for.
    if (method_ != "HEAD" && IsReplyHead(data) && DeclaredLength(data) > 0) {
      head_.assign(data);
      // Reports success although nothing has been sent yet; a failure shows at the next write or
      // in Broken() after the flush.
      return static_cast<ssize_t>(size);
    }
    return Send({}, data) ? static_cast<ssize_t>(size) : -1;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    AddressOf(sock_, true, ip, port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    AddressOf(sock_, false, ip, port);
  }
  socket_t socket() const override { return sock_; }

  void FlushHead() {
    if (head_.empty() || broken_) return;
    std::string head = std::move(head_);
    head_.clear();
    Send(head, {});
  }

 private:
  Clock::duration ReadWait() const {
    // The shorter of the silence limit and the time left: with the default limits, 9 s into a
    // request the wait is 1 s, not 5 s. It can be negative, which PollMs turns into 0.
    return std::min<Clock::duration>(limits_.idleRead, deadline_ - Clock::now());
  }

  int Poll(short events, Clock::duration wait) const {
    pollfd p{sock_, events, 0};
    while (true) {
      int rc = ::poll(&p, 1, PollMs(wait));
      if (rc < 0 && errno == EINTR) continue;
      return rc;
    }
  }

  bool Fill() {
    if (Clock::now() >= deadline_) {
      TimeOut();
      return false;
    }
    int ready = Poll(POLLIN, ReadWait());
    if (ready == 0) {
      TimeOut();
      return false;
    }
    if (ready < 0) {
      broken_ = true;
      return false;
    }
    // What is unread moves to the front; the rest of the buffer takes the new bytes.
    if (pos_ > 0) {
      std::memmove(buffer_.data(), buffer_.data() + pos_, len_ - pos_);
      len_ -= pos_;
      pos_ = 0;
    }
    if (buffer_.size() - len_ < kReadBytes) buffer_.resize(len_ + kReadBytes);
    ssize_t n;
    do {
      n = ::recv(sock_, buffer_.data() + len_, kReadBytes, 0);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
      broken_ = n < 0;
      return false;
    }
    len_ += static_cast<size_t>(n);
    return true;
  }

  // The request did not arrive in time: say so, unless a reply is already on its way, and
  // refuse everything after.
  void TimeOut() {
    state_.timedOut = true;
    if (!replyStarted_) {
      static constexpr std::string_view kReply =
          "HTTP/1.1 408 Request Timeout\r\n"
          "Content-Type: text/plain; charset=utf-8\r\n"
          "Content-Length: 46\r\n"
          "Connection: close\r\n\r\n"
          "request timeout: the request came too slowly\n";
      Send({}, kReply);
    }
    // Set after the 408 is sent, because from here on write() refuses whatever reply the library
    // still tries to give.
    broken_ = true;
  }

  bool Send(std::string_view first, std::string_view second) {
    iovec parts[2] = {{const_cast<char*>(first.data()), first.size()},
                      {const_cast<char*>(second.data()), second.size()}};
    msghdr msg{};
    msg.msg_iov = parts;
    msg.msg_iovlen = 2;
    while (parts[0].iov_len + parts[1].iov_len > 0) {
      // The write limit applies to each wait for room in the socket, not to the whole reply.
      if (Poll(POLLOUT, limits_.write) <= 0) {
        broken_ = true;
        return false;
      }
      // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE,
      // which would by default end the process.
      ssize_t n = ::sendmsg(sock_, &msg, MSG_NOSIGNAL);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n < 0) {
        broken_ = true;
        return false;
      }
      // Moves past what was sent, across both parts. With a 100-byte head and a 50-byte body, a
      // send of 120 uses up the head and 20 bytes of the body, leaving 30 for the next round.
      for (auto& part : parts) {
        size_t used = std::min(part.iov_len, static_cast<size_t>(n));
        part.iov_base = static_cast<char*>(part.iov_base) + used;
        part.iov_len -= used;
        n -= static_cast<ssize_t>(used);
      }
    }
    return true;
  }

  int sock_;
  const HttpLimits& limits_;
  ConnectionState& state_;
  static constexpr size_t kReadBytes = 4096;
  std::vector<char> buffer_ = std::vector<char>(kReadBytes);
  size_t pos_ = 0, len_ = 0;
  Clock::time_point deadline_ = Clock::time_point::max();
  std::string method_;
  std::string head_;
  bool replyStarted_ = false;
  bool broken_ = false;
};

// A socket closed with unread input resets the connection, and the peer may lose the reply
// before reading it (a 413 sent while the refused body still streams in). Finish writing,
// then read what is in flight for a moment.
void DrainBeforeClose(int sock) {
  ::shutdown(sock, SHUT_WR);
  auto until = Clock::now() + milliseconds(500);
  char sink[16384];
  size_t drained = 0;
  // Both bounds, about 8 MiB and half a second, keep a peer that never stops sending from holding
  // the worker.
  while (drained < (8u << 20) && Clock::now() < until) {
    pollfd p{sock, POLLIN, 0};
    if (::poll(&p, 1, PollMs(until - Clock::now())) <= 0) return;
    ssize_t n = ::recv(sock, sink, sizeof sink, 0);
    if (n <= 0) return;
    drained += static_cast<size_t>(n);
  }
}

}  // namespace

HttpServer::HttpServer(HttpLimits limits) : limits_(limits) {}

void HttpServer::WidenBacklog() {
  // listen() on a listening socket only changes the length of its queue.
  socket_t sock = svr_sock_;
  if (sock != INVALID_SOCKET) ::listen(sock, limits_.backlog);
}

void HttpServer::CloseAfterReply() {
  // Works only on the thread that serves the request; on any other thread it does nothing.
  if (tConnection) tConnection->closeAfterReply = true;
}

void HttpServer::SetAccessLog(std::function<void(const AccessRecord&)> log) {
  accessLog_ = std::move(log);
  set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    if (!tConnection || !accessLog_) return;
    tConnection->logged = true;
    size_t bytes = res.content_length_ > 0 ? res.content_length_ : res.body.size();
    // A request the library refused before reading it whole (400, 414) comes without its
    // address, method and target: they are taken from what arrived.
    const ConnectionState& state = *tConnection;
    AccessRecord record{req.remote_addr.empty() ? state.remote : req.remote_addr,
                        req.method.empty() ? state.line.method : req.method,
                        req.target.empty() ? state.line.target : req.target,
                        tConnection->timedOut ? 408 : res.status,
                        tConnection->timedOut ? 0 : bytes,
                        MillisecondsSince(state.requestStart)};
    accessLog_(record);
  });
}

namespace {

std::string FramingRefusal(const std::string& fault) {
  std::string body = "bad request: the body's length is ambiguous (" + fault + ")\n";
  return "HTTP/1.1 400 Bad Request\r\n"
         "Content-Type: text/plain; charset=utf-8\r\n"
         "Content-Length: " +
         std::to_string(body.size()) +
         "\r\n"
         "Connection: close\r\n\r\n" +
         body;
}

}  // namespace

void HttpServer::LogUnread(const AccessRecord& record) {
  if (accessLog_) accessLog_(record);
}

bool HttpServer::process_and_close_socket(socket_t sock) {
  ++open_;
  // Without it a reply's last small piece waits for the peer's delayed ACK (about 40 ms).
  int on = 1;
  ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  ConnectionParker::Parked fresh;
  fresh.sock = sock;
  // A new connection waits for its first request in the parker, not on this worker.
  if (ConnectionParker* parker = parker_.get()) {
    parker->Park(std::move(fresh));
    return true;
  }
  Serve(std::move(fresh));
  return true;
}

void HttpServer::Serve(ConnectionParker::Parked connection) {
  const int sock = connection.sock;
  ConnectionParker* parker = parker_.get();
  bool drain = false;
  std::optional<ConnectionParker::Parked> park;
  {
    ConnectionState state;
    const bool headIn = !connection.bytes.empty();
    ConnectionStream stream(sock, limits_, state, std::move(connection.bytes));
    std::string remote;
    int port = 0;
    stream.get_remote_ip_and_port(remote, port);
    tConnection = &state;
    auto stillServing = [this] { return svr_sock_ != INVALID_SOCKET; };
    for (size_t served = connection.served; served < limits_.keepAliveMax; ++served) {
      const bool first = served == connection.served;
      // (A head too large to hold goes to the library, which refuses it.)
      if (parker && !HeadLength(stream.Pending()) && stream.Pending().size() <= kMaxHeadBytes) {
        // Until its next head is in, the connection waits in the parker.
        if (!stillServing()) break;
        ConnectionParker::Parked next;
        next.sock = sock;
        next.bytes = stream.TakePending();
        next.requestStart = Clock::now();
        next.served = served;
        park = std::move(next);
        break;
      }
      if (!parker && !stream.WaitForRequest(stillServing)) break;
      state = ConnectionState{};
      state.remote = remote;
      if (first && headIn) state.requestStart = connection.requestStart;
      stream.BeginRequest(state.requestStart + limits_.requestRead);
      auto headLength = stream.ReadHead();
      state.line = RequestLineOf(stream.Pending());
      if (headLength) {
        RequestFraming framing = FramingOf(stream.Pending().substr(0, *headLength));
        if (!framing.fault.empty()) {
          // Whatever follows the head could be read as a body or as the next request: read
          // none of it, and end the connection.
          std::string reply = FramingRefusal(framing.fault);
          stream.Answer(reply);
          LogUnread({remote, state.line.method, state.line.target, 400, reply.size(),
                     MillisecondsSince(state.requestStart)});
          drain = true;
          break;
        }
      }
      bool last = served + 1 == limits_.keepAliveMax || !stillServing();
      bool closed = false;
      bool ok = !stream.Broken() &&
                process_request(stream, last, closed,
                                [&stream](httplib::Request& req) { stream.SetMethod(req.method); });
      stream.FlushHead();
      if (state.timedOut && !state.logged) {
        LogUnread({remote, state.line.method, state.line.target, 408, 0,
                   MillisecondsSince(state.requestStart)});
      }
      if (!ok || closed || state.closeAfterReply || stream.Broken()) break;
    }
    tConnection = nullptr;
    drain = drain || state.closeAfterReply;
  }
  if (park) {
    parker->Park(std::move(*park));
    return;
  }
  if (drain) DrainBeforeClose(sock);
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  --open_;
}

namespace {

// The worker pool with the parker in front of it: the parker stops (closing what waits in
// it) before the workers are joined, so nothing is handed to a pool that is gone.
class ParkedWorkers : public httplib::TaskQueue {
 public:
  ParkedWorkers(size_t maxWorkers, std::function<void()> stopParker)
      : pool_(maxWorkers), stopParker_(std::move(stopParker)) {}
  void enqueue(std::function<void()> fn) override { pool_.enqueue(std::move(fn)); }
  void shutdown() override {
    stopParker_();
    pool_.shutdown();
  }
  WorkerPool& pool() { return pool_; }

 private:
  WorkerPool pool_;
  std::function<void()> stopParker_;
};

}  // namespace

void HttpServer::UseWorkers(size_t maxWorkers) {
  new_task_queue = [this, maxWorkers]() -> httplib::TaskQueue* {
    auto* workers = new ParkedWorkers(maxWorkers, [this] {
      if (parker_) parker_->Stop();
    });
    ConnectionParker::Limits limits{limits_.keepAlive, limits_.requestRead,
                                    std::min(limits_.idleRead, limits_.requestRead), kMaxHeadBytes,
                                    payload_max_length_};
    parker_ = std::make_unique<ConnectionParker>(
        limits,
        [this, workers](ConnectionParker::Parked ready) {
          workers->enqueue([this, ready]() mutable { Serve(std::move(ready)); });
        },
        [this](const ConnectionParker::Parked& late) {
          std::string remote;
          int port = 0;
          AddressOf(late.sock, true, remote, port);
          RequestLine line = RequestLineOf(late.bytes);
          LogUnread(
              {remote, line.method, line.target, 408, 0, MillisecondsSince(late.requestStart)});
        },
        [this] { --open_; });
    return workers;
  };
}

}  // namespace server
