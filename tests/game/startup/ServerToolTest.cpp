// The uid file: first launch, later launches, and files that cannot be used.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Files.h"
#include "engine/platform/DesktopDevice.h"
#include "game/ResetProcessState.h"
#include "game/startup/ServerTool.h"
#include "tests/harness/Harness.h"

namespace {

namespace fs = std::filesystem;

// Resolves the uid once per table row and checks both the answer and what is left on disk. A row
// supplies the uid file as an earlier run might have left it, a desktop device with a machine id
// of the test's own is registered, and the game must then answer with the uid from the file or
// with the device's identifier. The saving that follows a login is run last and must leave the
// file naming the same uid.
std::string Read(const fs::path& file) {
  return engine::ReadFile(file).value_or("");
}

struct UidCase {
  const char* name;
  std::optional<std::string> file;  // the uid file before the launch; nullopt: none
  bool fromDevice;                  // the uid is the device identifier (else "kept-uid")
  bool keptAside;                   // the old file is kept as velmora_id.json.bad
};
void PrintTo(const UidCase& c, std::ostream* out) {
  *out << c.name;
}

class UidFile : public ::testing::TestWithParam<UidCase> {};

TEST_P(UidFile, ResolvesTheUid) {
  const UidCase& c = GetParam();
  // ServerTool keeps the uid in static state such as LocalUID, which would otherwise carry over
  // from the row before.
  game::ResetProcessState();
  harness::Harness h;
  const fs::path uidFile = h.dataDir() / "velmora_id.json";
  if (c.file) std::ofstream(uidFile, std::ios::binary) << *c.file;
  // With its own machine id file the expected identifier does not depend on the computer that runs
  // the test.
  std::ofstream(h.dataDir() / "machine-id") << "machine-for-uid-test\n";
  engine::DesktopDevice::Options options;
  options.dataFolder = h.dataDir();
  options.machineIdFile = h.dataDir() / "machine-id";
  auto device = std::make_shared<engine::DesktopDevice>(options);
  // The device is registered before the uid is asked for, because rows without a usable file take
  // their uid from it.
  h.app().services().Provide<engine::Device>(device);
  game::ServerTool::Configure(h.app(), game::Settings{});

  const std::string expected = c.fromDevice ? device->UniqueIdentifier() : "kept-uid";
  EXPECT_EQ(game::ServerTool::GetUID(), expected);
  EXPECT_EQ(game::ServerTool::LocalUID, expected);
  // A uid taken from the device is already in the file once GetUID has returned, while a usable
  // file keeps its exact bytes.
  EXPECT_EQ(Read(uidFile), c.fromDevice ? R"({"uid":")" + expected + R"("})" : *c.file);
  EXPECT_EQ(fs::exists(h.dataDir() / "velmora_id.json.bad"), c.keptAside);
  if (c.keptAside) {
    EXPECT_EQ(Read(h.dataDir() / "velmora_id.json.bad"), *c.file);
  }

  game::ServerTool::SaveUID_Login();  // rewrites the file with the same uid
  EXPECT_EQ(Read(uidFile), R"({"uid":")" + expected + R"("})");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UidFile,
    ::testing::Values(UidCase{"FirstLaunch", std::nullopt, true, false},
                      UidCase{"FileWinsOverTheDevice", R"({"uid":"kept-uid"})", false, false},
                      UidCase{"EmptyUidIsRewritten", R"({"uid":""})", true, false},
                      UidCase{"NotJson", "{uid: broken", true, true},
                      UidCase{"NoUidMember", R"({"id":"x"})", true, true},
                      UidCase{"UidNotAString", R"({"uid":42})", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
