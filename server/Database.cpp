/*
 * Runs a pool of database connections whose opening brings the schema up to date. Acquire hands
 * out an idle connection, opens a new one, or queues the caller; a Lease gives its connection back
 * through Release, which serves the oldest waiter before the idle list. One mutex guards the idle
 * list, the queue and open_, which counts slots, including those whose connection is still being
 * opened. Open runs Migrate before it returns the pool, so callers get a database with its schema
 * in place.
 */
#include "server/Database.h"

#include "server/PostgresDatabase.h"
#include "server/SqliteDatabase.h"

namespace server {

bool IsPostgresLocation(const std::string& location) {
  return location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0;
}

std::string StorageError::OneLine(std::string text) {
  std::string out;
  bool space = false;
  for (char c : text) {
    bool blank = c == '\n' || c == '\r' || c == '\t' || c == ' ';
    if (blank) {
      // Blanks are only remembered here and written before the next visible character, so both
      // ends are trimmed: " a \n b " becomes "a b".
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

Database::Lease::~Lease() {
  // A moved-from lease holds no connection and gives nothing back.
  if (conn_) db_->Release(std::move(conn_));
}

std::unique_ptr<Database> Database::Open(const std::string& location, Migrations migrations) {
  std::unique_ptr<Database> db;
  if (IsPostgresLocation(location)) {
    db = std::make_unique<PostgresDatabase>(location);
  } else {
    db = std::make_unique<SqliteDatabase>(location);
  }
  db->Migrate(migrations);
  return db;
}

Database::Lease Database::Acquire() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!idle_.empty()) {
      auto conn = std::move(idle_.back());
      idle_.pop_back();
      return Lease(*this, std::move(conn));
    }
    if (maxConnections_ != 0 && open_ >= maxConnections_) {
      Waiter self;
      waiting_.push_back(&self);
      self.ready.wait(lock, [&] { return self.served; });
      if (self.conn) return Lease(*this, std::move(self.conn));
      // else the slot of a closed connection is ours: open_ already counts it
    } else {
      ++open_;
    }
  }
  // Connecting happens outside the lock, so a slow open does not stall other threads; a failure
  // gives the slot back.
  try {
    return Lease(*this, Connect());
  } catch (...) {
    ReleaseSlot();
    throw;
  }
}

void Database::Release(std::unique_ptr<Connection> conn) {
  if (conn->Broken()) {
    // An I/O, read-only or lost connection stays bad: close it and open a fresh one later.
    conn.reset();
    ReleaseSlot();
    return;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  if (!waiting_.empty()) {
    Waiter* next = waiting_.front();
    waiting_.pop_front();
    next->conn = std::move(conn);
    next->served = true;
    // Notified under the lock: the Waiter lives on the waiting thread's stack and may be gone once
    // that thread can run.
    next->ready.notify_one();
    return;
  }
  idle_.push_back(std::move(conn));
}

void Database::ReleaseSlot() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!waiting_.empty()) {
    Waiter* next = waiting_.front();  // it opens a connection in the slot
    waiting_.pop_front();
    next->served = true;
    next->ready.notify_one();
    return;
  }
  --open_;
}

int Database::SchemaVersion() {
  auto conn = Acquire();
  Transaction tx(*conn, TxKind::Write);
  return static_cast<int>(LockAndReadVersion(*conn));
}

void Database::Migrate(Migrations list) {
  const auto& migrations = list(backend_);
  auto conn = Acquire();
  // One transaction per step, with the version read anew each time because another process may
  // have migrated meanwhile. At version 1 of 3, migrations[1] runs and 2 is written.
  for (;;) {
    Transaction tx(*conn, TxKind::Write);
    int64_t version = LockAndReadVersion(*conn);
    if (version > static_cast<int64_t>(migrations.size())) {
      throw StorageError("database " + name_ + " has schema version " + std::to_string(version) +
                         ", newer than this server knows (" + std::to_string(migrations.size()) +
                         ")");
    }
    if (version == static_cast<int64_t>(migrations.size())) return;
    try {
      conn->Exec(migrations[static_cast<size_t>(version)]);
      WriteVersion(*conn, version + 1);
      tx.Commit();
    } catch (const StorageError& e) {
      throw StorageError("migration to schema version " + std::to_string(version + 1) +
                         " failed: " + e.what());
    }
  }
}

}  // namespace server
