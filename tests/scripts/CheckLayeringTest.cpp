// The layering check CI runs, on the floors of game/: an include from a lower floor to a higher
// one fails it with the file and line, and so does a folder that is on no floor.
#include <gtest/gtest.h>

#include <string>

#include "tests/scripts/RunScript.h"
#include "tests/support/TempFolder.h"

namespace {

struct FloorCase {
  const char* name;
  const char* file;
  const char* include;
  int exitCode;
  const char* said;  // a part of the output
};
void PrintTo(const FloorCase& c, std::ostream* out) {
  *out << c.name;
}

class Floors : public ::testing::TestWithParam<FloorCase> {};

TEST_P(Floors, HoldTheIncludesOfGame) {
  const FloorCase& c = GetParam();
  test_support::TempFolder tree{"velmora-layering-check"};
  tree.Write("game/common/PopupManager.h", "#pragma once\n");
  tree.Write(c.file,
             std::string("#include \"engine/core/App.h\"\n#include \"") + c.include + "\"\n");
  test_support::ScriptRun run = test_support::RunScript(VELMORA_CHECK_LAYERING, tree.path());
  EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
  EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Floors,
    ::testing::Values(
        FloorCase{"DownToTheFoundation", "game/story/Menu.cpp", "game/common/PopupManager.h", 0,
                  "no include crosses a layer the wrong way"},
        FloorCase{
            "UpFromTheFoundation", "game/common/MainMenu.cpp", "game/story/GetScript.h", 1,
            "game/common/MainMenu.cpp:2: includes game/story/GetScript.h from a higher floor"},
        FloorCase{"UpIntoTheSceneBuilders", "game/assets/Resource_Down.cpp",
                  "game/scenes/SceneKit.h", 1, "from a higher floor"},
        FloorCase{"FromAFolderOnNoFloor", "game/extras/Thing.cpp", "game/common/PopupManager.h", 1,
                  "game/extras/ is on no floor"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
