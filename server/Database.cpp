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

std::unique_ptr<Connection> Connection::Open(const std::string& path, std::string* error) {
  std::unique_ptr<Connection> conn(new Connection());
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &conn->db_, flags, nullptr) != SQLITE_OK) {
    if (error != nullptr) {
      *error = "cannot open database " + path + ": " +
               (conn->db_ != nullptr ? sqlite3_errmsg(conn->db_) : "out of memory");
    }
    return nullptr;
  }
  // Concurrent writers wait for each other instead of failing at once.
  sqlite3_busy_timeout(conn->db_, 10000);
  if (!conn->Exec("PRAGMA foreign_keys = ON", error) ||
      !conn->Exec("PRAGMA journal_mode = WAL", error) ||
      !conn->Exec("PRAGMA synchronous = NORMAL", error)) {
    return nullptr;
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

bool Connection::Exec(const std::string& sql, std::string* error) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    if (error != nullptr) *error = message != nullptr ? message : "sqlite error";
    sqlite3_free(message);
    return false;
  }
  return true;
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
  began_ = conn_.Exec(kind == Kind::Immediate ? "BEGIN IMMEDIATE" : "BEGIN");
}

Transaction::~Transaction() {
  if (began_ && !done_) conn_.Exec("ROLLBACK");
}

bool Transaction::Commit() {
  if (!began_ || done_) return false;
  done_ = true;
  if (conn_.Exec("COMMIT")) return true;
  conn_.Exec("ROLLBACK");
  return false;
}

// ---- Database ----

Database::Lease::~Lease() {
  if (conn_) db_->Release(std::move(conn_));
}

std::unique_ptr<Database> Database::Open(const std::string& path, std::string* error) {
  std::unique_ptr<Database> db(new Database(path));
  auto conn = Connection::Open(path, error);
  if (!conn) return nullptr;
  if (!db->Migrate(*conn, error)) return nullptr;
  db->Release(std::move(conn));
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
  return Lease(*this, Connection::Open(path_, nullptr));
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

bool Database::Migrate(Connection& conn, std::string* error) {
  const auto& migrations = SchemaMigrations();
  for (;;) {
    Transaction tx(conn, Transaction::Kind::Immediate);
    if (!tx.Began()) {
      if (error != nullptr) *error = "cannot lock database " + path_ + ": " + conn.ErrorText();
      return false;
    }
    int64_t version = 0;
    {
      auto stmt = conn.Prepare("PRAGMA user_version");
      if (stmt.Step()) version = stmt.Int(0);
    }
    if (version > static_cast<int64_t>(migrations.size())) {
      if (error != nullptr) {
        *error = "database " + path_ + " has schema version " + std::to_string(version) +
                 ", newer than this server knows (" + std::to_string(migrations.size()) + ")";
      }
      return false;
    }
    if (version == static_cast<int64_t>(migrations.size())) return true;
    std::string why;
    if (!conn.Exec(migrations[static_cast<size_t>(version)], &why) ||
        !conn.Exec("PRAGMA user_version = " + std::to_string(version + 1), &why) || !tx.Commit()) {
      if (error != nullptr) {
        *error = "migration to schema version " + std::to_string(version + 1) + " failed: " + why;
      }
      return false;
    }
  }
}

}  // namespace server
