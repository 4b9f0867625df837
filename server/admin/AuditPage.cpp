// The audit log, newest first, a page at a time. Read only: nothing here changes an entry.
#include "server/Validate.h"
#include "server/admin/AuditLog.h"
#include "server/admin/Console.h"
#include "server/admin/Html.h"

namespace server::admin {

ConsoleReply AuditPage(ConsoleParts& parts, const ConsoleRequest& r, const ConsoleSession& s) {
  constexpr size_t kPage = 100;
  // Text that is not a number, or is negative, becomes 0, which ReadAudit takes as the newest
  // page.
  int64_t before = ParseInt(r.params.Get("before"), 0, INT64_MAX).value_or(0);
  auto entries = ReadAudit(parts.store.database(), before, kPage);
  Html h;
  h << "<table id=\"audit\"><tr><th>When</th><th>Operator</th><th>Action</th><th>Target</th>"
    << "<th>Before</th><th>After</th><th>Note</th></tr>";
  for (const auto& e : entries) {
    // The values are std::string, so Html escapes them; pre keeps the line breaks of a saved
    // notice.
    h << "<tr><td>" << e.at << "</td><td>" << e.operatorName << "</td><td>" << e.action
      << "</td><td>" << e.target << "</td><td><pre class=\"value\">" << e.before
      << "</pre></td><td><pre class=\"value\">" << e.after << "</pre></td><td>" << e.note
      << "</td></tr>";
  }
  h << "</table>";
  // A full page may have older entries behind it. Continuing from the last id, not from an offset,
  // keeps pages steady while new entries arrive.
  if (entries.size() == kPage) {
    h << "<p><a href=\"/admin/audit?before=" << entries.back().id << "\">Older</a></p>";
  }
  ConsoleReply reply;
  reply.body = Document("Audit log", s.operatorName, s.csrf, h);
  return reply;
}

}  // namespace server::admin
