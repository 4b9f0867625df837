// Forced into every file of the browser build (see cmake/WebDependencies.cmake): the C++20 and
// C++17 pieces the engine uses that this emscripten's C++ library (libc++ 13) still lacks,
// written on what it has. Each steps aside once the library brings its own.
#pragma once
#ifdef __cplusplus
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

// Fixed notation with the fewest digits that read back as the same double.
inline to_chars_result to_chars(char* first, char* last, double value, chars_format) {
  char buffer[420];
  for (int precision = 0; precision <= 400; ++precision) {
    int n = std::snprintf(buffer, sizeof buffer, "%.*f", precision, value);
    if (n < 0 || n >= static_cast<int>(sizeof buffer)) break;
    if (std::strtod(buffer, nullptr) != value && precision < 400) continue;
    if (n > last - first) return {last, errc::value_too_large};
    std::memcpy(first, buffer, static_cast<size_t>(n));
    return {first + n, errc()};
  }
  return {last, errc::value_too_large};
}

// A fixed-notation decimal: an optional '-', digits, an optional '.' and digits; no spaces,
// '+', exponent, "inf" or "nan", as the standard's from_chars reads it.
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  const char* digits = p;
  while (p != last && *p >= '0' && *p <= '9') ++p;
  size_t count = static_cast<size_t>(p - digits);
  if (p != last && *p == '.') {
    const char* fraction = ++p;
    while (p != last && *p >= '0' && *p <= '9') ++p;
    count += static_cast<size_t>(p - fraction);
    if (p - fraction == 0 && count == 0) p = fraction - 1;
  }
  if (count == 0) return {first, errc::invalid_argument};
  std::string text(first, p);
  errno = 0;
  double parsed = std::strtod(text.c_str(), nullptr);
  if (errno == ERANGE) return {p, errc::result_out_of_range};
  value = parsed;
  return {p, errc()};
}

}  // namespace std
#endif
#endif
