#pragma once
// Diagnostic log: free text for developers, written to stderr and an optional log file by a
// writer thread (sinks are called on the logging thread, as the line is logged).
// It never carries what a player sees (that is the transcript) and never secrets.
#include <charconv>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Write(LogLevel level, std::string_view text);
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }

  // Blocks until every line logged so far is written to stderr and the file. Lines are also
  // written at exit, before a fork, and when a fatal signal arrives.
  static void Flush();

  // Where lines go besides the sinks: stderr on or off, and a file (empty path: none).
  static void SetStderr(bool enabled);
  static bool SetFile(const std::filesystem::path& file);
  // Extra receivers (tests read the log through one). Returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

namespace detail {
// Appends what `out << value` would print; texts, characters and integers without a stream.
template <class T>
void CatOne(std::string& out, const T& value) {
  // Each instantiation takes one branch; the check compares the branches of one instantiation.
  // NOLINTNEXTLINE(bugprone-branch-clone)
  if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    out += std::string_view(value);
  } else if constexpr (std::is_same_v<T, char> || std::is_same_v<T, signed char> ||
                       std::is_same_v<T, unsigned char>) {
    out += static_cast<char>(value);
  } else if constexpr (std::is_same_v<T, bool>) {
    out += value ? '1' : '0';
  } else if constexpr (std::is_integral_v<T>) {
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
  } else {
    std::ostringstream stream;
    stream << value;
    out += stream.str();
  }
}
}  // namespace detail

// Concatenates its arguments as operator<< prints them: Log::Info(Cat("load id ", uid)).
template <class... Args>
std::string Cat(const Args&... args) {
  std::string out;
  (detail::CatOne(out, args), ...);
  return out;
}

}  // namespace engine
