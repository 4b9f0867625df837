#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace server {

// The storage engines the server runs on: SQLite (a file, embedded; the default) and
// PostgreSQL (a database shared by several server processes).
enum class Backend { Sqlite, Postgres };

// True for a location the PostgreSQL backend serves ("postgresql://..." or "postgres://...").
bool IsPostgresLocation(const std::string& location);

// A failure of the storage itself (I/O, a full disk, a lost connection, a broken schema),
// never a refusal for a reason of the player's. A request that meets one fails as a whole.
class StorageError : public std::runtime_error {
 public:
  enum class Kind {
    Failed,  // the request cannot be served
    Retry,   // a conflict with a concurrent transaction: running it again may succeed
  };
  // what becomes one line (a cause is logged as one line).
  explicit StorageError(const std::string& what, Kind kind = Kind::Failed)
      : std::runtime_error(OneLine(what)), kind_(kind) {}
  bool Retryable() const { return kind_ == Kind::Retry; }

 private:
  static std::string OneLine(std::string text);
  Kind kind_;
};

// What one backend does for a prepared statement. Parameters are numbered from 1.
class StatementImpl {
 public:
  virtual ~StatementImpl() = default;
  virtual void BindText(int index, std::string_view text) = 0;
  virtual void BindInt(int index, int64_t value) = 0;
  virtual void BindNull(int index) = 0;
  // NULL in place of a text (a parameter's type matters to PostgreSQL even when unused).
  virtual void BindNullText(int index) { BindNull(index); }
  // Runs the statement on the first call; true while there is a row to read. Throws
  // StorageError on a failure.
  virtual bool Step() = 0;
  virtual std::string Text(int column) const = 0;
  virtual int64_t Int(int column) const = 0;
  virtual bool IsNull(int column) const = 0;
};

// One prepared statement. SQL is written once for both backends: parameters as ?1, ?2, ...,
// upserts as ON CONFLICT, no engine-specific functions.
class Statement {
 public:
  explicit Statement(std::unique_ptr<StatementImpl> impl) : impl_(std::move(impl)) {}

  Statement& Bind(int index, std::string_view text) {
    impl_->BindText(index, text);
    return *this;
  }
  Statement& Bind(int index, int64_t value) {
    impl_->BindInt(index, value);
    return *this;
  }
  Statement& Bind(int index, int value) { return Bind(index, static_cast<int64_t>(value)); }
  Statement& Bind(int index, const std::string& text) {
    return Bind(index, std::string_view(text));
  }
  Statement& Bind(int index, const char* text) { return Bind(index, std::string_view(text)); }
  Statement& BindNull(int index) {
    impl_->BindNull(index);
    return *this;
  }
  // Binds NULL for an empty optional.
  Statement& BindOptional(int index, const std::optional<std::string>& text) {
    if (text) return Bind(index, std::string_view(*text));
    impl_->BindNullText(index);
    return *this;
  }

  // Advances to the next row: true when there is one. Throws StorageError on a failure.
  bool Step() { return impl_->Step(); }
  // Runs a statement that returns no rows (or whose rows are not needed).
  void Run() {
    while (Step()) {
    }
  }

  std::string Text(int column) const { return impl_->Text(column); }
  std::optional<std::string> OptionalText(int column) const {
    if (IsNull(column)) return std::nullopt;
    return Text(column);
  }
  int64_t Int(int column) const { return impl_->Int(column); }
  bool IsNull(int column) const { return impl_->IsNull(column); }

 private:
  std::unique_ptr<StatementImpl> impl_;
};

// How a transaction starts. A write transaction is one that may write: on SQLite it takes
// the write lock at once, so a read-modify-write never has to upgrade its lock half way; on
// PostgreSQL rows are locked as they are read for update. A read transaction sees one
// consistent snapshot for every statement in it.
enum class TxKind { Read, Write };

// One connection of one backend. Used by one thread at a time. Every failure throws
// StorageError; a failure that leaves the connection unusable (I/O, read-only, lost) marks it
// broken, and the pool closes it instead of handing it out again.
class Connection {
 public:
  virtual ~Connection() = default;

  virtual Backend backend() const = 0;
  // A prepared statement for sql, cached on the connection.
  virtual Statement Prepare(const std::string& sql) = 0;
  // Runs SQL without parameters (schema, transaction control); may hold several statements.
  virtual void Exec(const std::string& sql) = 0;
  // Rows changed by the newest INSERT, UPDATE or DELETE.
  virtual int64_t Changes() const = 0;

  virtual void Begin(TxKind kind) = 0;
  virtual void Commit() = 0;
  // Never throws; a rollback that fails marks the connection broken.
  virtual void Rollback() noexcept = 0;

  // What a SELECT inside a write transaction appends to lock the rows it reads until the end
  // of the transaction ("" where the transaction holds the whole database already).
  virtual std::string_view ForUpdate() const = 0;
  // A column that orders a table's rows as they were inserted.
  virtual std::string_view InsertionOrder() const = 0;

  bool Broken() const { return broken_; }

 protected:
  void MarkBroken() { broken_ = true; }

 private:
  bool broken_ = false;
};

// A transaction that rolls back unless committed.
class Transaction {
 public:
  Transaction(Connection& conn, TxKind kind) : conn_(conn) { conn_.Begin(kind); }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction() {
    if (!done_) conn_.Rollback();
  }
  void Commit() {
    done_ = true;
    conn_.Commit();
  }

 private:
  Connection& conn_;
  bool done_ = false;
};

// A pool of connections to one database, with the schema brought to the newest version when
// it opens. Open takes a file name (SQLite) or a "postgresql://" URL.
class Database {
 public:
  class Lease {
   public:
    Lease(Database& db, std::unique_ptr<Connection> conn) : db_(&db), conn_(std::move(conn)) {}
    Lease(Lease&&) = default;
    ~Lease();
    Connection& operator*() { return *conn_; }
    Connection* operator->() { return conn_.get(); }

   private:
    Database* db_;
    std::unique_ptr<Connection> conn_;
  };

  // The schema of one kind of database, as a list of migrations per backend (Schema.h).
  using Migrations = const std::vector<std::string>& (*)(Backend);

  virtual ~Database() = default;

  // Opens location and brings its schema to the newest of migrations. Throws StorageError
  // when the database cannot be opened, is read-only, or has a schema newer than it knows.
  static std::unique_ptr<Database> Open(const std::string& location, Migrations migrations);

  Backend backend() const { return backend_; }
  // The location without any password, for messages.
  const std::string& name() const { return name_; }

  // A connection for the calling thread's use; it returns to the pool when the lease ends.
  // Waits while the pool is at its size limit; throws StorageError when none can be opened.
  Lease Acquire();
  int SchemaVersion();

 protected:
  Database(Backend backend, std::string name, size_t maxConnections)
      : backend_(backend), name_(std::move(name)), maxConnections_(maxConnections) {}

  // A new connection, opened read-write or not at all.
  virtual std::unique_ptr<Connection> Connect() = 0;
  // Inside a write transaction: serialises schema changes between processes, then reads the
  // schema version (0 for an empty database).
  virtual int64_t LockAndReadVersion(Connection& conn) = 0;
  virtual void WriteVersion(Connection& conn, int64_t version) = 0;

  // Brings the schema to the newest version; called once by Open.
  void Migrate(Migrations migrations);

 private:
  void Release(std::unique_ptr<Connection> conn);
  // A connection slot freed without a connection to pass on (closed, or never opened).
  void ReleaseSlot();

  Backend backend_;
  std::string name_;
  size_t maxConnections_;  // 0: no limit
  // A request waiting for a connection while the pool is full. It is served in arrival
  // order: handed a released connection, or (conn empty) the right to open a new one.
  struct Waiter {
    std::condition_variable ready;
    bool served = false;
    std::unique_ptr<Connection> conn;
  };

  std::mutex mutex_;
  size_t open_ = 0;
  std::vector<std::unique_ptr<Connection>> idle_;
  std::deque<Waiter*> waiting_;
};

}  // namespace server
