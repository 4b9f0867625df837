/*
 * Runs queued tasks on threads that are started on demand and kept until shutdown, with one mutex
 * guarding the queue and the counters.
 */
#include "server/WorkerPool.h"

namespace server {

WorkerPool::WorkerPool(size_t maxWorkers) : maxWorkers_(maxWorkers == 0 ? 1 : maxWorkers) {}

WorkerPool::~WorkerPool() {
  shutdown();
}

void WorkerPool::enqueue(std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(fn));
  // idle_ still counts workers notified but not yet awake, so it is compared with the whole queue:
  // one idle worker and two queued tasks call for another thread.
  if (idle_ >= queue_.size() || workers_.size() >= maxWorkers_) {
    wake_.notify_one();
    return;
  }
  workers_.emplace_back([this] { Work(); });
}

void WorkerPool::shutdown() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& worker : workers_) {
    if (worker.joinable()) worker.join();
  }
}

void WorkerPool::Work() {
  std::unique_lock lock(mutex_);
  while (true) {
    ++idle_;
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    --idle_;
    if (queue_.empty()) return;  // stopping, nothing left to run
    auto task = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    task();
    lock.lock();
  }
}

}  // namespace server
