#pragma once
// Whether a text is well-formed UTF-8, checked as strictly as the JSON parser checks its
// strings: no overlong forms, no surrogates, nothing past U+10FFFF, no sequence cut short.
#include <string_view>
#include <vector>

namespace game {

// How the check runs: 32 or 16 bytes at a time on processors with AVX2 or SSSE3, or one
// character at a time (eight ASCII bytes at a time) on any.
enum class Utf8Way { Avx2, Ssse3, Scalar };

// The fastest way this processor has.
bool IsWellFormedUtf8(std::string_view text);

// The ways this processor has, fastest first; Scalar is always there (tests hold each way to
// the same cases). A way the processor lacks runs as Scalar.
std::vector<Utf8Way> Utf8WaysHere();
bool IsWellFormedUtf8(std::string_view text, Utf8Way way);

}  // namespace game
