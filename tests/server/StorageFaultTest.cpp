// A database that fails under the server: every request it spoils is a server error with one
// log line saying why, never a refusal, and the server recovers once the fault is gone.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <latch>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "server/Store.h"
#include "tests/server/ServerTestSupport.h"

namespace server::test {
namespace {

namespace fs = std::filesystem;

// Everything written to stderr between construction and Finish().
class StderrCapture {
 public:
  StderrCapture() {
    if (::pipe(pipe_) != 0) throw std::runtime_error("pipe");
    saved_ = ::dup(2);
    ::dup2(pipe_[1], 2);
    ::close(pipe_[1]);
    reader_ = std::thread([this] {
      char buffer[4096];
      ssize_t n;
      while ((n = ::read(pipe_[0], buffer, sizeof buffer)) > 0) {
        text_.append(buffer, static_cast<size_t>(n));
      }
    });
  }
  ~StderrCapture() { Finish(); }
  const std::string& Finish() {
    if (saved_ >= 0) {
      std::fflush(stderr);
      ::dup2(saved_, 2);  // the pipe's last writer goes away: the reader sees its end
      ::close(saved_);
      saved_ = -1;
      reader_.join();
      ::close(pipe_[0]);
    }
    return text_;
  }

 private:
  int pipe_[2] = {-1, -1};
  int saved_ = -1;
  std::thread reader_;
  std::string text_;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

Form Spend(const std::string& uid) {
  return {{"mode", "consume_coin"}, {"uid", uid}, {"service", "velmora"}, {"coin", "1"}};
}

// While the limit is in force no regular file of this process may grow, as on a full disk
// (the write fails with EFBIG instead of raising SIGXFSZ).
class FileSizeLimit {
 public:
  FileSizeLimit() {
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit none = previous_;
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &none);
  }
  ~FileSizeLimit() { Lift(); }
  void Lift() {
    if (lifted_) return;
    lifted_ = true;
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
  bool lifted_ = false;
};

TEST(StorageFault, UnwritableDatabaseIsAServerErrorWithItsCause) {
  TestServer srv;
  srv.SignUp("p1");  // 30 coins
  std::vector<HttpResult> replies;
  std::string log;
  {
    StderrCapture capture;
    FileSizeLimit full;
    replies.push_back(srv.Post("update_coin.php", Spend("p1")));
    replies.push_back(srv.Post("signup.php", {{"uid", "p2"},
                                              {"fuid", "f"},
                                              {"service", "velmora"},
                                              {"coin", "30"},
                                              {"last_name", "새"},
                                              {"version", "1.0"}}));
    full.Lift();
    log = capture.Finish();
  }
  for (const HttpResult& r : replies) {
    EXPECT_EQ(r.status, 500);
    EXPECT_EQ(r.body, "storage error");
  }
  std::vector<std::string> lines = Lines(log);
  ASSERT_EQ(lines.size(), 2u) << log;
  EXPECT_EQ(lines[0].rfind("velmora-server: storage error on /_API/velmora/update_coin.php: ", 0),
            0u)
      << lines[0];
  EXPECT_EQ(lines[1].rfind("velmora-server: storage error on /_API/velmora/signup.php: ", 0), 0u)
      << lines[1];
  for (const std::string& line : lines) {
    bool cause = line.find("disk I/O error") != std::string::npos ||
                 line.find("database or disk is full") != std::string::npos;
    EXPECT_TRUE(cause) << line;
  }

  // The disk has room again: the next requests are served, and nothing half-written remains.
  EXPECT_EQ(srv.Post("update_coin.php", Spend("p1")).body, "ok");
  EXPECT_EQ(srv.Get("getuser.php?mode=getCoinInfo&uid=p1&service=velmora").body, "29");
  EXPECT_EQ(srv.Get("getuser.php?uid=p2&service=velmora").body, "fail");
}

// Runs body in a child process as an unprivileged user (file modes bind root too little to
// make a database unwritable); the child's exit code is the first failed step, 0 when none.
int AsUnprivilegedChild(int (*body)()) {
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

int ReadOnlySpell() {
  TestServer srv;
  srv.SignUp("p1");
  if (srv.server().store().GrantCoins("p1", 100, "test") != WriteResult::Ok) return 4;  // 130
  fs::path db = srv.dir().path() / "test.db";
  fs::permissions(db, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // New connections open while the file is read-only: each is refused, and the requests that
  // needed one fail as server errors, reads as well as writes (a read-only connection that
  // served a read would fail every write after it).
  // Writes are committed one group at a time on one connection, so it is the reads arriving
  // together that need connections the pool does not hold yet; a burst served by the ones it
  // holds is tried again.
  std::atomic<int> spent{0}, failed{0};
  for (int burst = 0; burst < 10 && failed == 0; ++burst) {
    StderrCapture quiet;
    std::vector<std::thread> threads;
    std::latch start(32);
    for (int t = 0; t < 32; ++t) {
      threads.emplace_back([&, t] {
        start.arrive_and_wait();
        HttpResult r = t % 4 == 0 ? srv.Post("update_coin.php", Spend("p1"))
                                  : srv.Get("getuser.php?mode=getCoinInfo&uid=p1");
        if (r.status == 500) ++failed;
        if (t % 4 == 0 && r.body == "ok") ++spent;
      });
    }
    for (auto& thread : threads) thread.join();
  }
  if (failed == 0) return 1;
  fs::permissions(db, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                          fs::perms::others_read);
  // Writable again: no connection opened during the spell is left to fail a write.
  int coins = 130 - spent;
  std::vector<std::thread> threads;
  std::atomic<int> ok{0}, bad{0};
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 3; ++i) {
        HttpResult r = srv.Post("update_coin.php", Spend("p1"));
        (r.status == 200 && r.body == "ok" ? ok : bad)++;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  if (bad != 0) return 2;
  if (srv.Get("getuser.php?mode=getCoinInfo&uid=p1&service=velmora").body !=
      std::to_string(coins - 24)) {
    return 3;
  }
  return 0;
}

TEST(StorageFault, ReadOnlyConnectionsNeverReachThePool) {
  EXPECT_EQ(AsUnprivilegedChild(ReadOnlySpell), 0);
}

TEST(StorageFault, ReadOnlyPostgresSessionsAreRefusedUntilTheDatabaseIsWritable) {
  TestServer srv(Backend::Postgres);
  srv.SignUp("p1");  // 30 coins
  const std::string& name = srv.database().name();
  // The database turns read-only and every session the server had is cut.
  ExecOnTestCluster("ALTER DATABASE " + name + " SET default_transaction_read_only = on");
  ExecOnTestCluster("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" +
                    name + "'");
  std::vector<HttpResult> replies;
  std::string log;
  {
    StderrCapture capture;
    for (int i = 0; i < 20; ++i) replies.push_back(srv.Post("update_coin.php", Spend("p1")));
    log = capture.Finish();
  }
  for (const HttpResult& r : replies) {
    EXPECT_EQ(r.status, 500);
    EXPECT_EQ(r.body, "storage error");
  }
  std::vector<std::string> lines = Lines(log);
  ASSERT_EQ(lines.size(), replies.size()) << log;
  EXPECT_NE(lines.back().find("read-only"), std::string::npos) << lines.back();

  ExecOnTestCluster("ALTER DATABASE " + name + " SET default_transaction_read_only = off");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(srv.Post("update_coin.php", Spend("p1")).body, "ok");
  EXPECT_EQ(srv.Get("getuser.php?mode=getCoinInfo&uid=p1&service=velmora").body, "25");
}

}  // namespace
}  // namespace server::test
