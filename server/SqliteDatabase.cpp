#include "server/SqliteDatabase.h"

#include <sqlite3.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace server {

namespace {

// Errors after which a connection is not worth keeping: the file or the disk is at fault,
// or the connection was opened read-only.
bool LeavesConnectionBroken(int code) {
  switch (code & 0xff) {
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_CORRUPT:
    case SQLITE_CANTOPEN:
    case SQLITE_FULL:
    case SQLITE_NOTADB:
      return true;
    default:
      return false;
  }
}

class SqliteConnection;

class SqliteStatement : public StatementImpl {
 public:
  SqliteStatement(SqliteConnection& conn, sqlite3_stmt* stmt) : conn_(conn), stmt_(stmt) {}
  ~SqliteStatement() override {
    // The statement stays in the connection's cache, ready for its next use.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }

  void BindText(int index, std::string_view text) override {
    Check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                            SQLITE_TRANSIENT));
  }
  void BindInt(int index, int64_t value) override {
    Check(sqlite3_bind_int64(stmt_, index, value));
  }
  void BindNull(int index) override { Check(sqlite3_bind_null(stmt_, index)); }

  bool Step() override;

  std::string Text(int column) const override {
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
  }
  int64_t Int(int column) const override { return sqlite3_column_int64(stmt_, column); }
  bool IsNull(int column) const override {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
  }

 private:
  void Check(int rc);

  SqliteConnection& conn_;
  sqlite3_stmt* stmt_;
};

class SqliteConnection : public Connection {
 public:
  SqliteConnection(sqlite3* db, FifoLock& writers) : db_(db), writers_(writers) {}
  ~SqliteConnection() override {
    for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
  }

  Backend backend() const override { return Backend::Sqlite; }

  Statement Prepare(const std::string& sql) override {
    auto it = cache_.find(sql);
    if (it == cache_.end()) {
      sqlite3_stmt* stmt = nullptr;
      int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr);
      if (rc != SQLITE_OK) Fail(rc, "prepare");
      it = cache_.emplace(sql, stmt).first;
    }
    return Statement(std::make_unique<SqliteStatement>(*this, it->second));
  }

  void Exec(const std::string& sql) override {
    char* message = nullptr;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
      std::string text = message != nullptr ? message : sqlite3_errstr(rc);
      sqlite3_free(message);
      Fail(rc, text);
    }
  }

  int64_t Changes() const override { return sqlite3_changes64(db_); }

  void Begin(TxKind kind) override {
    if (kind == TxKind::Read) {
      Exec("BEGIN");
      return;
    }
    // Writers of this process queue here rather than in SQLite's busy handler, which sleeps
    // in steps of up to 100 ms and so gives a busy server a tail of hundreds of ms. The file
    // lock (BEGIN IMMEDIATE) is still what keeps writers apart, in this process and others.
    writing_ = std::unique_lock<FifoLock>(writers_);
    try {
      Exec("BEGIN IMMEDIATE");
    } catch (...) {
      writing_ = {};
      throw;
    }
  }
  void Commit() override {
    int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      std::string text = sqlite3_errmsg(db_);
      Rollback();
      Fail(rc, "commit: " + text);
    }
    if (writing_.owns_lock()) writing_.unlock();
  }
  void Rollback() noexcept override {
    // SQLite may have ended the transaction itself after an error.
    if (sqlite3_get_autocommit(db_) == 0 &&
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK) {
      MarkBroken();
    }
    if (writing_.owns_lock()) writing_.unlock();
  }

  // BEGIN IMMEDIATE holds the write lock on the whole file already.
  std::string_view ForUpdate() const override { return ""; }
  std::string_view InsertionOrder() const override { return "rowid"; }

  // Throws for rc, with the connection's own message; marks the connection broken when the
  // error is of the kind that stays.
  [[noreturn]] void Fail(int rc, const std::string& what) {
    int code = sqlite3_extended_errcode(db_);
    if (LeavesConnectionBroken(rc) || LeavesConnectionBroken(code)) MarkBroken();
    throw StorageError("sqlite: " + what + ": " + sqlite3_errmsg(db_));
  }

 private:
  sqlite3* db_;
  FifoLock& writers_;
  std::unique_lock<FifoLock> writing_;  // held from BEGIN IMMEDIATE to its end
  std::unordered_map<std::string, sqlite3_stmt*> cache_;
};

void SqliteStatement::Check(int rc) {
  if (rc != SQLITE_OK) conn_.Fail(rc, "bind");
}

bool SqliteStatement::Step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  conn_.Fail(rc, "step");
}

// The log's size at which SQLite's own checkpoint would run (its default).
constexpr int kCheckpointFrames = 1000;

int OnCommit(void* checkpointer, sqlite3*, const char*, int frames) {
  static_cast<Checkpointer*>(checkpointer)->Committed(frames);
  return SQLITE_OK;
}

}  // namespace

Checkpointer::~Checkpointer() {
  // The thread's connection must be closed before the database goes.
  if (thread_.joinable()) {
    thread_.request_stop();
    due_.notify_all();
    thread_.join();
  }
}

void Checkpointer::Committed(int frames) {
  // Once each time the log grows by another limit's worth: a checkpoint right after each
  // commit would copy a page or two and wait for an fsync every time.
  int filled = frames / kCheckpointFrames;
  int before = filled_.exchange(filled, std::memory_order_relaxed);
  if (filled == 0 || filled == before) return;
  std::lock_guard<std::mutex> lock(mutex_);
  wanted_ = true;
  if (!thread_.joinable()) thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
  due_.notify_one();
}

void Checkpointer::Run(std::stop_token stop) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    // Then the log only grows until the last connection closes, where SQLite empties it.
    sqlite3_close(db);
    return;
  }
  sqlite3_busy_timeout(db, 1000);
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stop.stop_requested()) {
    if (!due_.wait(lock, stop, [&] { return wanted_; })) break;
    wanted_ = false;
    lock.unlock();
    // PASSIVE: copies what no reader still needs and never waits for writers or readers.
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    lock.lock();
  }
  lock.unlock();
  sqlite3_close(db);
}

void FifoLock::lock() {
  std::unique_lock<std::mutex> guard(mutex_);
  if (!held_) {
    held_ = true;
    return;
  }
  Waiter self;
  waiting_.push_back(&self);
  self.ready.wait(guard, [&] { return self.granted; });
}

void FifoLock::unlock() {
  std::lock_guard<std::mutex> guard(mutex_);
  if (waiting_.empty()) {
    held_ = false;
    return;
  }
  Waiter* next = waiting_.front();  // the lock passes straight to it, still held
  waiting_.pop_front();
  next->granted = true;
  next->ready.notify_one();
}

SqliteDatabase::SqliteDatabase(std::string path)
    : Database(Backend::Sqlite, path, 0), path_(path), checkpointer_(std::move(path)) {}

std::unique_ptr<Connection> SqliteDatabase::Connect() {
  sqlite3* raw = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(path_.c_str(), &raw, flags, nullptr);
  if (rc != SQLITE_OK) {
    std::string why = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    sqlite3_close(raw);
    throw StorageError("cannot open database " + path_ + ": " + why);
  }
  // SQLite quietly falls back to read-only when the file is not writable; such a connection
  // would fail every write, so it is refused here.
  if (sqlite3_db_readonly(raw, "main") != 0) {
    sqlite3_close(raw);
    throw StorageError("cannot open database " + path_ + " for writing: it is read-only");
  }
  auto conn = std::make_unique<SqliteConnection>(raw, writers_);
  sqlite3_extended_result_codes(raw, 1);
  // Concurrent writers wait for each other instead of failing at once.
  sqlite3_busy_timeout(raw, 10000);
  conn->Exec("PRAGMA foreign_keys = ON");
  // Switching a new file to WAL needs it to itself for a moment, and SQLite answers "locked"
  // at once rather than waiting when another process opens the same new file just then.
  for (int attempt = 0;; ++attempt) {
    int rc = sqlite3_exec(raw, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) break;
    if ((rc & 0xff) != SQLITE_BUSY || attempt == 1000) conn->Fail(rc, "PRAGMA journal_mode = WAL");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  conn->Exec("PRAGMA synchronous = NORMAL");
  // In place of SQLite's checkpoint in the commit that fills the log (see Checkpointer).
  sqlite3_wal_hook(raw, OnCommit, &checkpointer_);
  return conn;
}

int64_t SqliteDatabase::LockAndReadVersion(Connection& conn) {
  // The caller's BEGIN IMMEDIATE is the lock.
  auto stmt = conn.Prepare("PRAGMA user_version");
  return stmt.Step() ? stmt.Int(0) : 0;
}

void SqliteDatabase::WriteVersion(Connection& conn, int64_t version) {
  conn.Exec("PRAGMA user_version = " + std::to_string(version));
}

}  // namespace server
