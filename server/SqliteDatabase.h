#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "server/Database.h"

namespace server {

// A lock handed to its waiters in the order they came: under a queue of writers every one
// waits about as long as the others, where a plain mutex lets a few wait very long.
class FifoLock {
 public:
  void lock();
  void unlock();

 private:
  struct Waiter {
    std::condition_variable ready;
    bool granted = false;
  };
  std::mutex mutex_;
  bool held_ = false;
  std::deque<Waiter*> waiting_;
};

// Copies the write-ahead log back into the database file on a thread of its own. SQLite does
// it in the commit that fills the log past its limit, and that commit (with every write queued
// behind it) then waits for the copy and its fsync; here commits only append to the log.
class Checkpointer {
 public:
  explicit Checkpointer(std::string path) : path_(std::move(path)) {}
  ~Checkpointer();
  // The log holds `frames` pages since it was last emptied (called after each commit).
  void Committed(int frames);

 private:
  void Run(std::stop_token stop);

  std::string path_;
  std::atomic<int> filled_{0};  // the log's size in limits, at the last commit
  std::mutex mutex_;
  std::condition_variable_any due_;
  bool wanted_ = false;
  std::jthread thread_;  // started at the first checkpoint wanted
};

// One SQLite file in WAL mode with foreign keys on and a busy timeout; the schema version is
// the file's user_version.
class SqliteDatabase : public Database {
 public:
  explicit SqliteDatabase(std::string path);

 protected:
  std::unique_ptr<Connection> Connect() override;
  int64_t LockAndReadVersion(Connection& conn) override;
  void WriteVersion(Connection& conn, int64_t version) override;

 private:
  std::string path_;
  FifoLock writers_;  // see SqliteConnection::Begin
  Checkpointer checkpointer_;
};

}  // namespace server
