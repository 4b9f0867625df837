// Peak resident memory of the velmora program, per scene, over a whole autoplay run:
//   headless:  velmora --headless --autoplay --data-dir TMP
//   offscreen: velmora --screenshot TMP/shot.png --autoplay --frames 1000000 --data-dir TMP
// The program runs as a child. Each time it opens a scene (the transcript's "scene NAME" on
// stdout when headless, the log's "scene NAME" line on stderr offscreen) this reads the
// child's VmHWM (the peak since the last reset: the scene just left) and resets it through
// /proc/PID/clear_refs. The last scene's peak is the child's own maximum RSS at exit. A scene's
// figure is thus its own peak plus whatever the child did in the moment the line took to
// arrive; the whole run's peak is exact.
//
//   build/release/bench/memory/bench_memory [--mode headless|offscreen|both] [--runs N]
//       [--program PATH]...   (several programs: their runs alternate, one column each)
//
// Figures are medians over the runs, in MiB. Baseline: main before the release work (b1ad0c4,
// release build; offscreen with one line added that logs the scene changes), against the build
// with an episode's pictures let go, one font face per weight, no server-side copies of the
// files and a fixed mmap threshold (alternating runs on a shared machine):
//   headless  whole run 125.9 -> 75.4 MiB (goal 100); Story 102-126 -> 64-75, Main after a
//             route 106 -> 59
//   offscreen whole run 196.5 -> 102.2 MiB (goal 140); Story 154-197 -> 91-100
// (medians of 3).
// A build that logs no scene changes (b1ad0c4 itself) shows only its whole run offscreen.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

enum class Mode { Headless, Offscreen };

struct ScenePeak {
  std::string scene;
  long peakKb = 0;
};

struct RunResult {
  std::vector<ScenePeak> scenes;  // in the order they opened; [0] is the start before a scene
  long wholeKb = 0;
  int exitCode = -1;
  std::string ending;  // the program's "velmora: ..." line on stderr, if any
};

std::optional<long> StatusKb(pid_t pid, std::string_view key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, key.size(), key) != 0 || line.size() <= key.size() ||
        line[key.size()] != ':')
      continue;
    return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
  }
  return std::nullopt;
}

bool ResetPeak(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/clear_refs";
  int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = write(fd, "5", 1) == 1;
  close(fd);
  return ok;
}

// The scene a line announces: "scene NAME" (transcript) or "... [info] scene NAME" (log).
std::optional<std::string> SceneOf(std::string_view line, Mode mode) {
  constexpr std::string_view kWord = "scene ";
  if (mode == Mode::Headless) {
    if (line.starts_with(kWord)) return std::string(line.substr(kWord.size()));
    return std::nullopt;
  }
  constexpr std::string_view kLogged = "[info] scene ";
  auto at = line.find(kLogged);
  if (at == std::string_view::npos) return std::nullopt;
  return std::string(line.substr(at + kLogged.size()));
}

class LineReader {
 public:
  explicit LineReader(int fd) : fd_(fd) {}
  int fd() const { return fd_; }
  bool open() const { return fd_ >= 0; }
  // Reads what is there; calls onLine for every complete line. False at the end.
  template <class F>
  bool Read(F&& onLine) {
    char buffer[65536];
    ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) return true;
    if (n <= 0) {
      if (!pending_.empty()) onLine(std::string_view(pending_));
      pending_.clear();
      close(fd_);
      fd_ = -1;
      return false;
    }
    pending_.append(buffer, static_cast<size_t>(n));
    size_t start = 0;
    for (size_t end; (end = pending_.find('\n', start)) != std::string::npos; start = end + 1)
      onLine(std::string_view(pending_).substr(start, end - start));
    pending_.erase(0, start);
    return true;
  }

 private:
  int fd_;
  std::string pending_;
};

RunResult RunOnce(const fs::path& program, Mode mode) {
  RunResult result;
  char folderTemplate[] = "/tmp/velmora-memory-XXXXXX";
  const char* folder = mkdtemp(folderTemplate);
  if (!folder) {
    std::perror("mkdtemp");
    return result;
  }
  std::vector<std::string> args = {program.string(), "--autoplay", "--data-dir", folder};
  if (mode == Mode::Headless) {
    args.push_back("--headless");
  } else {
    args.insert(args.end(),
                {"--screenshot", std::string(folder) + "/shot.png", "--frames", "1000000"});
  }

  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
    std::perror("pipe");
    return result;
  }
  pid_t pid = fork();
  if (pid < 0) {
    std::perror("fork");
    return result;
  }
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  close(err[1]);

  result.scenes.push_back({"(start)", 0});
  auto onScene = [&](std::string scene) {
    long peak = StatusKb(pid, "VmHWM").value_or(0);
    ResetPeak(pid);
    result.scenes.back().peakKb = peak;
    result.wholeKb = std::max(result.wholeKb, peak);
    result.scenes.push_back({std::move(scene), 0});
  };
  LineReader stdoutLines(out[0]), stderrLines(err[0]);
  while (stdoutLines.open() || stderrLines.open()) {
    pollfd fds[2] = {{stdoutLines.fd(), POLLIN, 0}, {stderrLines.fd(), POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[0].revents)
      stdoutLines.Read([&](std::string_view line) {
        if (mode == Mode::Headless)
          if (auto scene = SceneOf(line, mode)) onScene(std::move(*scene));
      });
    if (fds[1].revents)
      stderrLines.Read([&](std::string_view line) {
        if (line.starts_with("velmora: ")) result.ending = line;
        if (mode == Mode::Offscreen)
          if (auto scene = SceneOf(line, mode)) onScene(std::move(*scene));
      });
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) == pid) {
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.scenes.back().peakKb = usage.ru_maxrss;  // the peak since the last reset
    result.wholeKb = std::max(result.wholeKb, usage.ru_maxrss);
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
  return result;
}

long Median(std::vector<long> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::string Mib(long kb) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(kb) / 1024);
  return text;
}

struct Column {
  fs::path program;
  std::vector<RunResult> runs;
};

bool SameScenes(const RunResult& run, const std::vector<ScenePeak>& rows) {
  if (run.scenes.size() != rows.size()) return false;
  for (size_t i = 0; i < rows.size(); ++i)
    if (run.scenes[i].scene != rows[i].scene) return false;
  return true;
}

void Report(Mode mode, const std::vector<Column>& columns) {
  std::cout << "\n"
            << (mode == Mode::Headless ? "headless" : "offscreen")
            << " autoplay run, peak RSS per scene in MiB (median of " << columns[0].runs.size()
            << " runs)\n";
  for (size_t c = 0; c < columns.size(); ++c)
    std::cout << "  [" << c + 1 << "] " << columns[c].program.string() << "\n";
  // Rows follow the run that saw the most scenes; a program whose runs saw other scenes (or
  // none: a build that does not log them) shows only its whole run.
  std::vector<ScenePeak> rows;
  for (const auto& column : columns)
    for (const auto& run : column.runs)
      if (run.scenes.size() > rows.size()) rows = run.scenes;
  std::vector<bool> perScene;
  for (const auto& column : columns) {
    bool all = true;
    for (const auto& run : column.runs) all = all && SameScenes(run, rows);
    perScene.push_back(all);
    if (!all)
      std::cout << "  note: " << column.program.string()
                << " reported other scenes (or none) in a run; only its whole run is shown\n";
  }
  std::printf("  %3s  %-10s", "#", "scene");
  for (size_t c = 0; c < columns.size(); ++c) std::printf("       [%zu]", c + 1);
  std::printf("\n");
  for (size_t i = 0; i < rows.size(); ++i) {
    std::printf("  %3zu  %-10s", i, rows[i].scene.c_str());
    for (size_t c = 0; c < columns.size(); ++c) {
      std::vector<long> values;
      for (const auto& run : columns[c].runs)
        if (i < run.scenes.size()) values.push_back(run.scenes[i].peakKb);
      std::printf(" %9s", perScene[c] ? Mib(Median(values)).c_str() : "-");
    }
    std::printf("\n");
  }
  std::printf("  %3s  %-10s", "", "whole run");
  for (const auto& column : columns) {
    std::vector<long> values;
    for (const auto& run : column.runs) values.push_back(run.wholeKb);
    std::printf(" %9s", Mib(Median(values)).c_str());
  }
  std::printf("\n");
  for (size_t c = 0; c < columns.size(); ++c) {
    const RunResult& last = columns[c].runs.back();
    std::cout << "  [" << c + 1 << "] exit " << last.exitCode << ", " << last.scenes.size() - 1
              << " scenes; " << (last.ending.empty() ? "(no ending line)" : last.ending) << "\n";
  }
  std::cout.flush();
}

int Usage() {
  std::cerr << "usage: bench_memory [--mode headless|offscreen|both] [--runs N] "
               "[--program PATH]...\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Mode> modes = {Mode::Headless, Mode::Offscreen};
  int runs = 3;
  std::vector<fs::path> programs;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (i + 1 >= argc) return Usage();
    std::string_view value = argv[++i];
    if (arg == "--mode") {
      if (value == "headless")
        modes = {Mode::Headless};
      else if (value == "offscreen")
        modes = {Mode::Offscreen};
      else if (value != "both")
        return Usage();
    } else if (arg == "--runs") {
      runs = std::atoi(std::string(value).c_str());
      if (runs < 1) return Usage();
    } else if (arg == "--program") {
      programs.emplace_back(value);
    } else {
      return Usage();
    }
  }
  if (programs.empty()) programs.emplace_back(VELMORA_PROGRAM);
  for (Mode mode : modes) {
    std::vector<Column> columns;
    for (const auto& program : programs) columns.push_back({program, {}});
    for (int r = 0; r < runs; ++r)
      for (auto& column : columns) {
        column.runs.push_back(RunOnce(column.program, mode));
        if (column.runs.back().exitCode != 0) {
          std::cerr << "bench_memory: " << column.program.string() << " ended with exit code "
                    << column.runs.back().exitCode << "\n";
          return 1;
        }
      }
    Report(mode, columns);
  }
  return 0;
}
