#pragma once

#include <sys/epoll.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace server {

// Connections between requests, and while their request arrives, wait here instead of on a
// worker: one thread watches them all with epoll and reads what they send. A connection goes
// to a worker only once a whole request head is in, with its body when it declares a length
// (a chunked body, one waiting for "100 Continue", one over the limit or an ambiguous framing
// go on after the head), so a crowd of idle or dripping peers costs a descriptor and a small
// buffer each, not a thread.
class ConnectionParker {
 public:
  using Clock = std::chrono::steady_clock;

  struct Parked {
    int sock = -1;
    std::string bytes;               // what arrived of the next request
    Clock::time_point requestStart;  // when its first byte came (bytes not empty)
    size_t served = 0;               // requests the connection has carried
  };
  struct Limits {
    std::chrono::milliseconds keepAlive;    // an idle connection's wait for a first byte
    std::chrono::milliseconds requestRead;  // first byte of a head to its end
    std::chrono::milliseconds idleRead;     // longest silence within a head
    size_t maxHeadBytes;                    // a head larger than this goes on as it is
    size_t maxBodyBytes;                    // a longer declared body goes on unread
  };
  // ready: a connection with a whole head (or one past maxHeadBytes) for a worker;
  // timedOut: a head that did not arrive in time, answered 408 here, for the log.
  // closed: after the parker closed a connection itself.
  ConnectionParker(Limits limits, std::function<void(Parked)> ready,
                   std::function<void(const Parked&)> timedOut, std::function<void()> closed);
  ~ConnectionParker();  // Stop()

  // Takes the connection; closes it at once when stopped.
  void Park(Parked connection);
  // Ends the thread: a connection whose head is in goes to a worker to be finished, the others
  // are closed; later Parks close theirs.
  void Stop();

 private:
  struct Waiting {
    Parked connection;
    Clock::time_point lastByte;
    Clock::time_point idleUntil;
  };
  void Run();
  void Read(int sock);
  // A request whose worker will not have to wait for it.
  bool Complete(const std::string& pending) const;
  // Ends what waited too long, a bounded number at a time; true when more are left.
  bool ExpireOverdue();
  // Takes it out of the watch list; the socket stays open.
  Waiting Release(int sock);

  const Limits limits_;
  std::function<void(Parked)> ready_;
  std::function<void(const Parked&)> timedOut_;
  std::function<void()> closed_;
  void Close(int sock);
  int epoll_ = -1;
  std::mutex mutex_;
  std::unordered_map<int, Waiting> waiting_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace server
