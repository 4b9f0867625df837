#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "server/Database.h"

namespace server::admin {

// One operator action: who, when (UTC), what (an action on a target, with the operator's
// note) and the value before and after it. Entries are only ever added; the schema refuses
// to change or remove one.
struct AuditEntry {
  int64_t id = 0;
  std::string at;
  std::string operatorName;
  std::string action;
  std::string target;
  std::string before;
  std::string after;
  std::string note;
};

// Adds an entry in the caller's transaction, so that it commits with the change it records.
void RecordAudit(Connection& conn, const AuditEntry& entry);
// In a transaction of its own, for acts that change nothing else (a sign-in).
void RecordAudit(Database& db, const AuditEntry& entry);

// Up to limit entries older than beforeId (0: from the newest), newest first.
std::vector<AuditEntry> ReadAudit(Database& db, int64_t beforeId, size_t limit);

// "2027-01-03 01:50:07 UTC"
std::string UtcNowText();

}  // namespace server::admin
