#include "server/Database.h"

#include <sqlite3.h>

#include "server/Schema.h"

namespace server {

// ---- Statement ----

Statement::~Statement() {
  if (stmt_ != nullptr) {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
}

Statement& Statement::Bind(int index, std::string_view text) {
  if (stmt_ != nullptr &&
      sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                        SQLITE_TRANSIENT) != SQLITE_OK) {
    ok_ = false;
  }
  return *this;
}

Statement& Statement::Bind(int index, int64_t value) {
  if (stmt_ != nullptr && sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) ok_ = false;
  return *this;
}

Statement& Statement::BindNull(int index) {
  if (stmt_ != nullptr && sqlite3_bind_null(stmt_, index) != SQLITE_OK) ok_ = false;
  return *this;
}

Statement& Statement::BindOptional(int index, const std::optional<std::string>& text) {
  return text ? Bind(index, std::string_view(*text)) : BindNull(index);
}

bool Statement::Step() {
  if (stmt_ == nullptr || !ok_) {
    ok_ = false;
    return false;
  }
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) ok_ = false;
  return false;
}

bool Statement::Run() {
  while (Step()) {
  }
  return ok_;
}

std::string Statement::Text(int column) const {
  const unsigned char* text = sqlite3_column_text(stmt_, column);
  if (text == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::optional<std::string> Statement::OptionalText(int column) const {
  if (IsNull(column)) return std::nullopt;
  return Text(column);
}

int64_t Statement::Int(int column) const {
  return sqlite3_column_int64(stmt_, column);
}

bool Statement::IsNull(int column) const {
  return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

// ---- Connection ----

Connection::~Connection() {
  for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
  if (db_ != nullptr) sqlite3_close(db_);
}

engine::Result<std::unique_ptr<Connection>> Connection::Open(const std::string& path) {
  std::unique_ptr<Connection> conn(new Connection());
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &conn->db_, flags, nullptr) != SQLITE_OK) {
    return engine::Error("cannot open database " + path + ": " +
                         (conn->db_ != nullptr ? sqlite3_errmsg(conn->db_) : "out of memory"));
  }
  // Concurrent writers wait for each other instead of failing at once.
  sqlite3_busy_timeout(conn->db_, 10000);
  for (const char* pragma :
       {"PRAGMA foreign_keys = ON", "PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL"}) {
    if (auto done = conn->Exec(pragma); !done) return engine::Error(done.error());
  }
  return conn;
}

Statement Connection::Prepare(const std::string& sql) {
  auto it = cache_.find(sql);
  if (it != cache_.end()) return Statement(it->second);
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) !=
      SQLITE_OK) {
    return Statement(nullptr);
  }
  cache_.emplace(sql, stmt);
  return Statement(stmt);
}

engine::Result<void> Connection::Exec(const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    engine::Error error(message != nullptr ? message : "sqlite error");
    sqlite3_free(message);
    return error;
  }
  return engine::Ok();
}

int64_t Connection::Changes() const {
  return sqlite3_changes(db_);
}
int64_t Connection::LastInsertId() const {
  return sqlite3_last_insert_rowid(db_);
}
std::string Connection::ErrorText() const {
  return sqlite3_errmsg(db_);
}

// ---- Transaction ----

Transaction::Transaction(Connection& conn, Kind kind) : conn_(conn) {
  began_ = conn_.Exec(kind == Kind::Immediate ? "BEGIN IMMEDIATE" : "BEGIN").ok();
}

// A rollback that fails leaves nothing to do: SQLite has already ended the transaction.
Transaction::~Transaction() {
  if (began_ && !done_) static_cast<void>(conn_.Exec("ROLLBACK"));
}

bool Transaction::Commit() {
  if (!began_ || done_) return false;
  done_ = true;
  if (conn_.Exec("COMMIT")) return true;
  static_cast<void>(conn_.Exec("ROLLBACK"));
  return false;
}

// ---- Database ----

Database::Lease::~Lease() {
  if (conn_) db_->Release(std::move(conn_));
}

engine::Result<std::unique_ptr<Database>> Database::Open(const std::string& path) {
  std::unique_ptr<Database> db(new Database(path));
  auto conn = Connection::Open(path);
  if (!conn) return engine::Error(conn.error());
  if (auto migrated = db->Migrate(**conn); !migrated) return engine::Error(migrated.error());
  db->Release(std::move(*conn));
  return db;
}

Database::Lease Database::Acquire() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!idle_.empty()) {
      auto conn = std::move(idle_.back());
      idle_.pop_back();
      return Lease(*this, std::move(conn));
    }
  }
  // A connection that does not open gives an empty lease; the caller answers it as a failure.
  return Lease(*this, Connection::Open(path_).value_or(nullptr));
}

void Database::Release(std::unique_ptr<Connection> conn) {
  std::lock_guard<std::mutex> lock(mutex_);
  idle_.push_back(std::move(conn));
}

int Database::SchemaVersion() {
  auto conn = Acquire();
  if (!conn) return -1;
  auto stmt = conn->Prepare("PRAGMA user_version");
  return stmt.Step() ? static_cast<int>(stmt.Int(0)) : -1;
}

engine::Result<void> Database::Migrate(Connection& conn) {
  const auto& migrations = SchemaMigrations();
  for (;;) {
    Transaction tx(conn, Transaction::Kind::Immediate);
    if (!tx.Began())
      return engine::Error("cannot lock database " + path_ + ": " + conn.ErrorText());
    int64_t version = 0;
    {
      auto stmt = conn.Prepare("PRAGMA user_version");
      if (stmt.Step()) version = stmt.Int(0);
    }
    if (version > static_cast<int64_t>(migrations.size())) {
      return engine::Error("database " + path_ + " has schema version " + std::to_string(version) +
                           ", newer than this server knows (" + std::to_string(migrations.size()) +
                           ")");
    }
    if (version == static_cast<int64_t>(migrations.size())) return engine::Ok();
    auto failed = [&](const std::string& why) {
      return engine::Error("migration to schema version " + std::to_string(version + 1) +
                           " failed: " + why);
    };
    if (auto step = conn.Exec(migrations[static_cast<size_t>(version)]); !step)
      return failed(step.error());
    if (auto mark = conn.Exec("PRAGMA user_version = " + std::to_string(version + 1)); !mark)
      return failed(mark.error());
    if (!tx.Commit()) return failed("");
  }
}

}  // namespace server
