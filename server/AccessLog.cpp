#include "server/AccessLog.h"

#include <cstdio>

#include "server/Printable.h"

namespace server {

std::string ShortUid(std::string_view uid) {
  if (uid.empty()) return "(none)";
  return std::string(uid.substr(0, uid.size() <= 6 ? 2 : 6)) + "…";
}

namespace {

// The path, then the query's names with their values left out ("uid" shortened).
std::string Redacted(std::string_view target) {
  size_t question = target.find('?');
  std::string out(target.substr(0, question));
  if (question == std::string_view::npos) return out;
  std::string_view query = target.substr(question + 1);
  char separator = '?';
  while (!query.empty()) {
    size_t amp = query.find('&');
    std::string_view field = query.substr(0, amp);
    size_t eq = field.find('=');
    std::string_view name = field.substr(0, eq);
    if (!field.empty()) {
      out += separator;
      separator = '&';
      // A field without '=' is all value (a uid sent bare, say): none of it is written.
      out += eq == std::string_view::npos ? std::string_view("…") : name;
      if (name == "uid" && eq != std::string_view::npos) {
        out += '=';
        out += ShortUid(field.substr(eq + 1));
      }
    }
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return out;
}

}  // namespace

std::string AccessLine(std::string_view remote, std::string_view method, std::string_view target,
                       int status, size_t bytes, double milliseconds) {
  char tail[64];
  // snprintf stops at 63 characters and the closing null, so a huge time is cut short instead of
  // overrunning tail.
  std::snprintf(tail, sizeof tail, " %d %zu %.1fms", status, bytes, milliseconds);
  std::string line = Printable(remote);
  line += ' ';
  line += Printable(method);
  line += ' ';
  line += Printable(Redacted(target));
  line += tail;
  return line;
}

}  // namespace server
