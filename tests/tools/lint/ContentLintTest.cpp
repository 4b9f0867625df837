// The linter over whole content trees: the built sample content, and small trees that break it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tools/lint/ContentLint.h"

namespace {

namespace fs = std::filesystem;

// Joins the issues of both severities, one per line as "file:line: message", for use as failure
// text. An empty list gives an empty string.
std::string Describe(const std::vector<lint::FileIssue>& issues) {
  std::string text;
  for (const auto& fi : issues)
    text += fi.file + ":" + std::to_string(fi.issue.line) + ": " + fi.issue.message + "\n";
  return text;
}

// Keeps the issues of one severity in the order LintContent gave them. File, line and text go into
// a single string, so one search such as "1.txt:4: puppet A" checks the place and the wording
// together.
std::vector<std::string> Messages(const std::vector<lint::FileIssue>& issues,
                                  lint::Severity severity) {
  std::vector<std::string> out;
  for (const auto& fi : issues) {
    if (fi.issue.severity == severity)
      out.push_back(fi.file + ":" + std::to_string(fi.issue.line) + ": " + fi.issue.message);
  }
  return out;
}

// Matches any substring, so a test can leave out the end of a message. It is false for an empty
// list, which means an EXPECT_FALSE on it also passes when nothing was reported.
bool AnyContains(const std::vector<std::string>& messages, const std::string& part) {
  for (const std::string& m : messages) {
    if (m.find(part) != std::string::npos) return true;
  }
  return false;
}

TEST(ContentLint, BuiltSampleContentIsClean) {
  // The whole list must be empty, not just its errors: a single warning in the sample content
  // fails this test too.
  const std::vector<lint::FileIssue> issues =
      lint::LintContent({VELMORA_CONTENT_DIR, "", VELMORA_W_BUNDLE});
  EXPECT_TRUE(issues.empty()) << Describe(issues);
}

// A content root of its own, checked against the built asset tree.
class SmallTree : public testing::Test {
 protected:
  void Write(const std::string& rel, const std::string& text) { folder_.Write(rel, text); }
  // Reads the tree afresh on each call, so every Write must come before it. Scripts and data come
  // from the small root, bundles and puppets from the built content.
  std::vector<lint::FileIssue> Lint() {
    return lint::LintContent(
        {root_.string(), std::string(VELMORA_CONTENT_DIR) + "/asset", VELMORA_W_BUNDLE});
  }

  // Must stay declared before root_, whose initialiser calls path() on it; members are built in
  // declaration order. Each test gets a new fixture and so starts with an empty folder.
  test_support::TempFolder folder_{"velmora-lint"};
  const fs::path& root_ = folder_.path();
};

TEST_F(SmallTree, NamesAreCheckedAgainstTheBuiltBundlesAndPuppets) {
  Write("scripts/main/1/1.txt",
        "배경@bg_hall\n배경@bg_missing\n캐릭터@A_6\n캐릭터@A_99\n의상@A_2\n의상@A_9\n캐릭터@W_"
        "4\n캐릭터@W_8\n[지석]네.");
  const auto errors = Messages(Lint(), lint::Severity::Error);
  EXPECT_EQ(errors.size(), 4u) << Describe(Lint());
  EXPECT_TRUE(AnyContains(
      errors, "scripts/main/1/1.txt:2: \"bg_missing\" is not in the episode's background bundle"));
  EXPECT_TRUE(AnyContains(errors, "scripts/main/1/1.txt:4: puppet A has no motion \"99\""));
  EXPECT_TRUE(AnyContains(errors, "scripts/main/1/1.txt:6: costume \"A_9\""));
  EXPECT_TRUE(AnyContains(errors, "scripts/main/1/1.txt:8: puppet W has no motion \"8\""));
}

TEST_F(SmallTree, TesterScriptsUseTheTesterBundlesAndMissingFoldersAreErrors) {
  Write("scripts/main/1/1.test.txt", "배경@bg_hall");
  Write("scripts/main/5/9.txt", "[나]음");
  const auto errors = Messages(Lint(), lint::Severity::Error);
  EXPECT_FALSE(AnyContains(errors, "1.test.txt")) << Describe(Lint());
  EXPECT_TRUE(AnyContains(errors, "scripts/main/5/9.txt:0: bundle ")) << Describe(Lint());
}

TEST_F(SmallTree, DataFilesAreCrossChecked) {
  // Episodes 2 and 3 are listed, but only main/1/2 gets a script below, so main/1/3 is the error.
  Write("data/episodes.json", R"([{"story": "main", "character": 1, "episode": 2, "title": "a"},
                                   {"story": "main", "character": 1, "episode": 3, "title": "b"}])");
  Write("data/gallery.json", R"({"1": [{"illust": "ill_1_1", "title": "x"}]})");
  Write("data/myvell.json",
        R"({"2": {"clothes": [{"item": "B_3_p", "price": 15, "isStory": true}]}})");
  Write("scripts/main/1/2.txt", "일러스트@ill_1_1\n일러스트@ill_1_2");
  Write("scripts/side/1/3.txt", "[나]음");
  const auto issues = Lint();
  const auto errors = Messages(issues, lint::Severity::Error);
  const auto warnings = Messages(issues, lint::Severity::Warning);
  EXPECT_TRUE(AnyContains(errors, "main/1/3 is listed but has no Korean script"))
      << Describe(issues);
  EXPECT_TRUE(AnyContains(errors, "opens side/2/3, which has no script")) << Describe(issues);
  EXPECT_TRUE(AnyContains(
      errors, "scripts/main/1/2.txt:2: illustration \"ill_1_2\" is not in the route's gallery"));
  EXPECT_FALSE(AnyContains(errors, "scripts/main/1/2.txt:1:")) << Describe(issues);
  EXPECT_TRUE(AnyContains(warnings, "scripts/side/1/3.txt:0: no record in data/episodes.json"));
  EXPECT_TRUE(AnyContains(
      warnings, "scripts/side/1/3.txt:0: no wardrobe item with isStory opens this side story"));
}

TEST_F(SmallTree, FilesOutsideTheScriptLayoutAreErrors) {
  Write("scripts/main/1/first.txt", "[나]음");
  EXPECT_TRUE(
      AnyContains(Messages(Lint(), lint::Severity::Error), "not a script path the server answers"));
}

}  // namespace
