#include "server/GroupCommit.h"

#include <algorithm>

namespace server {

namespace {

// Enough to take a whole burst of clients in one commit, few enough that the first of them
// does not wait long for the last.
constexpr size_t kLargestGroup = 128;

}  // namespace

WriteResult GroupCommit::Run(const Write& write) {
  Job job;
  job.write = &write;
  std::unique_lock<std::mutex> lock(mutex_);
  queue_.push_back(&job);
  job.wake.wait(lock, [&] { return job.done || (!writing_ && queue_.front() == &job); });
  if (!job.done) {
    writing_ = true;
    std::deque<Job*> group;
    while (!queue_.empty() && group.size() < kLargestGroup) {
      group.push_back(queue_.front());
      queue_.pop_front();
    }
    largest_ = std::max(largest_, group.size());
    lock.unlock();
    WriteGroup(group);
    lock.lock();
    writing_ = false;
    for (Job* each : group) {
      each->done = true;
      if (each != &job) each->wake.notify_one();
    }
    if (!queue_.empty()) queue_.front()->wake.notify_one();  // it writes the next group
  }
  if (job.error) std::rethrow_exception(job.error);
  return job.result;
}

void GroupCommit::WriteGroup(std::deque<Job*>& group) {
  try {
    auto conn = db_.Acquire();
    Transaction tx(*conn, TxKind::Write);
    if (group.size() == 1) {
      Job& job = *group.front();
      job.result = (*job.write)(*conn);
      if (job.result == WriteResult::Ok) tx.Commit();
      return;
    }
    bool any = false;
    for (Job* job : group) {
      conn->Exec("SAVEPOINT one_write");
      try {
        job->result = (*job->write)(*conn);
      } catch (...) {
        job->error = std::current_exception();
      }
      // Undoing one write must work, or the transaction is gone and the group with it.
      if (job->error || job->result != WriteResult::Ok) conn->Exec("ROLLBACK TO one_write");
      conn->Exec("RELEASE one_write");
      any = any || (!job->error && job->result == WriteResult::Ok);
    }
    if (any) tx.Commit();
  } catch (...) {
    // Nothing of the group was kept; a refusal decided on what the group wrote before it may
    // not hold either, so every write in it has failed.
    for (Job* job : group) job->error = std::current_exception();
  }
}

size_t GroupCommit::Queued() {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.size();
}

size_t GroupCommit::LargestGroup() {
  std::lock_guard<std::mutex> lock(mutex_);
  return largest_;
}

}  // namespace server
