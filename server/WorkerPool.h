#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace server {

// The HTTP server's connection workers: a thread per open connection, made when a connection
// finds no idle worker, up to `maxWorkers`; past that, connections wait in arrival order. The
// library's fixed pool makes every thread up front and lets a few dozen slow peers hold them
// all; this one stays small for a test and grows for a crowd.
class WorkerPool : public httplib::TaskQueue {
 public:
  explicit WorkerPool(size_t maxWorkers);
  ~WorkerPool() override;

  void enqueue(std::function<void()> fn) override;
  // Runs what is queued and running to its end, then joins every worker.
  void shutdown() override;

 private:
  void Work();

  const size_t maxWorkers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  std::vector<std::thread> workers_;
  size_t idle_ = 0;
  bool stopping_ = false;
};

}  // namespace server
