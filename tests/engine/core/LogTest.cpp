/*
 * Logs through Log, makes the lines reach the file by Flush, by SetFile with an empty path or by
 * ending the process, then reads the file back and checks its lines. Log's settings belong to the
 * whole process, so the LogFile fixture puts them back after each test, and tests that end a
 * process do so in a child.
 */
#include "engine/core/Log.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace {

using engine::Log;

// A file that cannot be opened gives no lines, so it shows up as a wrong count in the caller.
std::vector<std::string> LinesOf(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// "2026-12-24 01:30:00 [info] text" -> "text"
std::string TextOf(const std::string& line) {
  // Static, so the pattern is compiled once and not for each of the thousands of lines checked.
  static const std::regex shape(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d \[(info|warn|error)\] (.*))");
  std::smatch match;
  // A malformed line comes back as a marker that no expected text equals, so the caller's failure
  // shows the line itself.
  if (!std::regex_match(line, match, shape)) return "<bad line: " + line + ">";
  return match[2];
}

class LogFile : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetStderr(false); }
  // Runs before folder_ is destroyed, so the log lets go of the file while its folder still
  // exists.
  void TearDown() override {
    Log::SetFile({});
    Log::SetStderr(true);
  }
  test_support::TempFolder folder_{"velmora-log"};
  // Built from folder_, so it must stay declared after it. The fixture does not create "logs";
  // SetFile has to.
  std::filesystem::path file_ = folder_.path() / "logs" / "velmora.log";
};

TEST_F(LogFile, LinesOfManyThreadsAreAllWrittenEachInItsOrder) {
  ASSERT_TRUE(Log::SetFile(file_));
  constexpr int kThreads = 4, kLines = 2000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) Log::Info(engine::Cat("thread ", t, " line ", i));
    });
  // Joined before the warning is logged, which makes "last" the last line: 4 * 2000 + 1 = 8001 in
  // all.
  for (auto& thread : threads) thread.join();
  Log::Warning("last");
  Log::SetFile({});  // what was logged before goes to the file it was meant for

  std::vector<std::string> lines = LinesOf(file_);
  ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines + 1));
  // Holds the number expected next from each thread. Threads may interleave freely, but each must
  // count 0, 1, 2 and so on without a gap.
  std::vector<int> next(kThreads, 0);
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    int t = -1, n = -1;
    ASSERT_EQ(std::sscanf(TextOf(lines[i]).c_str(), "thread %d line %d", &t, &n), 2) << lines[i];
    // Range checks come first because t indexes next.
    ASSERT_GE(t, 0);
    ASSERT_LT(t, kThreads);
    ASSERT_EQ(n, next[t]) << "thread " << t << " out of order";
    ++next[t];
  }
  EXPECT_NE(lines.back().find(" [warn] last"), std::string::npos) << lines.back();
}

TEST_F(LogFile, FlushWritesEverythingLoggedSoFar) {
  ASSERT_TRUE(Log::SetFile(file_));
  Log::Error("one");
  Log::Info("two");
  Log::Flush();
  std::vector<std::string> lines = LinesOf(file_);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find(" [error] one"), std::string::npos) << lines[0];
  EXPECT_EQ(TextOf(lines[1]), "two");
}

TEST_F(LogFile, IsTheOwnersAloneEvenWhenAnOlderBuildLeftItReadableByAll) {
  std::filesystem::create_directories(file_.parent_path());
  std::ofstream(file_) << "an older run\n";
  // Set outright, since the mode of a newly created file depends on the umask.
  std::filesystem::permissions(file_, std::filesystem::perms(0644));
  ASSERT_TRUE(Log::SetFile(file_));
  Log::Info("this run");
  Log::Flush();
  EXPECT_EQ(std::filesystem::status(file_).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // The older line is still there: SetFile appends and narrows the mode without emptying the file.
  EXPECT_EQ(LinesOf(file_).size(), 2u);
  Log::SetFile({});
  std::filesystem::remove(file_);
  ASSERT_TRUE(Log::SetFile(file_));  // a new one, whatever the umask
  EXPECT_EQ(std::filesystem::status(file_).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// A process that logs a burst and then ends at once, however it ends, leaves every line. The
// ending runs in a fresh process of this program (its own writer thread), told the file by name.
struct Ending {
  const char* name;
  std::function<void()> end;
};

void PrintTo(const Ending& ending, std::ostream* out) {
  *out << ending.name;
}

class LogEnding : public ::testing::TestWithParam<Ending> {};

constexpr char kFileVariable[] = "VELMORA_LOG_TEST_FILE";

TEST_P(LogEnding, KeepsEveryLineBufferedBeforeIt) {
  // This style starts the program afresh for the child and runs the test again up to the
  // EXPECT_EXIT. A plain fork would copy only the calling thread.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  constexpr int kLines = 5000;
  std::optional<test_support::TempFolder> folder;
  std::filesystem::path file;
  // The parent finds the variable unset, makes the folder and sets it; the child inherits it and
  // logs to the same file. It is unset afterwards so that the next ending gets a new folder.
  if (const char* given = std::getenv(kFileVariable)) {
    file = given;
  } else {
    folder.emplace("velmora-log");
    file = folder->path() / "velmora.log";
    ::setenv(kFileVariable, file.c_str(), 1);
  }
  auto logThenEnd = [&] {
    Log::SetStderr(false);
    // Codes 90 and 91 mean that SetFile failed or that end() returned. _Exit skips exit handlers,
    // so neither path passes for a normal ending.
    if (!Log::SetFile(file)) std::_Exit(90);
    for (int i = 0; i < kLines; ++i) Log::Info(engine::Cat("line ", i));
    GetParam().end();
    std::_Exit(91);
  };
  // Accepts death by a signal or an exit code below 90, such as the 0 of std::exit.
  EXPECT_EXIT(
      logThenEnd(), [](int status) { return !WIFEXITED(status) || WEXITSTATUS(status) < 90; }, "");
  ::unsetenv(kFileVariable);

  std::vector<std::string> lines = LinesOf(file);
  ASSERT_EQ(lines.size(), static_cast<size_t>(kLines));
  for (int i = 0; i < kLines; ++i) ASSERT_EQ(TextOf(lines[i]), "line " + std::to_string(i));
}

// std::exit runs exit handlers, while abort and the raised signals do not, so the lines must
// survive by different routes.
INSTANTIATE_TEST_SUITE_P(Endings, LogEnding,
                         ::testing::Values(Ending{"Exit", [] { std::exit(0); }},
                                           Ending{"Abort", [] { std::abort(); }},
                                           Ending{"Terminate", [] { std::raise(SIGTERM); }},
                                           Ending{"Segfault", [] { std::raise(SIGSEGV); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// The stream sets the expected text: true and false print as 1 and 0, the unsigned char as the
// letter u, and 1e-7 as 1e-07.
TEST(LogCat, PrintsLikeAStream) {
  const char* text = "c-text";
  std::string owned = "owned";
  std::string_view view = "view";
  unsigned char small = 'u';
  long long big = -10000000000LL;
  std::ostringstream expected;
  expected << text << owned << view << 'x' << small << true << false << 42 << big << 7u << 2.5
           << 1e-7;
  EXPECT_EQ(engine::Cat(text, owned, view, 'x', small, true, false, 42, big, 7u, 2.5, 1e-7),
            expected.str());
}

}  // namespace
