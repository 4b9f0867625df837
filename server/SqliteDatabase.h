#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>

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
};

}  // namespace server
