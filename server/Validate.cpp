/*
 * Checks and trims text held as byte strings; the functions keep no state between calls. Two
 * levels of UTF-8 handling are at work. IsCleanText walks the text with Utf8SequenceLength, which
 * decodes and verifies each character, while CodePoints and TruncateUtf8 look only at the top two
 * bits of a byte, so their results are meaningful only for text that is already well formed.
 */
#include "server/Validate.h"

#include "rules/StoryKind.h"

namespace server {

namespace {

// Plain range tests do not depend on the locale, and bytes from 0x80 up fail whether char is
// signed or not.
bool IsAsciiAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

// Length of the UTF-8 sequence starting at text[i], or 0 when it is malformed.
size_t Utf8SequenceLength(std::string_view text, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  size_t length = 0;
  uint32_t cp = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    cp = lead & 0x07;
  } else {
    return 0;
  }
  // Must come before the loop, because byte() indexes without a bounds check.
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  static const uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  // The bytes C0 AF decode to 0x2F, below the two-byte minimum 0x80, so they are refused.
  if (cp < kMin[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

bool IsValidUid(std::string_view uid) {
  if (uid.empty() || uid.size() > 128) return false;
  for (char c : uid) {
    if (!IsAsciiAlpha(c) && !IsAsciiDigit(c) && c != '.' && c != '_' && c != '-' && c != ':' &&
        c != '@') {
      return false;
    }
  }
  return true;
}

bool IsValidLang(std::string_view lang) {
  size_t i = 0;
  while (i < lang.size() && IsAsciiAlpha(lang[i])) ++i;
  // "pt-BR" stops at i = 2 and leaves "BR" as the rest; "zh-Hant-TW" fails because its rest holds
  // a second separator.
  if (i < 2 || i > 3) return false;
  if (i == lang.size()) return true;
  if (lang[i] != '-' && lang[i] != '_') return false;
  std::string_view rest = lang.substr(i + 1);
  if (rest.empty() || rest.size() > 8) return false;
  for (char c : rest) {
    if (!IsAsciiAlpha(c) && !IsAsciiDigit(c)) return false;
  }
  return true;
}

bool IsStoryKind(std::string_view story) {
  return rules::StoryKindNamed(story).has_value();
}

bool IsCleanText(std::string_view text, size_t maxBytes, ControlChars controls) {
  const bool noControls = controls == ControlChars::Refused;
  if (text.size() > maxBytes) return false;
  for (size_t i = 0; i < text.size();) {
    size_t length = Utf8SequenceLength(text, i);
    if (length == 0) return false;
    if (length == 1) {
      unsigned char c = static_cast<unsigned char>(text[i]);
      // NUL is refused even when the caller allows control characters.
      if (c == 0) return false;
      if (noControls && (c < 0x20 || c == 0x7F)) return false;
    }
    i += length;
  }
  return true;
}

size_t CodePoints(std::string_view text) {
  size_t count = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

bool IsPlainFileName(std::string_view name) {
  // With these names and both separators refused, the name stays a single path component.
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == '\0') return false;
  }
  return true;
}

std::string TruncateUtf8(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  // text[cut] is the first byte dropped; while it is a continuation byte the cut would split a
  // character. "aé" (61 C3 A9) with maxBytes 2 steps back to 1 and gives "a".
  size_t cut = maxBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut));
}

bool IsDecimalNumber(std::string_view text) {
  size_t dot = text.find('.');
  std::string_view whole = text.substr(0, dot);
  // Without a dot, "0" stands in so that whole numbers pass; "12." has an empty fraction and
  // fails.
  std::string_view fraction =
      dot == std::string_view::npos ? std::string_view("0") : text.substr(dot + 1);
  auto digitsOnly = [](std::string_view part) {
    if (part.empty() || part.size() > 9) return false;
    for (char ch : part) {
      if (ch < '0' || ch > '9') return false;
    }
    return true;
  };
  return digitsOnly(whole) && digitsOnly(fraction);
}

// The result points into the caller's buffer, which must outlive it.
std::string_view Trim(std::string_view text) {
  auto isSpace = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace server
