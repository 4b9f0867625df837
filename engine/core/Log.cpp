#include "engine/core/Log.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>

// Lines are formatted on the caller's thread into one ordered buffer and written to stderr and
// the file by a writer thread, so a burst of lines costs the game thread a few string appends.
// Nothing is lost: Flush, changing a destination, normal exit, fork and fatal signals all write
// what is still buffered first, in order.
namespace engine {
namespace {

using Sinks = std::map<int, Log::Sink>;

// Past this much unwritten text a caller waits for the writer rather than grow without end.
constexpr std::size_t kMaxPending = 4 << 20;
constexpr auto kGatherTime = std::chrono::milliseconds(2);
#if defined(__EMSCRIPTEN__)
constexpr bool kWriterThread = false;
#else
constexpr bool kWriterThread = true;
#endif

struct LogState {
  std::mutex mutex;                  // guards everything below but `writing`
  std::condition_variable wake;      // the writer: lines are waiting, or stop
  std::condition_variable drained;   // callers: the writer finished a batch
  std::string pending;               // formatted lines not yet written, in order
  std::atomic<bool> writing{false};  // the writer has a batch out (written without the lock)
  bool toStderr = true;
  int fileFd = -1;
  std::shared_ptr<const Sinks> sinks = std::make_shared<Sinks>();
  int nextSink = 1;
  bool writerRunning = false;  // false: lines are written directly by the caller
  bool stopping = false;
  bool forkedChild = false;
  std::thread* writer = nullptr;  // kept past exit like the rest
  std::time_t stampSecond = -1;
  char stamp[32] = {};
};

std::atomic<LogState*> g_state{nullptr};

void WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

void WriteOut(bool toStderr, int fileFd, const std::string& text) {
  if (text.empty()) return;
  if (toStderr) WriteAll(STDERR_FILENO, text.data(), text.size());
  if (fileFd >= 0) WriteAll(fileFd, text.data(), text.size());
}

void WriterLoop(LogState& state) {
  std::string batch;
  std::unique_lock lock(state.mutex);
  for (;;) {
    state.wake.wait(lock, [&] { return !state.pending.empty() || state.stopping; });
    if (state.pending.empty()) break;  // stopping, all written
    if (!state.stopping) {
      // Let a burst of lines gather so it costs one write, not one per line.
      lock.unlock();
      std::this_thread::sleep_for(kGatherTime);
      lock.lock();
    }
    batch.swap(state.pending);
    bool toStderr = state.toStderr;
    int fileFd = state.fileFd;
    state.writing = true;
    lock.unlock();
    WriteOut(toStderr, fileFd, batch);
    batch.clear();
    state.writing = false;
    lock.lock();
    state.drained.notify_all();
  }
  state.writerRunning = false;
  state.drained.notify_all();
}

// Waits (with the lock held by `lock`) until every buffered line is written.
void WaitDrained(LogState& state, std::unique_lock<std::mutex>& lock) {
  state.drained.wait(lock, [&] { return state.pending.empty() && !state.writing; });
}

// With the lock held.
void StartWriter(LogState& state) {
  state.writerRunning = true;
  state.stopping = false;
  state.writer = new std::thread(WriterLoop, std::ref(state));
}

void StopWriterAtExit() {
  LogState* state = g_state.load();
  if (state == nullptr) return;
  std::thread* writer = nullptr;
  {
    std::lock_guard lock(state->mutex);
    if (state->writer == nullptr || !state->writerRunning) return;
    state->stopping = true;
    writer = state->writer;
  }
  state->wake.notify_one();
  writer->join();  // it writes what is left, then callers write directly
}

// A fatal signal: write what is buffered, then let the signal take its previous course.
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Signals that end the process only while nobody handles them.
constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
struct sigaction g_previous[NSIG];
std::atomic<bool> g_crashing{false};

void SleepAMillisecond() {
  timespec pause{0, 1000000};
  nanosleep(&pause, nullptr);
}

void FlushForCrash() {
  LogState* state = g_state.load();
  if (state == nullptr || g_crashing.exchange(true)) return;
  // The lock is not taken back: other threads' lines stay behind these, never between them.
  // When it cannot be had (the crashing thread holds it), the buffer is written anyway.
  for (int i = 0; i < 200 && !state->mutex.try_lock(); ++i) SleepAMillisecond();
  for (int i = 0; i < 200 && state->writing.load(); ++i) SleepAMillisecond();
  WriteOut(state->toStderr, state->fileFd, state->pending);
  state->pending.clear();
  if (state->fileFd >= 0) ::fsync(state->fileFd);
}

void OnFatalSignal(int signal, siginfo_t* info, void*) {
  int savedErrno = errno;
  FlushForCrash();
  sigaction(signal, &g_previous[signal], nullptr);
  // A sent signal is sent again; a fault happens again when the instruction is retried.
  if (info == nullptr || info->si_code <= 0) raise(signal);
  errno = savedErrno;
}

void InstallSignalFlush() {
  struct sigaction action {};
  action.sa_sigaction = OnFatalSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int signal : kFatalSignals) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    if (current.sa_handler == SIG_IGN) continue;
    g_previous[signal] = current;
    sigaction(signal, &action, nullptr);
  }
  for (int signal : kEndingSignals) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    if ((current.sa_flags & SA_SIGINFO) || current.sa_handler != SIG_DFL) continue;
    g_previous[signal] = current;
    sigaction(signal, &action, nullptr);
  }
}

void BeforeFork() {
  if (LogState* state = g_state.load()) state->mutex.lock();
}
void AfterForkInParent() {
  if (LogState* state = g_state.load()) state->mutex.unlock();
}
// The child has no writer thread and starts none (a forked child may only do little safely): its
// lines are written as they come. The parent's writer writes what was buffered.
void AfterForkInChild() {
  LogState* state = g_state.load();
  if (state == nullptr) return;
  state->writer = nullptr;  // the parent's thread, not ours: left alone
  state->pending.clear();
  state->writing = false;
  state->writerRunning = false;
  state->forkedChild = true;
  // The parent's writer may have been waiting: the copies still count it, so they are made anew.
  new (&state->wake) std::condition_variable;
  new (&state->drained) std::condition_variable;
  new (&state->mutex) std::mutex;
}

LogState& State() {
  // Never destroyed: objects torn down at exit may still log (directly, once the writer stopped).
  static LogState* state = [] {
    auto* created = new LogState;
    g_state = created;
    // A page in the browser has no threads: there every line is written as it comes.
    if (kWriterThread) StartWriter(*created);
    std::atexit(StopWriterAtExit);
    pthread_atfork(BeforeFork, AfterForkInParent, AfterForkInChild);
    InstallSignalFlush();
    return created;
  }();
  return *state;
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

// The local time to the second; the calendar is worked out once a second. The coarse clock is
// read without asking the hardware, and a line's time is only told to the second.
std::time_t NowSecond() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME_COARSE, &now);
  return now.tv_sec;
}

const char* TimeStamp(LogState& state, std::time_t t) {
  if (t != state.stampSecond) {
    std::tm tm{};
    localtime_r(&t, &tm);
    std::strftime(state.stamp, sizeof state.stamp, "%Y-%m-%d %H:%M:%S", &tm);
    state.stampSecond = t;
  }
  return state.stamp;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  LogState& state = State();
  std::time_t now = NowSecond();
  std::shared_ptr<const Sinks> sinks;
  {
    std::unique_lock lock(state.mutex);
    if (state.toStderr || state.fileFd >= 0) {
      if (state.pending.size() > kMaxPending && state.writerRunning) WaitDrained(state, lock);
      bool wasEmpty = state.pending.empty();
      state.pending += TimeStamp(state, now);
      state.pending += " [";
      state.pending += LevelName(level);
      state.pending += "] ";
      state.pending += text;
      state.pending += '\n';
      if (!state.writerRunning) {
        WriteOut(state.toStderr, state.fileFd, state.pending);
        state.pending.clear();
      } else if (wasEmpty) {
        state.wake.notify_one();
      }
    }
    if (!state.sinks->empty()) sinks = state.sinks;
  }
  if (sinks)
    for (auto& [id, sink] : *sinks) sink(level, text);
}

void Log::Flush() {
  LogState& state = State();
  std::unique_lock lock(state.mutex);
  WaitDrained(state, lock);
}

void Log::SetStderr(bool enabled) {
  LogState& state = State();
  std::unique_lock lock(state.mutex);
  WaitDrained(state, lock);  // lines logged before go where they were meant to
  state.toStderr = enabled;
}

bool Log::SetFile(const std::filesystem::path& file) {
  LogState& state = State();
  std::unique_lock lock(state.mutex);
  WaitDrained(state, lock);
  if (state.fileFd >= 0) ::close(state.fileFd);
  state.fileFd = -1;
  if (file.empty()) return true;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // The log says what the player did and which servers the game reached: the player's alone,
  // including a log an older build left readable by all.
  // Only a file of its own is narrowed: a log sent to a device such as /dev/null leaves the
  // device's mode alone (a run as root would otherwise close it to everyone else).
  state.fileFd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  struct stat st {};
  if (state.fileFd >= 0 && ::fstat(state.fileFd, &st) == 0 && S_ISREG(st.st_mode)) {
    ::fchmod(state.fileFd, 0600);
  }
  return state.fileFd >= 0;
}

int Log::AddSink(Sink sink) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  auto sinks = std::make_shared<Sinks>(*state.sinks);
  int id = state.nextSink++;
  (*sinks)[id] = std::move(sink);
  state.sinks = std::move(sinks);
  return id;
}

void Log::RemoveSink(int id) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  auto sinks = std::make_shared<Sinks>(*state.sinks);
  sinks->erase(id);
  state.sinks = std::move(sinks);
}

}  // namespace engine
