/*
 * Runs the storage layer's statements on PostgreSQL through libpq. A connection translates each
 * SQL text once and hands out a statement that collects its bound values as text; the first Step
 * sends them, preparing the SQL on the server if this session has not done so yet. Failed
 * statements become a StorageError, which also decides whether the connection is marked broken.
 * The database class takes the pool size out of the URL, opens sessions that can write, and reads
 * the schema version under a lock that lasts as long as the transaction.
 */
#include "server/PostgresDatabase.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

namespace server {

namespace {

// Type identifiers of the parameters we send (pg_type.oid); 0 lets the server infer one.
constexpr Oid kInt8 = 20;
constexpr Oid kText = 25;

// Any number for the advisory lock that serialises schema changes between processes.
constexpr int64_t kSchemaLock = 0x76656c6d6f7261;  // "velmora"

// "?1" -> "$1" outside quoted text: statements are written once for both backends.
std::string ToDollarParams(const std::string& sql) {
  std::string out;
  out.reserve(sql.size());
  char quote = 0;
  for (char c : sql) {
    if (quote != 0) {
      // A doubled quote closes and reopens the literal at once, so the question mark in 'it''s ?1'
      // stays as it is.
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '?') {
      c = '$';
    }
    out += c;
  }
  return out;
}

std::string Trimmed(const char* text) {
  std::string s = text != nullptr ? text : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

// Classes of SQLSTATE after which the connection is not worth keeping: it was lost, the
// server is going away, the session is read-only, or the server hit an I/O or system error.
bool LeavesConnectionBroken(const std::string& state) {
  // rfind(prefix, 0) == 0 tests for a prefix: "57P01" (the server is shutting down) matches "57P",
  // while "57014" (a cancelled query) does not and leaves the connection in use.
  return state.rfind("08", 0) == 0 || state.rfind("57P", 0) == 0 || state == "25006" ||
         state.rfind("58", 0) == 0 || state.rfind("53", 0) == 0 || state.rfind("XX", 0) == 0;
}

class PostgresConnection;

// Holds the bound values until the first Step and the whole result after it. The column readers
// are valid only while the last Step returned true. A NULL reads as "" or 0, so IsNull is what
// tells it from a real empty text or zero.
class PostgresStatement : public StatementImpl {
 public:
  PostgresStatement(PostgresConnection& conn, const std::string& sql) : conn_(conn), sql_(sql) {}
  ~PostgresStatement() override { PQclear(result_); }

  void BindText(int index, std::string_view text) override { Set(index, std::string(text), kText); }
  void BindInt(int index, int64_t value) override { Set(index, std::to_string(value), kInt8); }
  void BindNull(int index) override { Set(index, std::nullopt, 0); }
  void BindNullText(int index) override { Set(index, std::nullopt, kText); }

  bool Step() override;

  std::string Text(int column) const override {
    return std::string(PQgetvalue(result_, row_, column),
                       static_cast<size_t>(PQgetlength(result_, row_, column)));
  }
  int64_t Int(int column) const override {
    return std::strtoll(PQgetvalue(result_, row_, column), nullptr, 10);
  }
  bool IsNull(int column) const override { return PQgetisnull(result_, row_, column) != 0; }

 private:
  void Set(int index, std::optional<std::string> value, Oid type) {
    size_t i = static_cast<size_t>(index - 1);
    // Indexes count from 1 and may be bound in any order: binding ?3 first makes room for three
    // values, and a gap left unbound is sent as NULL with its type left to the server.
    if (values_.size() <= i) {
      values_.resize(i + 1);
      types_.resize(i + 1, 0);
    }
    values_[i] = std::move(value);
    types_[i] = type;
  }

  PostgresConnection& conn_;
  // Refers to a value in the connection's translated_ map. Map nodes do not move when others are
  // added, but the statement must not outlive its connection.
  const std::string& sql_;
  std::vector<std::optional<std::string>> values_;
  std::vector<Oid> types_;
  PGresult* result_ = nullptr;
  bool ran_ = false;
  int row_ = -1;
};

// Owns the libpq session and closes it when destroyed. The names in prepared_ exist only in this
// session, so the map lives and dies with it.
class PostgresConnection : public Connection {
 public:
  explicit PostgresConnection(PGconn* conn) : conn_(conn) {}
  ~PostgresConnection() override { PQfinish(conn_); }

  Backend backend() const override { return Backend::Postgres; }

  Statement Prepare(const std::string& sql) override {
    auto it = translated_.find(sql);
    if (it == translated_.end()) it = translated_.emplace(sql, ToDollarParams(sql)).first;
    return Statement(std::make_unique<PostgresStatement>(*this, it->second));
  }

  void Exec(const std::string& sql) override { PQclear(Check(PQexec(conn_, sql.c_str()), sql)); }

  int64_t Changes() const override { return changes_; }

  void Begin(TxKind kind) override {
    // A read transaction sees one snapshot in all its statements. A write one relies on row locks
    // instead (see ForUpdate).
    Exec(kind == TxKind::Write ? "BEGIN" : "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
  }
  void Commit() override {
    PGresult* result = Check(PQexec(conn_, "COMMIT"), "COMMIT");
    // A transaction that failed earlier answers COMMIT with ROLLBACK instead of an error.
    std::string tag = PQcmdStatus(result);
    // The tag points into the result, so it is copied before the result is freed.
    PQclear(result);
    if (tag != "COMMIT") throw StorageError("postgresql: the transaction was rolled back");
  }
  void Rollback() noexcept override {
    // Nothing is open after a successful COMMIT or a failed BEGIN. On a lost connection the status
    // is unknown rather than idle, so ROLLBACK is tried, fails, and marks the connection broken.
    if (PQtransactionStatus(conn_) == PQTRANS_IDLE) return;
    PGresult* result = PQexec(conn_, "ROLLBACK");
    if (PQresultStatus(result) != PGRES_COMMAND_OK) MarkBroken();
    PQclear(result);
  }

  std::string_view ForUpdate() const override { return " FOR UPDATE"; }
  std::string_view InsertionOrder() const override { return "seq"; }

  // Runs one prepared statement (prepared on this connection at its first use with these
  // parameter types); the result belongs to the caller.
  PGresult* Run(const std::string& sql, const std::vector<std::optional<std::string>>& values,
                const std::vector<Oid>& types) {
    // The raw bytes of the type list lead the key, because a prepared statement is fixed to its
    // parameter types. The same SQL bound once with a number and once with BindNull has types 20
    // and 0 and is prepared twice.
    std::string key(reinterpret_cast<const char*>(types.data()), types.size() * sizeof(Oid));
    key += sql;
    auto it = prepared_.find(key);
    if (it == prepared_.end()) {
      std::string name = "v";
      name += std::to_string(prepared_.size() + 1);
      PQclear(Check(
          PQprepare(conn_, name.c_str(), sql.c_str(), static_cast<int>(types.size()), types.data()),
          sql));
      it = prepared_.emplace(std::move(key), std::move(name)).first;
    }
    std::vector<const char*> params;
    params.reserve(values.size());
    // The pointers borrow from values, which outlives the call; a null pointer sends SQL NULL.
    for (const auto& v : values) params.push_back(v ? v->c_str() : nullptr);
    PGresult* result =
        Check(PQexecPrepared(conn_, it->second.c_str(), static_cast<int>(params.size()),
                             params.data(), nullptr, nullptr, 0),
              sql);
    const char* changed = PQcmdTuples(result);
    // Commands that report no row count, such as CREATE TABLE, give an empty string and count as
    // 0. Exec leaves the previous count standing.
    changes_ = changed != nullptr && *changed != '\0' ? std::strtoll(changed, nullptr, 10) : 0;
    return result;
  }

 private:
  // The result when it is a success; else throws, marking the connection broken when the
  // error is of the kind that stays.
  PGresult* Check(PGresult* result, const std::string& what) {
    // A null result, as when libpq runs out of memory, reads as a fatal error here. On failure
    // this method frees the result, so state and message are copied out first.
    ExecStatusType status = PQresultStatus(result);
    if (result != nullptr && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)) {
      return result;
    }
    std::string state;
    if (const char* s = PQresultErrorField(result, PG_DIAG_SQLSTATE)) state = s;
    std::string message =
        result != nullptr ? Trimmed(PQresultErrorMessage(result)) : Trimmed(PQerrorMessage(conn_));
    if (message.empty()) message = Trimmed(PQerrorMessage(conn_));
    PQclear(result);
    if (PQstatus(conn_) != CONNECTION_OK || LeavesConnectionBroken(state)) MarkBroken();
    // These two leave the connection usable: the caller can run the whole transaction again.
    bool retry = state == "40001" || state == "40P01";  // serialization failure, deadlock
    std::string first = what.substr(0, what.find('\n'));
    if (first.size() > 60) first = first.substr(0, 60) + "...";
    throw StorageError(
        "postgresql: " + message + (state.empty() ? "" : " [" + state + "]") + " in: " + first,
        retry ? StorageError::Kind::Retry : StorageError::Kind::Failed);
  }

  PGconn* conn_;
  std::map<std::string, std::string> translated_;  // our SQL -> the server's
  std::map<std::string, std::string> prepared_;    // types + SQL -> statement name
  int64_t changes_ = 0;
};

bool PostgresStatement::Step() {
  // The query runs once, at the first call, so values bound later have no effect. row_ starts at
  // -1 and moves to 0 for the first row; a command without rows has a count of 0 and returns false
  // at once.
  if (!ran_) {
    ran_ = true;
    result_ = conn_.Run(sql_, values_, types_);
  }
  ++row_;
  return row_ < PQntuples(result_);
}

}  // namespace

std::string RedactedUrl(const std::string& url) {
  std::string out = url;
  size_t scheme = out.find("://");
  if (scheme != std::string::npos) {
    size_t at = out.find('@', scheme + 3);
    size_t colon = out.find(':', scheme + 3);
    if (at != std::string::npos && colon != std::string::npos && colon < at) {
      out.replace(colon + 1, at - colon - 1, "***");
    }
  }
  size_t password = out.find("password=");
  // Covers a password given as a parameter, up to the next '&' or the end.
  if (password != std::string::npos) {
    size_t end = out.find('&', password);
    out.replace(password + 9, end == std::string::npos ? std::string::npos : end - password - 9,
                "***");
  }
  return out;
}

size_t TakePoolSize(std::string& url) {
  size_t query = url.find('?');
  if (query == std::string::npos) return 0;
  for (size_t at = query + 1; at < url.size();) {
    size_t end = url.find('&', at);
    if (end == std::string::npos) end = url.size();
    if (url.compare(at, 5, "pool=") == 0) {
      std::string value = url.substr(at + 5, end - at - 5);
      // Drop the parameter with the separator before it (or after it, when it comes first).
      size_t from = at - 1, to = end;
      // "?pool=8&host=/x" must keep its '?', so "pool=8&" goes; "?host=/x&pool=8" loses "&pool=8",
      // and a lone "?pool=8" goes entirely.
      if (url[from] == '?' && to < url.size()) {
        from = at;
        to = end + 1;
      }
      url.erase(from, to - from);
      char* rest = nullptr;
      long n = std::strtol(value.c_str(), &rest, 10);
      // The parameter is already erased here, so a bad value such as "8x" or "0" yields 0 but does
      // not stay in the URL.
      return rest != value.c_str() && *rest == '\0' && n >= 1 && n <= 1000 ? static_cast<size_t>(n)
                                                                           : 0;
    }
    at = end + 1;
  }
  return 0;
}

namespace {

// libpq rejects URI parameters it does not know, so pool=N must be gone before connecting.
std::string WithoutPool(std::string url) {
  TakePoolSize(url);
  return url;
}

size_t PoolSizeOf(std::string url) {
  size_t n = TakePoolSize(url);
  return n != 0 ? n : PostgresDatabase::kDefaultPoolSize;
}

}  // namespace

// The base class gets the redacted URL as its name, which error messages quote; url_ keeps the
// password for Connect.
PostgresDatabase::PostgresDatabase(const std::string& url)
    : Database(Backend::Postgres, RedactedUrl(WithoutPool(url)), PoolSizeOf(url)),
      url_(WithoutPool(url)) {}

std::unique_ptr<Connection> PostgresDatabase::Connect() {
  PGconn* raw = PQconnectdb(url_.c_str());
  if (PQstatus(raw) != CONNECTION_OK) {
    std::string why = Trimmed(PQerrorMessage(raw));
    PQfinish(raw);
    throw StorageError("cannot connect to " + name() + ": " + why);
  }
  // From here the wrapper owns raw, so the throw below closes the session too.
  auto conn = std::make_unique<PostgresConnection>(raw);
  PQsetClientEncoding(raw, "UTF8");
  // Notices ("relation already exists, skipping") are no news to an operator.
  PQsetNoticeProcessor(
      raw, [](void*, const char*) {}, nullptr);
  // A session that cannot write (a standby, or a database set read-only) would fail every
  // write: refuse it here rather than pool it.
  auto readOnly = conn->Prepare("SHOW transaction_read_only");
  if (!readOnly.Step() || readOnly.Text(0) != "off") {
    throw StorageError("cannot open " + name() + " for writing: the session is read-only");
  }
  return conn;
}

int64_t PostgresDatabase::LockAndReadVersion(Connection& conn) {
  // The lock is held until the transaction ends, so the caller must have one open and write the
  // new version in it. It comes before CREATE TABLE because two processes creating the table at
  // once can collide even with IF NOT EXISTS.
  auto lock = conn.Prepare("SELECT pg_advisory_xact_lock(?1)");
  lock.Bind(1, kSchemaLock).Run();
  conn.Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
  auto read = conn.Prepare("SELECT version FROM schema_version");
  if (read.Step()) return read.Int(0);
  // WriteVersion only updates, so the single row has to exist from the start.
  conn.Exec("INSERT INTO schema_version (version) VALUES (0)");
  return 0;
}

void PostgresDatabase::WriteVersion(Connection& conn, int64_t version) {
  // Has no WHERE: the table holds just the one row that LockAndReadVersion ensures.
  auto write = conn.Prepare("UPDATE schema_version SET version = ?1");
  write.Bind(1, version).Run();
}

}  // namespace server
