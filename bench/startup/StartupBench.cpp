// How long the real velmora program takes to start, launched as a child process many times,
// each time as a first launch (fresh data, config and state folders):
//   - offscreen: `--screenshot FILE --frames 1`; start -> the "render: first frame drawn" log
//     line on stderr (the first frame that shows anything; the program's own figure in the line
//     is reported beside it), and start -> the process ended;
//   - main: `--headless --autoplay --exit-on-scene Main` with the embedded server and the sample
//     content; start -> "scene Main" on stdout, and start -> the process ended;
//   - window (only when DISPLAY is set, e.g. under xvfb-run -a): a window for half a game
//     second; start -> the first-frame log line.
// "start" is the moment just before posix_spawn. Log lines reach stderr from the log's writer
// thread, up to about 2 ms after they are logged, so the log-line figures are upper bounds.
//   build/release/bench/startup/bench_startup [--runs N] [--velmora PROGRAM] [--mode M]
//                                             [--audio dummy|system|DRIVER]
// Figures (release build, 20 runs, the median of three rounds run one after the other; window:
// 10 runs under xvfb-run -a with Mesa's software GL, two rounds, both shown; the machine lightly
// loaded). Before: main before the start-up work plus only the first-frame log line.
//                                           before median / p90       after median / p90
//   offscreen  start -> first frame log line    47.4 / 49.3 ms            26.7 / 27.4 ms
//   main       start -> scene Main on stdout    57.9 / 60.1 ms            33.7 / 34.9 ms
//   window     first frame, dummy audio         127, 136 / 139, 151 ms    110, 128 / 117, 142 ms
//   window     first frame, --audio system (no sound card: ALSA gives up after about 100 ms)
//                                               234, 242 / 238, 265 ms    118, 130 / 140, 147 ms
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr double kRunTimeoutSeconds = 60;
// SDL's audio driver for the program: "dummy" unless --audio names another; "system" lets SDL
// choose as it does for a player (a sound server, else ALSA).
std::string gAudioDriver = "dummy";

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

struct Line {
  bool onStdout;
  std::string text;
  double atMs;  // since the spawn
};

struct Run {
  std::vector<Line> lines;
  double exitMs = 0;
  int code = -1;
};

// Spawns the program with a fresh home under `home` and collects its lines with the time each
// arrived.
Run Launch(const fs::path& program, const std::vector<std::string>& args, const fs::path& home,
           bool withDisplay) {
  std::vector<std::string> env = {
      "HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / "config").string(),
      "XDG_DATA_HOME=" + (home / "data").string(), "XDG_STATE_HOME=" + (home / "state").string()};
  if (gAudioDriver != "system") env.push_back("SDL_AUDIODRIVER=" + gAudioDriver);
  for (const char* name : {"PATH", "LANG"})
    if (const char* v = std::getenv(name)) env.push_back(std::string(name) + "=" + v);
  if (withDisplay)
    for (const char* name : {"DISPLAY", "XAUTHORITY", "XDG_RUNTIME_DIR"})
      if (const char* v = std::getenv(name)) env.push_back(std::string(name) + "=" + v);
  std::vector<std::string> argv = {program.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv, cenv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  for (auto& e : env) cenv.push_back(e.data());
  cenv.push_back(nullptr);

  int out[2], err[2];
  Run run;
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  pid_t pid = 0;
  const auto start = Clock::now();
  int spawned = posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), cenv.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  close(err[1]);
  if (spawned != 0) {
    close(out[0]);
    close(err[0]);
    return run;
  }
  std::string pending[2];
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open = 2;
  while (open > 0) {
    double left = kRunTimeoutSeconds * 1000 - Ms(Clock::now() - start);
    if (left <= 0) {
      kill(pid, SIGKILL);
      break;
    }
    if (poll(fds, 2, static_cast<int>(left)) < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buffer[65536];
      ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      double at = Ms(Clock::now() - start);
      if (got <= 0) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
        continue;
      }
      pending[i].append(buffer, static_cast<size_t>(got));
      for (size_t nl; (nl = pending[i].find('\n')) != std::string::npos;) {
        run.lines.push_back({i == 0, pending[i].substr(0, nl), at});
        pending[i].erase(0, nl + 1);
      }
    }
  }
  for (auto& fd : fds)
    if (fd.fd >= 0) close(fd.fd);
  int status = 0;
  waitpid(pid, &status, 0);
  run.exitMs = Ms(Clock::now() - start);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

const Line* Find(const Run& run, bool onStdout, const std::string& part) {
  for (const auto& line : run.lines)
    if (line.onStdout == onStdout && line.text.find(part) != std::string::npos) return &line;
  return nullptr;
}

constexpr const char* kFirstFrame = "render: first frame drawn ";

// The program's own figure in "render: first frame drawn N ms after start".
std::optional<double> OwnFigure(const Line& line) {
  auto at = line.text.find(kFirstFrame);
  return std::strtod(line.text.c_str() + at + std::string_view(kFirstFrame).size(), nullptr);
}

struct Figures {
  std::map<std::string, std::vector<double>> byName;
  std::vector<std::string> order;
  void Add(const std::string& name, double ms) {
    if (!byName.count(name)) order.push_back(name);
    byName[name].push_back(ms);
  }
};

void Report(const std::string& mode, const Figures& figures, int runs) {
  for (const auto& name : figures.order) {
    std::vector<double> v = figures.byName.at(name);
    std::sort(v.begin(), v.end());
    auto at = [&](double q) {
      size_t i = static_cast<size_t>(std::ceil(q * static_cast<double>(v.size()))) - 1;
      return v[std::min(i, v.size() - 1)];
    };
    std::printf("%-10s %-38s median %7.1f ms  p90 %7.1f ms  min %7.1f ms  (%zu of %d runs)\n",
                mode.c_str(), name.c_str(), at(0.5), at(0.9), v.front(), v.size(), runs);
  }
}

struct Mode {
  std::string name;
  bool withDisplay;
  std::function<std::vector<std::string>(const fs::path& home)> args;
  std::function<void(const Run&, Figures&)> measure;
};

void MeasureFirstFrame(const Run& run, Figures& figures) {
  if (const Line* line = Find(run, false, kFirstFrame)) {
    figures.Add("start -> first frame log line", line->atMs);
    if (auto own = OwnFigure(*line)) figures.Add("first frame, the program's own figure", *own);
  }
}

std::vector<Mode> Modes() {
  return {
      {"offscreen", false,
       [](const fs::path& home) {
         return std::vector<std::string>{"--screenshot", (home / "shot.png").string(),
                                         "--frames",     "1",
                                         "--data-dir",   (home / "player").string()};
       },
       [](const Run& run, Figures& figures) {
         MeasureFirstFrame(run, figures);
         if (const Line* line = Find(run, false, "render: screenshot "))
           figures.Add("start -> screenshot written", line->atMs);
         figures.Add("start -> process ended", run.exitMs);
       }},
      {"main", false,
       [](const fs::path& home) {
         return std::vector<std::string>{"--headless",    "--autoplay", "--exit-on-scene",
                                         "Main",          "--data-dir", (home / "player").string(),
                                         "--max-seconds", "600"};
       },
       [](const Run& run, Figures& figures) {
         if (const Line* line = Find(run, true, "scene Main"))
           figures.Add("start -> scene Main on stdout", line->atMs);
         figures.Add("start -> process ended", run.exitMs);
       }},
      {"window", true,
       [](const fs::path& home) {
         return std::vector<std::string>{"--max-seconds", "0.5", "--data-dir",
                                         (home / "player").string()};
       },
       MeasureFirstFrame},
  };
}

int Usage() {
  std::fprintf(stderr,
               "usage: bench_startup [--runs N] [--velmora PROGRAM] "
               "[--mode offscreen|main|window|all] [--audio dummy|system|DRIVER]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path program = VELMORA_PROGRAM;
  int runs = 20;
  std::string only = "all";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) return Usage();
    if (a == "--runs")
      runs = std::max(1, std::atoi(argv[++i]));
    else if (a == "--velmora")
      program = argv[++i];
    else if (a == "--mode")
      only = argv[++i];
    else if (a == "--audio")
      gAudioDriver = argv[++i];
    else
      return Usage();
  }
  std::printf("program %s, %d runs per mode, audio driver %s\n", program.c_str(), runs,
              gAudioDriver.c_str());
  const bool haveDisplay = std::getenv("DISPLAY") != nullptr;
  for (const Mode& mode : Modes()) {
    if (only != "all" && only != mode.name) continue;
    if (mode.withDisplay && !haveDisplay) {
      std::printf("%-10s skipped: no DISPLAY (run it under xvfb-run -a)\n", mode.name.c_str());
      continue;
    }
    Figures figures;
    int failed = 0;
    for (int r = 0; r < runs; ++r) {
      std::error_code ec;
      fs::path home = fs::temp_directory_path() /
                      ("velmora-bench-startup-" + std::to_string(getpid()) + "-" + mode.name);
      fs::remove_all(home, ec);
      fs::create_directories(home, ec);
      Run run = Launch(program, mode.args(home), home, mode.withDisplay);
      if (run.code != 0) {
        ++failed;
        if (failed == 1) {
          std::fprintf(stderr, "%s run %d ended with %d:\n", mode.name.c_str(), r, run.code);
          for (const auto& line : run.lines) std::fprintf(stderr, "  %s\n", line.text.c_str());
        }
      } else {
        mode.measure(run, figures);
      }
      fs::remove_all(home, ec);
    }
    if (failed) std::printf("%-10s %d of %d runs failed\n", mode.name.c_str(), failed, runs);
    if (figures.order.empty() && !failed)
      std::printf("%-10s no figure (an older program without the first-frame log line?)\n",
                  mode.name.c_str());
    Report(mode.name, figures, runs);
  }
  return 0;
}
