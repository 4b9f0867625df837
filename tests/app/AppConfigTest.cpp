// Settings come from defaults, the config file, the environment and the command line, each
// overriding the one before.
#include "app/AppConfig.h"
#include "app/WindowChoice.h"
#include "engine/core/Files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "tests/harness/Harness.h"

namespace velmora {
namespace {

class Config : public testing::Test {
 protected:
  // The lookup reads env through this at each call, so a test can change a variable between two
  // loads. An unset name gives nullopt, and the real process environment is not consulted.
  Environment Env() {
    return [this](const std::string& name) -> std::optional<std::string> {
      auto it = env.find(name);
      if (it == env.end()) return std::nullopt;
      return it->second;
    };
  }
  // Each call replaces the whole file. The temporary stream closes at the end of its statement, so
  // the text is on disk before the next LoadConfig.
  void WriteConfig(const std::string& json) {
    std::filesystem::create_directories(home / ".config/velmora");
    std::ofstream(home / ".config/velmora/config.json") << json;
  }
  harness::Harness h;  // only for its temporary folder
  // Members are initialised in declaration order: home needs h, and env needs home, so these three
  // must stay in this order.
  std::filesystem::path home = h.dataDir();
  std::map<std::string, std::string> env{{"HOME", home.string()}};
};

TEST_F(Config, DefaultsLiveInTheXdgFolders) {
  auto r = LoadConfig({}, Env());
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.config.apiBase, "");  // the embedded server
  EXPECT_EQ(r.config.dataDir, home / ".local/share/velmora");
  EXPECT_EQ(r.config.logFile, home / ".local/state/velmora/velmora.log");
  EXPECT_FALSE(r.config.headless);

  env["XDG_DATA_HOME"] = "/srv/data";
  // A relative XDG path is ignored, so the log stays in the folder derived from HOME, while the
  // absolute data path above takes effect.
  env["XDG_STATE_HOME"] = "relative/ignored";
  r = LoadConfig({}, Env());
  EXPECT_EQ(r.config.dataDir, std::filesystem::path("/srv/data/velmora"));
  EXPECT_EQ(r.config.logFile, home / ".local/state/velmora/velmora.log");
}

// Each setting is given by a different set of sources: the API base by all three, the data folder
// by file and environment, the language by file and flag, the asset base by the file alone.
TEST_F(Config, FlagsBeatEnvironmentBeatsConfigFile) {
  WriteConfig(R"({"api_base": "http://file.example/_API/velmora/", "lang": "en",
                  "asset_base": "http://file.example/assets", "data_dir": "/from/file"})");
  env["VELMORA_API_BASE"] = "http://env.example/_API/velmora/";
  env["VELMORA_DATA_DIR"] = "/from/env";
  // Covers both spellings of a flag, with the value as the next argument and after "=".
  auto r = LoadConfig({"--api-base", "https://flag.example:8443/_API/velmora", "--lang=ko"}, Env());
  ASSERT_EQ(r.error, "");
  // The flag had no final slash; loading adds one, as it does for the asset base from the file.
  EXPECT_EQ(r.config.apiBase, "https://flag.example:8443/_API/velmora/");
  EXPECT_EQ(r.config.assetBase, "http://file.example/assets/");
  EXPECT_EQ(r.config.dataDir, std::filesystem::path("/from/env"));
  EXPECT_EQ(r.config.lang, "ko");

  r = LoadConfig({}, Env());
  EXPECT_EQ(r.config.apiBase, "http://env.example/_API/velmora/");
  EXPECT_EQ(r.config.faqLink, "");
  // The FAQ link is kept exactly as given, with no slash added.
  env["VELMORA_FAQ_LINK"] = "https://board.example/faq?id=3";
  EXPECT_EQ(LoadConfig({}, Env()).config.faqLink, "https://board.example/faq?id=3");
  // r was loaded before the FAQ variable was set, and without --lang the file's "en" shows through
  // again.
  EXPECT_EQ(r.config.lang, "en");
}

TEST_F(Config, ReadsTheRunFlags) {
  auto r = LoadConfig({"--headless", "--autoplay=2,1,3", "--exit-on-scene", "Main", "--max-seconds",
                       "90", "--window", "540x960"},
                      Env());
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.config.headless);
  EXPECT_TRUE(r.config.autoplay);
  EXPECT_EQ(r.config.answers, (std::vector<int>{2, 1, 3}));
  EXPECT_EQ(r.config.exitOnScene, "Main");
  EXPECT_EQ(r.config.maxSeconds, 90);
  EXPECT_EQ(r.config.windowWidth, 540);
  EXPECT_EQ(r.config.windowHeight, 960);

  r = LoadConfig({"--screenshot", "shot.png", "--frames=5", "--autoplay"}, Env());
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.config.screenshot, "shot.png");
  EXPECT_EQ(r.config.frames, 5);
  EXPECT_TRUE(r.config.autoplay);
  // Bare --autoplay turns scripted play on with no listed answers, unlike --autoplay=2,1,3 above.
  EXPECT_TRUE(r.config.answers.empty());
}

TEST_F(Config, RefusesWhatItCannotUse) {
  // Each entry is a full command line that must fail by itself. A missing file named with --config
  // is an error, though the defaults test loads without any config file.
  const std::vector<std::vector<std::string>> bad = {
      {"--api-base", "ftp://x/"},
      {"--api-base", "http://"},
      {"--sister-base", "file:///etc"},
      {"--faq-link", "javascript:alert(1)"},
      {"--api-base", "http://a b/"},
      {"--frames", "0"},
      {"--frames", "many"},
      {"--autoplay=one"},
      {"--autoplay=0"},
      {"--max-seconds", "-1"},
      {"--window", "tiny"},
      {"--bogus"},
      {"stray"},
      {"--screenshot"},
      {"--headless", "--screenshot", "x.png"},
      {"--headless=yes"},
      {"--config", "/no/such/file.json"},
  };
  for (const auto& args : bad) {
    auto r = LoadConfig(args, Env());
    // Only the presence of an error is checked, not its wording; args[0] tells which entry failed.
    EXPECT_NE(r.error, "") << args[0];
  }
  WriteConfig("{ not json");
  EXPECT_NE(LoadConfig({}, Env()).error, "");
  // This is valid JSON, but the value has the wrong type: a number where a string belongs.
  WriteConfig(R"({"api_base": 42})");
  EXPECT_NE(LoadConfig({}, Env()).error, "");
}

TEST_F(Config, TheWindowChoiceIsKeptInTheConfigFileForTheNextStart) {
  WriteConfig(R"({"lang": "en"})");
  auto first = LoadConfig({}, Env());
  ASSERT_EQ(first.error, "");
  EXPECT_FALSE(first.config.fullScreen);
  // Writes to the path the first load reported, so the second load finds the choice without being
  // told where it is.
  ASSERT_TRUE(KeepWindowChoice(first.config.configFile, {600, 1000}, true).ok());
  auto next = LoadConfig({}, Env());
  ASSERT_EQ(next.error, "");
  EXPECT_EQ(next.config.windowWidth, 600);
  EXPECT_EQ(next.config.windowHeight, 1000);
  EXPECT_TRUE(next.config.fullScreen);
  EXPECT_EQ(next.config.lang, "en");  // the file's other settings stay
  // The file now says full screen, so "off" shows that the flag still overrides a kept choice.
  EXPECT_FALSE(LoadConfig({"--fullscreen", "off"}, Env()).config.fullScreen);
  EXPECT_EQ(LoadConfig({"--fullscreen", "maybe"}, Env()).error, "--fullscreen must be on or off");

  // An array parses as JSON but has no named settings to update; the call must fail and leave the
  // file's text unchanged.
  WriteConfig("[1, 2]");  // not ours to rewrite
  EXPECT_FALSE(KeepWindowChoice(first.config.configFile, {600, 1000}, false).ok());
  EXPECT_EQ(*engine::ReadFile(first.config.configFile), "[1, 2]");
}

}  // namespace
}  // namespace velmora
