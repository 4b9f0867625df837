#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace server {

// One prepared statement, reset and cleared when it goes out of scope so that the
// connection's cache can hand it out again.
class Statement {
 public:
  explicit Statement(sqlite3_stmt* stmt) : stmt_(stmt) {}
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement(Statement&& other) noexcept : stmt_(other.stmt_) { other.stmt_ = nullptr; }
  ~Statement();

  bool Valid() const { return stmt_ != nullptr; }

  // Parameters are numbered from 1, as SQLite numbers them.
  Statement& Bind(int index, std::string_view text);
  Statement& Bind(int index, int64_t value);
  Statement& Bind(int index, int value) { return Bind(index, static_cast<int64_t>(value)); }
  Statement& BindNull(int index);
  Statement& Bind(int index, const std::string& text) {
    return Bind(index, std::string_view(text));
  }
  Statement& Bind(int index, const char* text) { return Bind(index, std::string_view(text)); }
  // Binds NULL for an empty optional.
  Statement& BindOptional(int index, const std::optional<std::string>& text);

  // Advances to the next row: true when there is one. False at the end or on an error
  // (Ok() tells them apart).
  bool Step();
  // Runs a statement that returns no rows; true when it completed.
  bool Run();
  bool Ok() const { return ok_; }

  std::string Text(int column) const;
  std::optional<std::string> OptionalText(int column) const;
  int64_t Int(int column) const;
  bool IsNull(int column) const;

 private:
  sqlite3_stmt* stmt_ = nullptr;
  bool ok_ = true;
};

// One SQLite connection with its statement cache. Used by one thread at a time.
class Connection {
 public:
  ~Connection();
  static engine::Result<std::unique_ptr<Connection>> Open(const std::string& path);

  // A cached prepared statement for sql; invalid (Valid() false) when sql does not compile.
  Statement Prepare(const std::string& sql);
  // Runs SQL without parameters (schema, pragmas, transaction control).
  engine::Result<void> Exec(const std::string& sql);
  int64_t Changes() const;
  int64_t LastInsertId() const;
  std::string ErrorText() const;

 private:
  Connection() = default;
  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> cache_;
};

// A transaction that rolls back unless committed. Immediate transactions take the write
// lock at the start, so a read-modify-write never has to upgrade its lock half way.
class Transaction {
 public:
  enum class Kind { Deferred, Immediate };
  Transaction(Connection& conn, Kind kind);
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction();

  bool Began() const { return began_; }
  bool Commit();

 private:
  Connection& conn_;
  bool began_ = false;
  bool done_ = false;
};

// A pool of connections to one database file (WAL, foreign keys on, busy timeout), with
// the schema brought to the newest version when it opens.
class Database {
 public:
  class Lease {
   public:
    Lease(Database& db, std::unique_ptr<Connection> conn) : db_(&db), conn_(std::move(conn)) {}
    Lease(Lease&&) = default;
    ~Lease();
    Connection& operator*() { return *conn_; }
    Connection* operator->() { return conn_.get(); }
    explicit operator bool() const { return conn_ != nullptr; }

   private:
    Database* db_;
    std::unique_ptr<Connection> conn_;
  };

  static engine::Result<std::unique_ptr<Database>> Open(const std::string& path);

  // A connection for the calling thread's use; it returns to the pool when the lease ends.
  // Empty when no connection can be opened.
  Lease Acquire();
  int SchemaVersion();

 private:
  explicit Database(std::string path) : path_(std::move(path)) {}
  engine::Result<void> Migrate(Connection& conn);
  void Release(std::unique_ptr<Connection> conn);

  std::string path_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace server
