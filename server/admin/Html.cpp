/*
 * Builds the console's HTML as text. Html appends markup and escaped values in order, and Document
 * wraps a finished body in the common head, menu and heading. What decides escaping is the C++
 * type: const char* goes in raw, std::string and std::string_view go through Escape. A value must
 * therefore never be passed as c_str().
 */
#include "server/admin/Html.h"

namespace server::admin {

// Works in one pass over the input, so the '&' of an entity it has just written is not escaped
// again: "a<b" becomes "a&lt;b". UTF-8 bytes above 0x7F pass unchanged.
std::string Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string UrlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : text) {
    // char may be signed; without the cast a byte such as 0xC3 could be negative and index outside
    // kHex. As unsigned it gives 12 and 3, so "%C3".
    auto c = static_cast<unsigned char>(ch);
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// title is escaped in both places it appears, while body is an Html and goes in as it stands.
std::string Document(std::string_view title, const std::string& operatorName,
                     const std::string& csrf, const Html& body) {
  Html page;
  page << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
       << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
       << "<title>" << title << " · Velmora console</title>"
       << "<link rel=\"stylesheet\" href=\"/admin/style.css\"></head><body>";
  // An empty operator name means nobody is signed in: the menu is left out and csrf is not used.
  if (!operatorName.empty()) {
    page << "<nav><span class=\"brand\">Velmora console</span>"
         << "<a href=\"/admin/players\">Players</a><a href=\"/admin/lists\">Blocked and testers</a>"
         << "<a href=\"/admin/notices\">Notices</a><a href=\"/admin/audit\">Audit log</a>"
         << "<form method=\"post\" action=\"/admin/logout\" class=\"signout\">";
    // Sign-out is a form with the token because Route refuses it by GET.
    page.Csrf(csrf);
    page << "<span class=\"who\">" << operatorName << "</span>"
         << "<button type=\"submit\">Sign out</button></form></nav>";
  }
  page << "<main><h1>" << title << "</h1>" << body << "</main></body></html>\n";
  return page.str();
}

const std::string& StyleSheet() {
  // Built once, on the first call, and handed out by reference. Styles belong here, since the
  // listener's content policy lets pages load them only from this origin.
  static const std::string css = R"css(
body { font: 15px/1.45 system-ui, "Noto Sans CJK KR", sans-serif; margin: 0; color: #222; background: #f6f5f3; }
nav { display: flex; gap: 1.2em; align-items: center; padding: .6em 1.2em; background: #3b2a4a; color: #fff; }
nav a { color: #f0e6ff; text-decoration: none; }
nav a:hover { text-decoration: underline; }
nav .brand { font-weight: 600; margin-right: 1em; }
nav .signout { margin-left: auto; display: flex; gap: .6em; align-items: center; }
main { max-width: 72em; margin: 1.2em auto; padding: 0 1.2em; }
h1 { font-size: 1.4em; } h2 { font-size: 1.1em; margin-top: 1.6em; border-bottom: 1px solid #ccc; }
table { border-collapse: collapse; width: 100%; background: #fff; }
th, td { text-align: left; padding: .3em .6em; border-bottom: 1px solid #e4e0da; vertical-align: top; }
th { background: #ece8e2; }
td.num { text-align: right; font-variant-numeric: tabular-nums; }
pre, .value { white-space: pre-wrap; word-break: break-word; margin: 0; font-family: inherit; }
form.inline { display: inline; }
form.box { background: #fff; padding: .8em 1em; border: 1px solid #e4e0da; margin: .6em 0; }
label { display: inline-block; margin-right: .8em; }
input[type=text], input[type=password], input[type=number], textarea { font: inherit; padding: .25em .4em; }
textarea { width: 100%; min-height: 6em; box-sizing: border-box; }
button { font: inherit; padding: .25em .9em; cursor: pointer; }
.error { color: #a00; font-weight: 600; }
.muted { color: #777; }
.flag { display: inline-block; padding: 0 .5em; border-radius: .6em; background: #ddd; }
.flag.on { background: #c33; color: #fff; }
img.banner { max-width: 16em; max-height: 6em; }
)css";
  return css;
}

}  // namespace server::admin
