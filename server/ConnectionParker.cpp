/*
 * Keeps sockets that wait for a request on one epoll thread and hands each to ready_ once its
 * request needs no more waiting here. Park files a connection in waiting_ and under epoll; Run
 * then alternates between reading what arrived and sweeping out the overdue. Ownership follows the
 * entry: whoever takes it out with Release must close the socket or pass it on. mutex_ guards
 * waiting_, which the thread shares with callers of Park and Stop, and ready_ and timedOut_ are
 * called with it unlocked.
 */
#include "server/ConnectionParker.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "server/RequestHead.h"

namespace server {

namespace {

constexpr std::string_view kTimeout =
    "HTTP/1.1 408 Request Timeout\r\n"
    "Content-Type: text/plain; charset=utf-8\r\n"
    "Content-Length: 46\r\n"
    "Connection: close\r\n\r\n"
    "request timeout: the request came too slowly\n";

// Connections ended in one sweep: thousands that time out together must not keep the thread
// from reading the heads of the others (a normal request's among them) for long.
constexpr size_t kExpiriesPerSweep = 128;

void CloseSocket(int sock) {
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
}

}  // namespace

ConnectionParker::ConnectionParker(Limits limits, std::function<void(Parked)> ready,
                                   std::function<void(const Parked&)> timedOut,
                                   std::function<void()> closed)
    : limits_(limits),
      ready_(std::move(ready)),
      timedOut_(std::move(timedOut)),
      closed_(std::move(closed)) {
  epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
  thread_ = std::thread([this] { Run(); });
}

// Park and Stop call this with mutex_ held, so closed_ must not call back into the parker.
void ConnectionParker::Close(int sock) {
  CloseSocket(sock);
  if (closed_) closed_();
}

ConnectionParker::~ConnectionParker() {
  Stop();
}

void ConnectionParker::Park(Parked connection) {
  const auto now = Clock::now();
  std::lock_guard lock(mutex_);
  // Tested under the lock: Stop raises the flag before it locks to drain waiting_, so a connection
  // is either closed here or already filed when Stop goes through the map.
  if (stopping_ || epoll_ < 0) {
    Close(connection.sock);
    return;
  }
  int sock = connection.sock;
  Waiting waiting{std::move(connection), now, now + limits_.keepAlive};
  if (!waiting.connection.bytes.empty()) waiting.idleUntil = now + limits_.idleRead;
  waiting_[sock] = std::move(waiting);
  epoll_event event{};
  event.events = EPOLLIN | EPOLLRDHUP;
  event.data.fd = sock;
  // The watch is level-triggered, so bytes that reached the socket before this call are still
  // reported.
  if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, sock, &event) != 0) {
    waiting_.erase(sock);
    Close(sock);
  }
}

void ConnectionParker::Stop() {
  // Must not run from a callback on the parker's own thread, which the join below waits for.
  if (stopping_.exchange(true)) return;
  if (thread_.joinable()) thread_.join();
  // A request whose head is in is under way: its worker finishes it (reading the rest of its
  // body). Connections between requests, or in the middle of a head, are closed.
  std::vector<Parked> underWay;
  {
    std::lock_guard lock(mutex_);
    for (auto& [sock, waiting] : waiting_) {
      if (HeadLength(waiting.connection.bytes))
        underWay.push_back(std::move(waiting.connection));
      else
        Close(sock);
    }
    waiting_.clear();
    if (epoll_ >= 0) ::close(epoll_);
    epoll_ = -1;
  }
  // Called after the lock is gone, because ready_ may lead to Park, which takes the same mutex.
  for (Parked& connection : underWay) ready_(std::move(connection));
}

bool ConnectionParker::Complete(const std::string& pending) const {
  auto head = HeadLength(pending);
  if (!head) return pending.size() > limits_.maxHeadBytes;
  RequestFraming framing = FramingOf(std::string_view(pending).substr(0, *head));
  // Nothing to gain by waiting here for these; the length test also bounds the sum below.
  if (!framing.fault.empty() || framing.body != RequestFraming::Body::Length ||
      framing.expectContinue || framing.length > limits_.maxBodyBytes)
    return true;
  // A 200-byte head that declares 50 body bytes is complete at 250.
  return pending.size() >= *head + framing.length;
}

ConnectionParker::Waiting ConnectionParker::Release(int sock) {
  std::lock_guard lock(mutex_);
  auto it = waiting_.find(sock);
  if (it == waiting_.end()) return {};
  ::epoll_ctl(epoll_, EPOLL_CTL_DEL, sock, nullptr);
  Waiting waiting = std::move(it->second);
  waiting_.erase(it);
  return waiting;
}

void ConnectionParker::Run() {
  std::vector<epoll_event> events(256);
  auto nextSweep = Clock::now();
  while (!stopping_) {
    const auto wait =
        std::chrono::duration_cast<std::chrono::milliseconds>(nextSweep - Clock::now());
    // The cap of 50 ms bounds how long an idle thread takes to notice stopping_.
    int n = ::epoll_wait(epoll_, events.data(), static_cast<int>(events.size()),
                         static_cast<int>(std::clamp<long long>(wait.count(), 0, 50)));
    for (int i = 0; i < n; ++i) Read(events[i].data.fd);
    if (Clock::now() >= nextSweep) {
      const bool more = ExpireOverdue();
      // When a sweep hit its bound the next follows after 2 ms, with a round of reads in between.
      nextSweep = Clock::now() + std::chrono::milliseconds(more ? 2 : 100);
    }
  }
}

void ConnectionParker::Read(int sock) {
  std::string bytes;
  bool closed = false;
  char buffer[4096];
  while (true) {
    ssize_t n = ::recv(sock, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) {
      bytes.append(buffer, static_cast<size_t>(n));
      if (bytes.size() > limits_.maxHeadBytes + limits_.maxBodyBytes) break;
      continue;
    }
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) closed = true;
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  const auto now = Clock::now();
  bool dispatch = false;
  {
    std::lock_guard lock(mutex_);
    auto it = waiting_.find(sock);
    if (it == waiting_.end()) return;
    Waiting& waiting = it->second;
    if (!bytes.empty()) {
      // requestStart is set by the first byte only, so later bytes push back idleUntil but not the
      // requestRead deadline.
      if (waiting.connection.bytes.empty()) waiting.connection.requestStart = now;
      waiting.connection.bytes += bytes;
      waiting.lastByte = now;
      waiting.idleUntil = now + limits_.idleRead;
    }
    dispatch = !closed && Complete(waiting.connection.bytes);
  }
  if (closed) {
    Release(sock);
    Close(sock);
  } else if (dispatch) {
    ready_(Release(sock).connection);
  }
}

bool ConnectionParker::ExpireOverdue() {
  const auto now = Clock::now();
  std::vector<int> idle, late;
  bool more = false;
  {
    // Only collects under the lock: Release locks the same mutex and erases from the map being
    // walked.
    std::lock_guard lock(mutex_);
    for (const auto& [sock, waiting] : waiting_) {
      if (idle.size() + late.size() >= kExpiriesPerSweep) {
        more = true;
        break;
      }
      const bool started = !waiting.connection.bytes.empty();
      if (!started && now >= waiting.idleUntil) idle.push_back(sock);
      if (started && (now >= waiting.idleUntil ||
                      now >= waiting.connection.requestStart + limits_.requestRead))
        late.push_back(sock);
    }
  }
  for (int sock : idle) {
    Release(sock);
    Close(sock);
  }
  for (int sock : late) {
    // The send must neither block the thread on a full socket buffer nor raise SIGPIPE when the
    // peer is gone.
    Waiting waiting = Release(sock);
    ::send(sock, kTimeout.data(), kTimeout.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    timedOut_(waiting.connection);
    Close(sock);
  }
  return more;
}

}  // namespace server
