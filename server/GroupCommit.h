#pragma once
// Write transactions of many request threads committed together. SQLite has one writer at a
// time, and most of a small write's cost is its BEGIN and COMMIT (the write lock, the pages
// appended to the log), so under load the writes queue behind each other's commits. Here the
// thread that finds no group being written writes the writes queued behind it too, each in a
// savepoint of its own so that each is still all or nothing, commits them as one transaction,
// and hands the next group to a waiting thread. Every caller returns only once the commit that
// holds its write is done; a lone write is a plain transaction, as without grouping.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>

#include "server/Database.h"
#include "server/Store.h"

namespace server {

class GroupCommit {
 public:
  using Write = std::function<WriteResult(Connection&)>;

  explicit GroupCommit(Database& db) : db_(db) {}

  // Runs write in the next group: Ok once committed, its refusal (nothing of it kept), or
  // what it or the group's transaction threw (a failed group leaves none of its writes).
  WriteResult Run(const Write& write);

  // Writes waiting for a group to take them (for tests).
  size_t Queued();
  // The most writes one commit has held so far.
  size_t LargestGroup();

 private:
  struct Job {
    const Write* write = nullptr;
    WriteResult result = WriteResult::Refused;
    std::exception_ptr error;
    bool done = false;
    // Each waiter is woken alone: when its group is committed, or when it is first in the
    // queue and no group is being written. Waking every waiter for every group costs more
    // than the writes under a burst of clients.
    std::condition_variable wake;
  };
  void WriteGroup(std::deque<Job*>& group);

  Database& db_;
  std::mutex mutex_;
  std::deque<Job*> queue_;
  bool writing_ = false;  // a thread is writing a group
  size_t largest_ = 0;
};

}  // namespace server
