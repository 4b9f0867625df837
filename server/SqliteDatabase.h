#pragma once

#include <string>

#include "server/Database.h"

namespace server {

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
};

}  // namespace server
