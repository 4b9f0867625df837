#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/BoundedInt.h"

namespace server {

// Checks of request values. Every value a client sends passes one of these before the
// server acts on it; a value that fails is refused, never repaired.

// A player id: 1 to 128 characters of letters, digits and . _ - : @
bool IsValidUid(std::string_view uid);

// A decimal integer (optional leading '-', digits only, no spaces) within [min, max].
inline std::optional<int64_t> ParseInt(std::string_view text, int64_t min, int64_t max) {
  return engine::ParseBoundedInt(text, min, max, engine::Blanks::Refused);
}

// A language code such as "ko", "en", "zh-TW": 2 or 3 letters, optionally "-" or "_" and
// 1 to 8 letters or digits.
bool IsValidLang(std::string_view lang);

// An app version as the client compares it: digits with at most one decimal point between
// digits ("1", "1.0", "12.5").
bool IsDecimalNumber(std::string_view text);

// "prologue", "main" or "side".
bool IsStoryKind(std::string_view story);

// Whether text may hold control characters other than NUL (below U+0020 and U+007F): a saved
// story text keeps its line breaks, a name or a version has none.
enum class ControlChars { Allowed, Refused };

// Well-formed UTF-8 without NUL, at most maxBytes long, and without other control characters
// when they are refused.
bool IsCleanText(std::string_view text, size_t maxBytes, ControlChars controls);

// Number of code points of well-formed UTF-8 text.
size_t CodePoints(std::string_view text);

// A name for a file inside one folder: not empty, no '/', '\\', NUL, not "." or "..".
bool IsPlainFileName(std::string_view name);

// Cuts text to at most maxBytes without splitting a UTF-8 sequence.
std::string TruncateUtf8(std::string_view text, size_t maxBytes);

std::string_view Trim(std::string_view text);

}  // namespace server
