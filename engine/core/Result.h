#pragma once
// A value, or the text that says why there is none. Failures are values: a function that can
// fail returns a Result instead of filling an error out-parameter, and the caller has to look.
//
//   engine::Result<Config> ReadConfig(const fs::path& file) {
//     auto text = engine::ReadFile(file);
//     if (!text) return engine::Error("config: " + text.error());
//     ...
//     return config;
//   }
//   auto config = ReadConfig(file);
//   if (!config) Log::Warning(config.error());
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace engine {

// The failing side of a Result: `return engine::Error("no manifest.json");`.
struct Error {
  explicit Error(std::string why) : text(std::move(why)) {}
  std::string text;
};

namespace detail {
// Something a Result<T> can hold as its value: not an Error, not a Result itself.
template <class U, class T, class R>
concept ValueFor =
    std::is_constructible_v<T, U&&> && !std::is_same_v<std::remove_cvref_t<U>, Error> &&
    !std::is_same_v<std::remove_cvref_t<U>, R>;
}  // namespace detail

template <class T>
class [[nodiscard]] Result {
 public:
  // Any value that makes a T; the concept keeps copies and moves of a Result off it.
  template <detail::ValueFor<T, Result> U = T>
  Result(U&& value)  // NOLINT(bugprone-forwarding-reference-overload)
      : value_(std::forward<U>(value)) {}
  Result(Error error) : error_(std::move(error.text)) {}

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  // Empty when ok().
  const std::string& error() const { return error_; }

  // Only when ok().
  T& value() & { return *value_; }
  const T& value() const& { return *value_; }
  T&& value() && { return std::move(*value_); }
  T& operator*() & { return *value_; }
  const T& operator*() const& { return *value_; }
  T&& operator*() && { return std::move(*value_); }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }

  // The value, or the fallback when there is none (the error is dropped on purpose).
  T value_or(T fallback) && { return value_ ? std::move(*value_) : std::move(fallback); }

 private:
  std::optional<T> value_;
  std::string error_;
};

// Success with nothing to carry, or the reason for a failure.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : failed_(true), error_(std::move(error.text)) {}

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const std::string& error() const { return error_; }

 private:
  bool failed_ = false;
  std::string error_;
};

// `return engine::Ok();` from a function returning Result<void>.
inline Result<void> Ok() {
  return {};
}

}  // namespace engine
