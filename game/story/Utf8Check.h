#pragma once
// Whether a text is well-formed UTF-8, checked as strictly as the JSON parser checks its
// strings: no overlong forms, no surrogates, nothing past U+10FFFF, no sequence cut short.
#include <string_view>

namespace game {

// Thirty-two bytes at a time where the processor has AVX2, otherwise IsWellFormedUtf8Scalar.
bool IsWellFormedUtf8(std::string_view text);

// One character at a time (eight ASCII bytes at a time). Tests hold both to the same cases.
bool IsWellFormedUtf8Scalar(std::string_view text);

}  // namespace game
