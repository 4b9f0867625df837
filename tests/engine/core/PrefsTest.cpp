/*
 * Saves preferences to a JSON file in a temporary folder and reads them through a second Prefs
 * object on the same path, so the checked values come from disk, not memory. The damaged-file
 * tests write their broken bytes before they construct the Prefs that has to cope with them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Prefs.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

class PrefsTest : public ::testing::Test {
 protected:
  test_support::TempFolder folder{"velmora-prefs"};
  const std::filesystem::path& dir = folder.path();
  // Members initialise in declaration order: folder must exist before dir refers to its path, and
  // dir before file is built from it.
  const std::filesystem::path file = dir / "prefs.json";
};

TEST_F(PrefsTest, ValuesSurviveAReload) {
  {
    Prefs prefs(file);
    prefs.SetString("lang", "en");
    prefs.SetFloat("backvol", 0.25f);
    prefs.SetInt("LOGIN", 1);
    prefs.SetString("gone", "x");
    prefs.DeleteKey("gone");
    ASSERT_TRUE(prefs.Save());
  }
  Prefs prefs(file);
  EXPECT_EQ(prefs.GetString("lang"), "en");
  EXPECT_FLOAT_EQ(prefs.GetFloat("backvol", 1), 0.25f);
  EXPECT_EQ(prefs.GetInt("LOGIN"), 1);
  EXPECT_FALSE(prefs.HasKey("gone"));
  EXPECT_EQ(prefs.GetString("backvol", "fallback"), "fallback");  // wrong type reads the fallback
}

TEST_F(PrefsTest, ATornTempFileNeverReplacesTheGoodOne) {
  {
    Prefs prefs(file);
    prefs.SetString("name", "good");
    ASSERT_TRUE(prefs.Save());
  }
  // A crash mid-save leaves a half-written temp file beside the real one.
  std::ofstream(dir / "prefs.json.tmp") << "{\"name\": {\"s\": \"ba";
  Prefs prefs(file);
  EXPECT_EQ(prefs.GetString("name"), "good");
}

TEST_F(PrefsTest, CorruptFileReadsEmptyAndIsKeptAside) {
  std::ofstream(file) << "not json at all";
  Prefs prefs(file);
  EXPECT_FALSE(prefs.HasKey("name"));
  bool keptAside = false;
  // Matches on the start of the name, so the test does not depend on what follows the prefix.
  for (auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) keptAside = true;
  EXPECT_TRUE(keptAside);
}

}  // namespace
}  // namespace engine
