/*
 * Keeps operator accounts, slows down repeated failed sign-ins and manages the sessions that
 * follow a successful one. SignInWith first asks WaitFor about the name and the address, then
 * checks the password, and last writes either two counted failures or a new session. The token it
 * returns is what Find and End take later; the database holds only its digest. Account changes and
 * their audit entries share one transaction, so neither is kept without the other.
 */
#include "server/admin/Operators.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "server/admin/AuditLog.h"
#include "server/admin/Secrets.h"

namespace server::admin {

namespace {

int64_t Now() {
  return static_cast<int64_t>(std::time(nullptr));
}

// Failures are timed to the millisecond: a wait of one second is one second from the failure.
int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The prefixes keep both kinds of key apart in one column: a valid name may consist of digits and
// dots and could otherwise share its counter with an address.
std::string NameKey(const std::string& name) {
  return "name:" + name;
}
std::string AddressKey(const std::string& remote) {
  return "address:" + remote;
}

}  // namespace

// The ranges are plain ASCII comparisons, so the locale has no influence and the bytes of a
// multibyte UTF-8 character fail.
bool IsValidOperatorName(std::string_view name) {
  if (name.empty() || name.size() > 32) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
  });
}

// Counts bytes, not characters: four Hangul syllables are 12 bytes in UTF-8 and pass.
bool IsAcceptablePassword(std::string_view password) {
  return password.size() >= 10 && password.size() <= 256;
}

Operators::Added Operators::Add(const std::string& name, std::string_view password,
                                const std::string& by) {
  if (!IsValidOperatorName(name) || !IsAcceptablePassword(password)) return Added::Invalid;
  // Hashing comes before the connection is acquired, so the write transaction does not last as
  // long as the hash takes.
  auto hash = HashPassword(password);
  if (!hash) throw StorageError("the password could not be hashed");
  auto conn = db_.Acquire();
  Transaction tx(*conn, TxKind::Write);
  auto insert = conn->Prepare(
      "INSERT INTO operators (name, password_hash, created_at) VALUES (?1, ?2, ?3) "
      "ON CONFLICT (name) DO NOTHING");
  insert.Bind(1, name).Bind(2, *hash).Bind(3, UtcNowText()).Run();
  // A name already taken makes the insert do nothing, so zero changed rows means Exists without a
  // separate lookup that another process could overtake. Ask before RecordAudit runs on the same
  // connection.
  if (conn->Changes() != 1) return Added::Exists;
  RecordAudit(*conn, {0, "", by, "add operator", name, "", "operator", ""});
  tx.Commit();
  return Added::Ok;
}

bool Operators::Remove(const std::string& name, const std::string& by) {
  auto conn = db_.Acquire();
  Transaction tx(*conn, TxKind::Write);
  auto sessions = conn->Prepare("DELETE FROM operator_sessions WHERE operator = ?1");
  sessions.Bind(1, name).Run();
  auto remove = conn->Prepare("DELETE FROM operators WHERE name = ?1");
  remove.Bind(1, name).Run();
  // Refers to the delete from operators, which must therefore stay the last statement before it.
  // For an unknown name the function leaves without Commit.
  if (conn->Changes() != 1) return false;
  RecordAudit(*conn, {0, "", by, "remove operator", name, "operator", "", ""});
  tx.Commit();
  return true;
}

int64_t Operators::WaitFor(Connection& conn, const std::string& key, int64_t nowMs) {
  auto s = conn.Prepare("SELECT failures, last_at FROM sign_in_failures WHERE key = ?1");
  s.Bind(1, key);
  if (!s.Step()) return 0;
  int64_t failures = s.Int(0);
  int64_t last = s.Int(1);
  s.Run();
  if (failures < kFreeFailures) return 0;
  // 1 s after the third failure in a row, then twice as long after each further one.
  int64_t shift = std::min<int64_t>(failures - kFreeFailures, 20);
  int64_t wait = std::min<int64_t>(int64_t{1} << shift, kMaxWaitSeconds) * 1000;
  return std::max<int64_t>(0, last + wait - nowMs);
}

// Each failure also moves last_at, so the wait runs from the newest one. The count does not fade
// with time; a successful sign-in deletes the row.
void Operators::CountFailure(Connection& conn, const std::string& key, int64_t nowMs) {
  auto s = conn.Prepare(
      "INSERT INTO sign_in_failures (key, failures, last_at) VALUES (?1, 1, ?2) "
      "ON CONFLICT (key) DO UPDATE SET failures = sign_in_failures.failures + 1, last_at = ?2");
  s.Bind(1, key).Bind(2, nowMs).Run();
}

Operators::SignIn Operators::SignInWith(const std::string& name, std::string_view password,
                                        const std::string& remote) {
  SignIn result;
  // Names that are not valid share this one text in the audit log and one failure counter. Its
  // spaces and parentheses keep it from matching a real name.
  std::string shown = IsValidOperatorName(name) ? name : "(not a valid name)";
  int64_t now = Now();
  int64_t nowMs = NowMs();
  int64_t waitMs = 0;
  {
    auto conn = db_.Acquire();
    waitMs =
        std::max(WaitFor(*conn, NameKey(shown), nowMs), WaitFor(*conn, AddressKey(remote), nowMs));
  }
  // A try that comes too early is recorded but not counted, so it does not lengthen the wait.
  if (waitMs > 0) {
    // Rounds up, so 1 ms left is reported as 1 s and 1500 ms as 2 s.
    int64_t wait = (waitMs + 999) / 1000;
    result.outcome = SignIn::Outcome::Slowed;
    result.waitSeconds = wait;
    RecordAudit(db_, {0, "", shown, "sign-in refused", remote, "", "",
                      "too many failures: wait " + std::to_string(wait) + " s"});
    return result;
  }
  // Stays empty for an invalid or unknown name, which then fails just like a wrong password, with
  // the same outcome and audit text.
  std::optional<std::string> hash;
  if (IsValidOperatorName(name)) {
    auto conn = db_.Acquire();
    auto s = conn->Prepare("SELECT password_hash FROM operators WHERE name = ?1");
    s.Bind(1, name);
    if (s.Step()) hash = s.Text(0);
  }
  // The slow check runs outside any transaction: it holds no lock while it works.
  bool ok = hash ? VerifyPassword(*hash, password) : (VerifyNothing(password), false);
  auto conn = db_.Acquire();
  Transaction tx(*conn, TxKind::Write);
  if (!ok) {
    CountFailure(*conn, NameKey(shown), nowMs);
    CountFailure(*conn, AddressKey(remote), nowMs);
    RecordAudit(*conn, {0, "", shown, "sign-in refused", remote, "", "", "wrong name or password"});
    tx.Commit();
    return result;
  }
  auto clear = conn->Prepare("DELETE FROM sign_in_failures WHERE key = ?1 OR key = ?2");
  clear.Bind(1, NameKey(name)).Bind(2, AddressKey(remote)).Run();
  result.token = RandomToken();
  auto session = conn->Prepare(
      "INSERT INTO operator_sessions (token_hash, operator, csrf, created_at, seen_at) "
      "VALUES (?1, ?2, ?3, ?4, ?4)");
  // The fourth value fills both created_at and seen_at. The csrf token is stored as it is, because
  // Find has to hand it back for the forms.
  session.Bind(1, TokenDigest(result.token)).Bind(2, name).Bind(3, RandomToken()).Bind(4, now);
  session.Run();
  // Sessions that ended long ago go as new ones begin.
  auto expired = conn->Prepare("DELETE FROM operator_sessions WHERE created_at < ?1");
  expired.Bind(1, now - kSessionSeconds).Run();
  RecordAudit(*conn, {0, "", name, "sign in", remote, "", "", ""});
  tx.Commit();
  result.outcome = SignIn::Outcome::Ok;
  return result;
}

// Uses a write transaction because a hit also refreshes seen_at. Both limits are strict: a session
// last used exactly 3600 s ago is no longer found.
std::optional<Operators::Session> Operators::Find(const std::string& token) {
  if (token.empty()) return std::nullopt;
  int64_t now = Now();
  auto conn = db_.Acquire();
  Transaction tx(*conn, TxKind::Write);
  auto s = conn->Prepare(
      "SELECT operator, csrf FROM operator_sessions WHERE token_hash = ?1 AND created_at > ?2 "
      "AND seen_at > ?3");
  s.Bind(1, TokenDigest(token)).Bind(2, now - kSessionSeconds).Bind(3, now - kIdleSeconds);
  if (!s.Step()) return std::nullopt;
  Session session{s.Text(0), s.Text(1)};
  s.Run();
  auto seen = conn->Prepare("UPDATE operator_sessions SET seen_at = ?2 WHERE token_hash = ?1");
  seen.Bind(1, TokenDigest(token)).Bind(2, now).Run();
  tx.Commit();
  return session;
}

void Operators::End(const std::string& token) {
  auto conn = db_.Acquire();
  auto s = conn->Prepare("DELETE FROM operator_sessions WHERE token_hash = ?1");
  s.Bind(1, TokenDigest(token)).Run();
}

}  // namespace server::admin
