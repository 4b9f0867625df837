#include "engine/core/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  bool toStderr = true;
  std::ofstream file;
  std::map<int, Log::Sink> sinks;
  int nextSink = 1;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warn";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

std::string TimeStamp() {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &tm);
  return buffer;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  LogState& state = State();
  std::map<int, Sink> sinks;
  {
    std::lock_guard lock(state.mutex);
    std::string line = TimeStamp() + " [" + LevelName(level) + "] " + std::string(text) + "\n";
    if (state.toStderr) std::fputs(line.c_str(), stderr);
    if (state.file.is_open()) state.file << line << std::flush;
    sinks = state.sinks;
  }
  for (auto& [id, sink] : sinks) sink(level, text);
}

void Log::SetStderr(bool enabled) {
  std::lock_guard lock(State().mutex);
  State().toStderr = enabled;
}

bool Log::SetFile(const std::filesystem::path& file) {
  std::lock_guard lock(State().mutex);
  LogState& state = State();
  if (state.file.is_open()) state.file.close();
  if (file.empty()) return true;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  state.file.open(file, std::ios::app);
  return state.file.is_open();
}

int Log::AddSink(Sink sink) {
  std::lock_guard lock(State().mutex);
  int id = State().nextSink++;
  State().sinks[id] = std::move(sink);
  return id;
}

void Log::RemoveSink(int id) {
  std::lock_guard lock(State().mutex);
  State().sinks.erase(id);
}

}  // namespace engine
