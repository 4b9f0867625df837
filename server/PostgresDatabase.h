#pragma once

#include <string>

#include "server/Database.h"

namespace server {

// A PostgreSQL database shared by any number of server processes. Writes run at READ
// COMMITTED and lock the rows they read for update; a transaction that loses a serialization
// conflict or a deadlock is reported as retryable. The schema version lives in the
// schema_version table, and migrations are serialised between processes by an advisory lock.
class PostgresDatabase : public Database {
 public:
  // url: a libpq connection URI ("postgresql://user@host:port/name", or a socket folder as
  // "postgresql:///name?host=/run/postgresql"), with one parameter of ours: pool=N, how many
  // connections this process keeps at most (requests beyond wait for one in turn).
  explicit PostgresDatabase(const std::string& url);

  // The pool's size without pool=N: four processes stay within PostgreSQL's default of 100
  // connections.
  static constexpr size_t kDefaultPoolSize = 16;

 protected:
  std::unique_ptr<Connection> Connect() override;
  int64_t LockAndReadVersion(Connection& conn) override;
  void WriteVersion(Connection& conn, int64_t version) override;

 private:
  std::string url_;
};

// The URL with any password replaced by "***", fit for a log line.
std::string RedactedUrl(const std::string& url);

// Takes our pool=N parameter out of url; N, or 0 when absent or not a number from 1 to 1000.
size_t TakePoolSize(std::string& url);

}  // namespace server
