#pragma once
// Script positions and typing steps count 16-bit text units (a Korean syllable is one unit,
// a character outside the basic plane is two). Scripts arrive as UTF-8, so these helpers
// convert between the two.
#include <cstddef>
#include <string>
#include <string_view>

namespace game {

// Malformed UTF-8 becomes U+FFFD, one unit per bad sequence.
std::u16string ToUnits(std::string_view utf8);
// A lone surrogate becomes U+FFFD.
std::string FromUnits(std::u16string_view units);

// Number of 16-bit units of a UTF-8 text.
size_t UnitCount(std::string_view utf8);
// The text from unit position `pos` on; "" when pos lies at or past the end.
std::string UnitsFrom(std::string_view utf8, size_t pos);

// Appends one code point (a valid scalar value) as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

// The text with every malformed UTF-8 sequence replaced by U+FFFD.
std::string ValidUtf8(std::string_view utf8);

inline bool IsHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
inline bool IsLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace game
