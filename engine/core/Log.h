#pragma once
// Diagnostic log: free text for developers, written to stderr and an optional log file.
// It never carries what a player sees (that is the transcript) and never secrets.
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Write(LogLevel level, std::string_view text);
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }

  // Where lines go besides the sinks: stderr on or off, and a file (empty path: none).
  static void SetStderr(bool enabled);
  static bool SetFile(const std::filesystem::path& file);
  // Extra receivers (tests read the log through one). Returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

// Concatenates its arguments with operator<< into one string: Log::Info(Cat("load id ", uid)).
template <class... Args>
std::string Cat(const Args&... args) {
  std::ostringstream out;
  (out << ... << args);
  return out.str();
}

}  // namespace engine
