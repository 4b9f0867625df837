/*
 * Adds rows to audit_log and reads them back in pages. The Connection overload does the insert
 * inside whatever transaction the caller holds; the Database overload opens a write transaction
 * around it and commits.
 */
#include "server/admin/AuditLog.h"

#include <ctime>

namespace server::admin {

std::string UtcNowText() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return text;
}

void RecordAudit(Connection& conn, const AuditEntry& e) {
  auto s = conn.Prepare(
      "INSERT INTO audit_log (at, operator, action, target, before_value, after_value, note) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
  // An empty time means now, so callers may leave it out. The entry's id is not bound: the
  // database assigns it.
  s.Bind(1, e.at.empty() ? UtcNowText() : e.at)
      .Bind(2, e.operatorName)
      .Bind(3, e.action)
      .Bind(4, e.target)
      .Bind(5, e.before)
      .Bind(6, e.after)
      .Bind(7, e.note)
      .Run();
}

void RecordAudit(Database& db, const AuditEntry& entry) {
  auto conn = db.Acquire();
  Transaction tx(*conn, TxKind::Write);
  RecordAudit(*conn, entry);
  tx.Commit();
}

std::vector<AuditEntry> ReadAudit(Database& db, int64_t beforeId, size_t limit) {
  std::vector<AuditEntry> entries;
  auto conn = db.Acquire();
  auto s = conn->Prepare(
      "SELECT id, at, operator, action, target, before_value, after_value, note FROM audit_log "
      "WHERE ?1 = 0 OR id < ?1 ORDER BY id DESC LIMIT ?2");
  // A beforeId of 0 switches the filter off; 250 with a limit of 100 starts at the newest id below
  // 250.
  s.Bind(1, beforeId).Bind(2, static_cast<int64_t>(limit));
  while (s.Step()) {
    entries.push_back(
        {s.Int(0), s.Text(1), s.Text(2), s.Text(3), s.Text(4), s.Text(5), s.Text(6), s.Text(7)});
  }
  return entries;
}

}  // namespace server::admin
