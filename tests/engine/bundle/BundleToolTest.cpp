/*
 * Runs the bundle tool as a separate process and judges it by its exit code, its printed text and
 * the file it writes. A test fills a temporary folder with content, builds a command line from
 * quoted paths, and passes it to Tool(), which goes through the shell and collects the output. The
 * tool's path comes from the VELMORA_BUNDLE_TOOL macro, which the build must define as a string
 * literal.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/bundle/Bundle.h"
#include "engine/core/Files.h"
#include "tests/engine/bundle/TestBundles.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct ToolRun {
  // Stays -1 when the tool could not be started, and is also -1 when it was ended by a signal, so
  // it cannot be mistaken for a real exit code.
  int exitCode = -1;
  std::string output;  // stdout and stderr
};

ToolRun Tool(const std::string& arguments) {
  ToolRun run;
  // popen reads only standard output, so 2>&1 is needed for error messages to reach the test as
  // well.
  const std::string command = std::string("'") + VELMORA_BUNDLE_TOOL + "' " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[512];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  // Comes after reading to the end: closing the pipe earlier could break a tool that is still
  // writing, and its status would then be wrong.
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Keeps spaces and shell characters in a path literal. The path itself must not contain a single
// quote, which would end the quoting early.
std::string Quote(const fs::path& path) {
  return "'" + path.string() + "'";
}

class BundleTool : public ::testing::Test {
 protected:
  void Write(const fs::path& relative, const std::string& bytes) {
    folder_.Write(relative.string(), bytes);
  }

  test_support::TempFolder folder_{"velmora-bundle"};
  // Refers to the path inside folder_, so it has to be declared after it: members are initialised
  // in the order of declaration.
  const fs::path& root_ = folder_.path();
};

TEST_F(BundleTool, PacksEveryFileByStemAndExtensionAndListsThem) {
  Write("content/bg_room.png", test::Png(3, 3));
  // The upper-case extension must still be recognised as audio, and the name must keep its
  // capital.
  Write("content/sound/Theme.WAV", test::Wav(0.25));
  Write("content/intro.txt", "hello");
  Write("content/a.puppet.json", "{}");
  Write("content/1.motion.json", "[]");
  Write("content/data/extra.bin", "xyz");
  Write("content/.hidden", "skip me");

  const fs::path out = root_ / "out.bundle";
  const ToolRun pack = Tool("pack " + Quote(root_ / "content") + " " + Quote(out));
  ASSERT_EQ(pack.exitCode, 0) << pack.output;
  // Seven files were written; the one whose name starts with a dot is left out.
  EXPECT_NE(pack.output.find("packed 6 assets"), std::string::npos) << pack.output;

  const ToolRun list = Tool("list " + Quote(out));
  ASSERT_EQ(list.exitCode, 0) << list.output;
  // The columns are name, kind, file and size in bytes, separated by tabs; "{}" gives 2. The order
  // is by byte value, so "Theme" comes before "a". An extension with no kind of its own, such as
  // .bin, is listed as bytes.
  EXPECT_EQ(list.output,
            "1\tmotion\t1.motion.json\t2\n"
            "Theme\taudio\tsound/Theme.WAV\t" +
                std::to_string(test::Wav(0.25).size()) +
                "\n"
                "a\tpuppet\ta.puppet.json\t2\n"
                "bg_room\tsprite\tbg_room.png\t" +
                std::to_string(test::Png(3, 3).size()) +
                "\n"
                "extra\tbytes\tdata/extra.bin\t3\n"
                "intro\ttext\tintro.txt\t5\n");
}

TEST_F(BundleTool, PacksWhatBundleJsonLists) {
  Write("content/pics/hero.png", test::Png(2, 4));
  // With a bundle.json in the folder only what it lists is packed, so this file must not appear
  // among the names.
  Write("content/unlisted.txt", "not packed");
  Write("content/bundle.json", R"({"format":1,"assets":{
      "Hero":{"kind":"sprite","file":"pics/hero.png","pivot":[0.5,0],"ppu":64}}})");
  const fs::path out = root_ / "hero.bundle";
  const ToolRun pack = Tool("pack " + Quote(root_ / "content") + " " + Quote(out));
  ASSERT_EQ(pack.exitCode, 0) << pack.output;

  auto bytes = ReadFile(out);
  ASSERT_TRUE(bytes) << bytes.error();
  auto bundle = Bundle::FromBytes(std::move(*bytes)).value_or(nullptr);
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->AssetNames(), std::vector<std::string>{"Hero"});
  auto hero = bundle->LoadSprite("HERO");
  ASSERT_TRUE(hero);
  EXPECT_EQ(hero->picture->height, 4);
  EXPECT_EQ(hero->pivot.y, 0.0f);
  EXPECT_EQ(hero->pixelsPerUnit, 64);
}

TEST_F(BundleTool, FailuresExitNonZeroWithAReason) {
  Write("bad/bundle.json", R"({"format":1,"assets":{"x":{"kind":"text","file":"gone.txt"}}})");
  Write("broken/bg.png", "not a picture");
  Write("not-a-bundle", "plain text");
  struct Case {
    std::string arguments;
    int exitCode;
    std::string reason;
  };
  // Exit code 2 means that the command line was wrong, 1 that a well-formed command could not be
  // carried out.
  const std::vector<Case> cases = {
      {"", 2, "usage"},
      {"unpack a b", 2, "usage"},
      {"pack " + Quote(root_ / "nowhere") + " " + Quote(root_ / "o"), 1, "is not a folder"},
      {"pack " + Quote(root_ / "bad") + " " + Quote(root_ / "o"), 1, "gone.txt"},
      {"pack " + Quote(root_ / "broken") + " " + Quote(root_ / "o"), 1, "not a PNG or JPEG"},
      {"list " + Quote(root_ / "not-a-bundle"), 1, "not a zip archive"},
      {"list " + Quote(root_ / "missing"), 1, "cannot read"},
  };
  for (const Case& c : cases) {
    const ToolRun run = Tool(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.output;
    EXPECT_NE(run.output.find(c.reason), std::string::npos) << c.arguments << "\n" << run.output;
  }
  // The three failing pack commands share this output path, so one check at the end shows that
  // none of them left a file behind.
  EXPECT_FALSE(fs::exists(root_ / "o"));
}

}  // namespace
}  // namespace engine
