/*
 * Reads a whole number strictly, giving nullopt for any failure.
 */
#include "engine/core/BoundedInt.h"

#include <charconv>

namespace engine {

std::optional<int64_t> ParseBoundedInt(std::string_view text, int64_t min, int64_t max,
                                       Blanks blanks) {
  if (blanks == Blanks::Trimmed) {
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) return std::nullopt;
    // For " 42\n" begin is 1 and the last kept index is 2, so the length is 2 - 1 + 1 = 2.
    text = text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
  }
  if (text.empty()) return std::nullopt;
  // from_chars takes an optional '-' and digits, nothing else ("+1", " 1", "1e3" stop early).
  int64_t value = 0;
  const char* last = text.data() + text.size();
  auto [end, ec] = std::from_chars(text.data(), last, value);
  // "12x" yields 12 but stops at the x, so end differs from last; a value past 64 bits sets ec.
  if (ec != std::errc() || end != last) return std::nullopt;
  if (value < min || value > max) return std::nullopt;
  return value;
}

}  // namespace engine
