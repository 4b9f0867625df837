#include "server/FormParser.h"

#include <string>

#include "server/StaticFiles.h"

namespace server {

namespace {

// One component of a URL-encoded form: '+' is a space, %XX a byte; a malformed escape is
// kept as written.
std::string DecodeFormComponent(std::string_view raw) {
  std::string spaced(raw);
  for (char& c : spaced) {
    if (c == '+') c = ' ';
  }
  auto decoded = PercentDecode(spaced);
  return decoded ? *decoded : spaced;
}

}  // namespace

void ParseForm(std::string_view body, Params& params) {
  while (!body.empty()) {
    size_t amp = body.find('&');
    std::string_view field = body.substr(0, amp);
    if (!field.empty()) {
      size_t eq = field.find('=');
      std::string_view name = field.substr(0, eq);
      std::string_view value = eq == std::string_view::npos ? "" : field.substr(eq + 1);
      params.Add(DecodeFormComponent(name), DecodeFormComponent(value));
    }
    if (amp == std::string_view::npos) break;
    body.remove_prefix(amp + 1);
  }
}

}  // namespace server
