/*
 * Copies text byte by byte, escaping what a terminal might obey; other bytes, UTF-8 letters
 * included, pass unchanged.
 */
#include "server/Printable.h"

#include <cstdio>

namespace server {

namespace {

void AppendHex(std::string& out, unsigned char byte) {
  char hex[5];
  std::snprintf(hex, sizeof hex, "\\x%02x", byte);
  out += hex;
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7f) {
      AppendHex(out, byte);
    } else if (byte == '\\') {
      // Doubled so that a client's literal "\x1b" cannot be mistaken for an escaped control byte.
      out += "\\\\";
    } else if (byte == 0xc2 && i + 1 < text.size() &&
               static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
      AppendHex(out, byte);
      // Consumes the second byte too: U+009B becomes "\xc2\x9b".
      AppendHex(out, static_cast<unsigned char>(text[++i]));
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace server
