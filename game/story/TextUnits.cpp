/*
 * Converts between UTF-8 text and 16-bit units, and counts or cuts UTF-8 by unit position. Reading
 * UTF-8 goes through one decoder that moves the caller's index forward by at least one byte per
 * call, so the loops over it end even on malformed input. Counting and cutting weigh a code point
 * as the conversion does: two units from 0x10000 up, otherwise one.
 */
#include "game/story/TextUnits.h"

#include <cstdint>

namespace game {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `i`, advancing it; invalid sequences give U+FFFD and skip one byte.
char32_t DecodeOne(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<std::uint8_t>(s[k]); };
  std::uint8_t b0 = byte(i);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int extra = 0;
  char32_t cp = 0;
  // Smallest code point that needs this length; a lower result is an overlong form, as C0 80 would
  // give 0.
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    ++i;
    return kReplacement;
  }
  for (int k = 1; k <= extra; ++k) {
    // The bound is tested before the byte is read, so a sequence cut off by the end of the text is
    // rejected without reading past it.
    if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    // Each continuation byte adds six bits: EA B0 80 goes 0xA, 0x2B0, 0xAC00.
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += extra + 1;
  return cp;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::u16string ToUnits(std::string_view utf8) {
  std::u16string out;
  // Enough for any input, since one to three bytes give one unit and four bytes give two.
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp = DecodeOne(utf8, i);
    if (cp >= 0x10000) {
      // For U+1F600 the remainder is 0xF600, giving D83D and DE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string FromUnits(std::u16string_view units) {
  std::string out;
  // A single unit needs at most three bytes, and a pair needs four for its two units.
  out.reserve(units.size() * 3);
  for (size_t i = 0; i < units.size(); ++i) {
    char16_t u = units[i];
    if (IsHighSurrogate(u) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
      char32_t cp = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00);
      AppendUtf8(out, cp);
      // Steps over the low half, which the pair has already used.
      ++i;
    } else if (IsHighSurrogate(u) || IsLowSurrogate(u)) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

size_t UnitCount(std::string_view utf8) {
  size_t count = 0;
  size_t i = 0;
  while (i < utf8.size()) count += DecodeOne(utf8, i) >= 0x10000 ? 2 : 1;
  return count;
}

std::string UnitsFrom(std::string_view utf8, size_t pos) {
  size_t i = 0;
  size_t unit = 0;
  while (i < utf8.size() && unit < pos) unit += DecodeOne(utf8, i) >= 0x10000 ? 2 : 1;
  if (unit > pos) {
    // The position falls inside a surrogate pair: its low half is left alone.
    std::string out;
    AppendUtf8(out, kReplacement);
    return out + ValidUtf8(utf8.substr(i));
  }
  if (i >= utf8.size()) return "";
  return ValidUtf8(utf8.substr(i));
}

std::string ValidUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    size_t before = i;
    char32_t cp = DecodeOne(utf8, i);
    // A genuine U+FFFD in the text takes three bytes, so the one-byte step marks a decoding
    // failure.
    if (cp == kReplacement && i - before == 1 && static_cast<std::uint8_t>(utf8[before]) >= 0x80)
      AppendUtf8(out, kReplacement);
    else
      out.append(utf8.substr(before, i - before));
  }
  return out;
}

}  // namespace game
