// The player's local files as anything on the machine may have left them: the preferences, the
// uid file and the sign-in session. A file that does not read is set aside whole
// ("<name>.corrupt-<time>") and the game goes on as on a first launch, with the same player.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Files.h"
#include "tests/harness/GameHarness.h"

namespace {

namespace fs = std::filesystem;
using harness::GameHarness;

std::string Read(const fs::path& file) {
  return engine::ReadFile(file).value_or("");
}

std::vector<fs::path> SetAside(const fs::path& folder, const std::string& name) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().starts_with(name + ".corrupt-"))
      found.push_back(entry.path());
  return found;
}

struct HostileFile {
  const char* name;
  const char* file;     // in the data folder
  const char* content;  // nullptr: a folder stands where the file should be
  bool setAside;        // the file is moved aside
  bool signInAgain;     // the sign-in button is offered, as on a first launch
};
void PrintTo(const HostileFile& c, std::ostream* out) {
  *out << c.name;
}

class HostileLocalFile : public ::testing::TestWithParam<HostileFile> {};

TEST_P(HostileLocalFile, IsSetAsideAndTheSamePlayerPlaysOn) {
  const HostileFile& c = GetParam();
  GameHarness g;
  g.AddSignedInPlayer();
  g.Launch();
  ASSERT_TRUE(g.h().Click("Init/SocialLogin/SignInBtn"));
  ASSERT_TRUE(g.RunUntilScene("Main", 6));
  g.Quit();

  const fs::path file = g.dataDir() / c.file;
  fs::remove(file);
  if (c.content)
    std::ofstream(file, std::ios::binary) << c.content;
  else
    fs::create_directories(file / "inside");
  const size_t requestsBefore = g.Requests("getuser.php").size();

  g.Launch();  // a later launch: it must neither stop nor lose the player
  g.h().Frames(3);
  EXPECT_EQ(g.h().IsShown("Init/SocialLogin"), c.signInAgain);
  if (c.signInAgain) {
    ASSERT_TRUE(g.h().Click("Init/SocialLogin/SignInBtn"));
  }
  EXPECT_TRUE(g.RunUntilScene("Main", 6));

  const auto aside = SetAside(g.dataDir(), c.file);
  if (c.setAside) {
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Read(aside[0]), c.content);
  } else {
    EXPECT_TRUE(aside.empty());
  }
  // Every player request of this launch is the same player's.
  auto reads = g.Requests("getuser.php");
  ASSERT_GT(reads.size(), requestsBefore);
  for (size_t i = requestsBefore; i < reads.size(); ++i) {
    const std::string sent = reads[i].query + "&" + reads[i].body;
    EXPECT_NE(sent.find("uid=" + g.uid()), std::string::npos) << sent;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileLocalFile,
    ::testing::Values(
        HostileFile{"PrefsNotJson", "prefs.json", "{\"LOGIN\": {\"s\": \"SUCC", true, true},
        HostileFile{"PrefsWrongType", "prefs.json", R"({"LOGIN":{"s":5}})", true, true},
        HostileFile{"PrefsNotAnObject", "prefs.json", R"(["LOGIN","SUCCESS"])", true, true},
        HostileFile{"UidNotJson", "velmora_id.json", "\x01\x02 not json", true, false},
        HostileFile{"UidOfAnotherShape", "velmora_id.json",
                    R"({"uid":"../../../etc/x&mode=set_slot"})", true, false},
        HostileFile{"UidFileCannotBeRead", "velmora_id.json", nullptr, false, false},
        HostileFile{"SessionNotJson", "local_account.json", "{\"userId\":", true, true},
        HostileFile{"SessionWithoutUser", "local_account.json", R"({"email":"a@localhost"})", true,
                    true},
        HostileFile{"SessionUserNotText", "local_account.json", R"({"userId":{"id":1}})", true,
                    true},
        // Members of another type are read as their text or absent; the session still reads.
        HostileFile{"SessionMembersOfOtherTypes", "local_account.json",
                    R"({"userId":"u1","email":5,"displayName":null})", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// What is not a small regular file is never read: a FIFO would hold the start for ever, a link
// to /dev/zero fill the memory, a huge file cost its size at every launch.
struct StrangeFile {
  const char* name;
  const char* file;
  enum class Kind { Fifo, LinkToZero, Huge } kind;
  bool signInAgain;
};
void PrintTo(const StrangeFile& c, std::ostream* out) {
  *out << c.name;
}

class StrangeLocalFile : public ::testing::TestWithParam<StrangeFile> {};

TEST_P(StrangeLocalFile, IsSetAsideUnreadAndTheSamePlayerPlaysOn) {
  const StrangeFile& c = GetParam();
  GameHarness g;
  g.AddSignedInPlayer();
  g.Launch();
  ASSERT_TRUE(g.h().Click("Init/SocialLogin/SignInBtn"));
  ASSERT_TRUE(g.RunUntilScene("Main", 6));
  g.Quit();

  const fs::path file = g.dataDir() / c.file;
  fs::remove(file);
  switch (c.kind) {
    case StrangeFile::Kind::Fifo:
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
      break;
    case StrangeFile::Kind::LinkToZero:
      fs::create_symlink("/dev/zero", file);
      break;
    case StrangeFile::Kind::Huge:
      std::ofstream(file) << "{}";
      fs::resize_file(file, 200u << 20);  // sparse
      break;
  }
  const size_t requestsBefore = g.Requests("getuser.php").size();
  g.Launch();
  g.h().Frames(3);
  EXPECT_EQ(g.h().IsShown("Init/SocialLogin"), c.signInAgain);
  if (c.signInAgain) {
    ASSERT_TRUE(g.h().Click("Init/SocialLogin/SignInBtn"));
  }
  EXPECT_TRUE(g.RunUntilScene("Main", 6));
  EXPECT_EQ(SetAside(g.dataDir(), c.file).size(), 1u);
  EXPECT_TRUE(fs::is_regular_file(file));  // written anew
  auto reads = g.Requests("getuser.php");
  ASSERT_GT(reads.size(), requestsBefore);
  for (size_t i = requestsBefore; i < reads.size(); ++i) {
    const std::string sent = reads[i].query + "&" + reads[i].body;
    EXPECT_NE(sent.find("uid=" + g.uid()), std::string::npos) << sent;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, StrangeLocalFile,
    ::testing::Values(StrangeFile{"PrefsFifo", "prefs.json", StrangeFile::Kind::Fifo, true},
                      StrangeFile{"PrefsHuge", "prefs.json", StrangeFile::Kind::Huge, true},
                      StrangeFile{"UidLinkToZero", "velmora_id.json", StrangeFile::Kind::LinkToZero,
                                  false},
                      StrangeFile{"UidFifo", "velmora_id.json", StrangeFile::Kind::Fifo, false},
                      StrangeFile{"SessionLinkToZero", "local_account.json",
                                  StrangeFile::Kind::LinkToZero, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
