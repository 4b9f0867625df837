// The uid file: first launch, later launches, and files that cannot be used or read.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/platform/DesktopDevice.h"
#include "game/ResetProcessState.h"
#include "game/common/ServerTool.h"
#include "tests/harness/Harness.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
  return engine::ReadFile(file).value_or("");
}

// Files the uid file was moved to.
std::vector<fs::path> SetAside(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().starts_with("velmora_id.json.corrupt-"))
      found.push_back(entry.path());
  return found;
}

enum class Outcome {
  FromFile,    // the file's uid ("kept-uid") is the uid; the file stays as it was
  FromDevice,  // the device identifier is the uid and the file is written with it
  SetAside,    // the file is moved aside whole, then as FromDevice
  KeptUnread,  // the file could not be read: it stays untouched, the device identifier is
               // this run's uid, and nothing rewrites the file in this run
};

struct UidCase {
  const char* name;
  std::optional<std::string> file;  // the uid file before the launch; nullopt: none
  Outcome outcome;
  bool fileIsAFolder = false;  // a read that fails for a reason other than the content
};
void PrintTo(const UidCase& c, std::ostream* out) {
  *out << c.name;
}

class UidFile : public ::testing::TestWithParam<UidCase> {};

TEST_P(UidFile, ResolvesTheUid) {
  const UidCase& c = GetParam();
  game::ResetProcessState();
  harness::Harness h;
  const fs::path uidFile = h.dataDir() / "velmora_id.json";
  if (c.fileIsAFolder) fs::create_directories(uidFile / "inside");
  if (c.file) std::ofstream(uidFile, std::ios::binary) << *c.file;
  engine::DesktopDevice::Options options;
  options.dataFolder = h.dataDir();
  auto device = std::make_shared<engine::DesktopDevice>(options);
  h.app().services().Provide<engine::Device>(device);
  game::ServerTool::Configure(h.app(), game::Settings{});
  const std::string deviceJson = R"({"uid":")" + device->UniqueIdentifier() + R"("})";

  const std::string expected =
      c.outcome == Outcome::FromFile ? "kept-uid" : device->UniqueIdentifier();
  EXPECT_EQ(game::ServerTool::GetUID(), expected);
  EXPECT_EQ(game::ServerTool::LocalUID, expected);
  EXPECT_EQ(game::ServerTool::GetUID(), expected);  // cached: the file is not read again

  const auto aside = SetAside(h.dataDir());
  if (c.outcome == Outcome::SetAside) {
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Read(aside[0]), *c.file);
  } else {
    EXPECT_TRUE(aside.empty());
  }
  if (c.outcome == Outcome::KeptUnread) {
    EXPECT_TRUE(fs::is_directory(uidFile / "inside"));
  } else {
    EXPECT_EQ(Read(uidFile), c.outcome == Outcome::FromFile ? *c.file : deviceJson);
    // The uid is the player's only credential: the file is the player's alone.
    EXPECT_EQ(fs::status(uidFile).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
  }

  game::ServerTool::SaveUID_Login();  // rewrites the file with the same uid, unless kept unread
  if (c.outcome == Outcome::KeptUnread) {
    EXPECT_TRUE(fs::is_directory(uidFile / "inside"));
  } else {
    EXPECT_EQ(Read(uidFile), R"({"uid":")" + expected + R"("})");
  }
  for (const auto& entry : fs::directory_iterator(h.dataDir()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
        << "a temporary file was left behind: " << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UidFile,
    ::testing::Values(
        UidCase{"FirstLaunch", std::nullopt, Outcome::FromDevice},
        UidCase{"FileWinsOverTheDevice", R"({"uid":"kept-uid"})", Outcome::FromFile},
        UidCase{"EmptyUidIsRewritten", R"({"uid":""})", Outcome::FromDevice},
        UidCase{"NotJson", "{uid: broken", Outcome::SetAside},
        UidCase{"NoUidMember", R"({"id":"x"})", Outcome::SetAside},
        UidCase{"UidNotAString", R"({"uid":42})", Outcome::SetAside},
        UidCase{"UidWithAPathAndAQuery", R"({"uid":"../../../etc/x&mode=set_slot"})",
                Outcome::SetAside},
        UidCase{"UidWithSpaces", R"({"uid":"kept uid"})", Outcome::SetAside},
        UidCase{"UidTooLong", R"({"uid":")" + std::string(129, 'a') + R"("})", Outcome::SetAside},
        UidCase{"MegabytesOfText", R"({"uid":")" + std::string(8 << 20, 'a') + R"("})",
                Outcome::SetAside},
        UidCase{"ReadFails", std::nullopt, Outcome::KeptUnread, /*fileIsAFolder=*/true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
