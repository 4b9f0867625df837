// The velmora program as a player or a script runs it: headless autoplay against the embedded
// server, an offscreen screenshot, and its command line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "engine/core/Files.h"
#include "engine/media/Picture.h"
#include "tests/harness/Harness.h"

extern char** environ;

namespace {

struct ProgramRun {
  int code = -1;
  std::string out, err;
};

// Runs the program with a fresh home and XDG folders under `home`; stdout and stderr are
// collected in files.
// `env` entries come first and win over the defaults.
ProgramRun RunVelmora(const std::filesystem::path& home, std::vector<std::string> args,
                      std::vector<std::string> env = {}) {
  env.insert(env.end(), {"HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / "config").string(),
                         "XDG_DATA_HOME=" + (home / "data").string(),
                         "XDG_STATE_HOME=" + (home / "state").string(), "SDL_AUDIODRIVER=dummy",
                         "SDL_VIDEODRIVER=offscreen"});
  for (char** e = environ; *e; ++e) {
    std::string v = *e;
    if (v.starts_with("PATH=") || v.starts_with("ASAN_") || v.starts_with("UBSAN_") ||
        v.starts_with("LSAN_"))
      env.push_back(v);
  }
  args.insert(args.begin(), VELMORA_PROGRAM);
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  auto outFile = home / "stdout.txt", errFile = home / "stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  ProgramRun run;
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  auto slurp = [](const std::filesystem::path& p) { return engine::ReadFile(p).value_or(""); };
  run.out = slurp(outFile);
  run.err = slurp(errFile);
  return run;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(VelmoraProgram, HeadlessAutoplayReachesTheLobbyOnTheEmbeddedServer) {
  harness::Harness h;
  ProgramRun run = RunVelmora(
      h.dataDir(), {"--headless", "--autoplay", "--exit-on-scene", "Main", "--max-seconds", "600"});
  ASSERT_EQ(run.code, 0) << run.err;
  auto lines = Lines(run.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "scene Init");
  EXPECT_EQ(lines.back(), "scene Main");
  // stdout is the transcript only: every line starts with one of its words.
  const std::set<std::string> words = {"scene",  "loading",    "popup",   "say",    "narrate",
                                       "place",  "background", "music",   "effect", "puppet",
                                       "choice", "chose",      "preview", "panel"};
  for (const auto& line : lines) EXPECT_TRUE(words.count(line.substr(0, line.find(' ')))) << line;
  // The player's data, the server's database and the log are where the settings say.
  EXPECT_TRUE(std::filesystem::exists(h.dataDir() / "data/velmora/server.sqlite"));
  EXPECT_TRUE(std::filesystem::exists(h.dataDir() / "data/velmora/prefs.json"));
  EXPECT_TRUE(std::filesystem::exists(h.dataDir() / "state/velmora/velmora.log"));
  EXPECT_NE(run.err.find("embedded server on 127.0.0.1:"), std::string::npos);
  // The player's own files are the player's alone, in a folder only they can open.
  namespace fs = std::filesystem;
  const fs::path data = h.dataDir() / "data/velmora";
  EXPECT_EQ(fs::status(data).permissions() & fs::perms::all, fs::perms::owner_all);
  for (const char* name : {"prefs.json", "velmora_id.json", "local_account.json", "device_id"}) {
    ASSERT_TRUE(fs::exists(data / name)) << name;
    EXPECT_EQ(fs::status(data / name).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write)
        << name;
  }
}

TEST(VelmoraProgram, HeadlessAutoplayPlaysARouteToItsLastEpisode) {
  harness::Harness h;
  // One of the sister service's apps is installed on this desktop.
  ASSERT_TRUE(
      engine::WriteFileAtomically(h.dataDir() / "data/applications/com.quenwick.diary.desktop",
                                  "[Desktop Entry]\nType=Application\nName=Diary\nExec=true\n")
          .ok());
  ProgramRun run = RunVelmora(h.dataDir(), {"--headless", "--autoplay", "--max-seconds", "600"});
  ASSERT_EQ(run.code, 0) << run.err;
  std::vector<std::string> between;  // what the player sees between episodes
  for (const auto& line : Lines(run.out))
    if (line.starts_with("preview ") || line.starts_with("coins ") || line.starts_with("ended ") ||
        line.starts_with("reward ") || line.starts_with("setting name ") ||
        line.starts_with("setting lang "))
      between.push_back(line);
  // A new player plays first: the Korean prologue, then the first route to its end, 4 coins an
  // episode from the 30 a new player has. Back on the lobby: the shop (a slot for 12, the
  // installed app's 8 coins, the social page's 5, the offerwall's 21 points), the wardrobe (an
  // outfit for 15, an accessory for 4, a background for 8), the settings (a new name for 12
  // coins, English), then the next route with its English previews and the English interface until
  // the coins run out.
  EXPECT_EQ(between,
            (std::vector<std::string>{"coins 30",          "preview Ep.1 서재의 열쇠",
                                      "coins 26",          "preview Ep.2 회중시계가 멈춘 밤",
                                      "coins 22",          "ended 지석 Ep.2",
                                      "coins 10",          "reward 8",
                                      "coins 18",          "reward 5",
                                      "coins 23",          "reward 21",
                                      "coins 44",          "coins 29",
                                      "coins 25",          "coins 17",
                                      "setting name 레나", "setting lang en",
                                      "coins 5",           "preview Ep.1 Morning in the Greenhouse",
                                      "coins 1",           "preview Ep.2 The Garden in the Rain"}));
  EXPECT_NE(run.out.find("\nslots 3\n"), std::string::npos);  // the slot the shop bought
  EXPECT_NE(run.out.find("\nbought "), std::string::npos);    // the wardrobe's outfit
}

TEST(VelmoraProgram, AutoplayGivesUpAfterThreeRetriesInARow) {
  harness::Harness h;
  // Nothing listens on the discard port: every request of the boot fails.
  ProgramRun run = RunVelmora(h.dataDir(), {"--headless", "--autoplay", "--api-base",
                                            "http://127.0.0.1:9/", "--max-seconds", "600"});
  EXPECT_EQ(run.code, 4);
  EXPECT_NE(run.err.find("the retry button was pressed 3 times in a row"), std::string::npos);
}

// A play cut short by the time limit is a failure only when the run asks for strictness.
TEST(VelmoraProgram, StrictAutoplayFailsARunWhoseTimeRanOutBeforeThePlayWasOver) {
  for (bool strict : {false, true}) {
    harness::Harness h;
    std::vector<std::string> args = {"--headless", "--autoplay", "--max-seconds", "15"};
    if (strict) args.push_back("--autoplay-strict");
    ProgramRun run = RunVelmora(h.dataDir(), args);
    EXPECT_EQ(run.code, strict ? 5 : 0) << run.err;
    EXPECT_NE(run.err.find("velmora: autoplay did not finish within 15 game seconds"),
              std::string::npos)
        << run.err;
  }
}

TEST(VelmoraProgram, WritesAScreenshotWithoutADisplay) {
  harness::Harness h;
  auto file = h.dataDir() / "init.png";
  ProgramRun run = RunVelmora(h.dataDir(), {"--screenshot", file.string(), "--frames", "30"});
  ASSERT_EQ(run.code, 0) << run.err;
  auto picture = engine::DecodeImage(engine::ReadFile(file).value_or(""));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 720);
  EXPECT_EQ(picture->height, 1280);
  // Not blank: the start screen has its title, its panels and buttons.
  std::set<std::uint32_t> colours;
  for (size_t i = 0; i < picture->rgba.size(); i += 4 * 97)
    colours.insert(picture->rgba[i] << 16 | picture->rgba[i + 1] << 8 | picture->rgba[i + 2]);
  EXPECT_GT(colours.size(), 5u);
  EXPECT_EQ(run.out, "");
  // The log says once how long the player waited for the first frame that shows anything.
  const std::regex firstFrame("render: first frame drawn [0-9]+ ms after start");
  EXPECT_EQ(std::distance(std::sregex_iterator(run.err.begin(), run.err.end(), firstFrame),
                          std::sregex_iterator()),
            1)
      << run.err;
}

// The contact sheet keeps a picture of every screen, panel and popup the game has, its tour
// opening those a play by autoplay alone never does, and groups them by scene in its index.
TEST(VelmoraProgram, TheContactSheetKeepsEveryScreenOfTheGame) {
  harness::Harness h;
  const auto sheet = h.dataDir() / "sheet";
  ProgramRun run = RunVelmora(h.dataDir(), {"--contact-sheet", sheet.string(), "--lang", "ko",
                                            "--data-dir", (h.dataDir() / "play").string()});
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  std::map<std::string, int> kept;  // SCENE/NAME -> pictures
  for (const std::string& line : Lines(run.out)) {
    std::smatch m;
    static const std::regex keptLine("^kept (.+) ([0-9]+-[^ ]+\\.png)$");
    ASSERT_TRUE(std::regex_match(line, m, keptLine)) << line;
    ++kept[m[1]];
    EXPECT_TRUE(std::filesystem::exists(sheet / m[2].str())) << line;
  }
  for (const char* screen : {"Main/title",
                             "Main/panel-news",
                             "Main/popup-공지사항",
                             "Main/panel-promotion",
                             "Main/panel-load",
                             "Main/panel-selection",
                             "Main/panel-Setting",
                             "Main/panel-Language",
                             "Gallery/scene-Gallery",
                             "Gallery/panel-illustration",
                             "MyVell/wardrobe-clothes",
                             "MyVell/wardrobe-accessory",
                             "MyVell/wardrobe-background",
                             "MyVell/view-mode",
                             "MyVell/popup-의상 구매",
                             "Shop/panel-shop-shop",
                             "Shop/panel-shop-free",
                             "Shop/panel-Offerwall",
                             "Story/story-text",
                             "Story/choice",
                             "Story/history",
                             "Story/panel-menu",
                             "Story/panel-save",
                             "Story/panel-load",
                             "Story/panel-settings",
                             "Story/panel-shop-coin",
                             "Story/preview",
                             "Story/route-end",
                             "Story/popup-코인부족"})
    EXPECT_EQ(kept[screen], 1) << screen;
  // The free coins' popup twice at least: the question to install an app, the coins given.
  EXPECT_GE(kept["Shop/popup-무료코인지급"], 2);
  const std::string index = engine::ReadFile(sheet / "index.html").value_or("");
  for (const char* scene : {"<h2>Main", "<h2>Story", "<h2>Gallery", "<h2>MyVell", "<h2>Shop"})
    EXPECT_NE(index.find(scene), std::string::npos) << scene;
}

TEST(VelmoraProgram, ExplainsItsCommandLine) {
  harness::Harness h;
  ProgramRun help = RunVelmora(h.dataDir(), {"--help"});
  EXPECT_EQ(help.code, 0);
  for (const char* flag :
       {"--api-base", "--asset-base", "--sister-base", "--data-dir", "--lang", "--headless",
        "--screenshot", "--frames", "--autoplay", "--autoplay-strict", "--exit-on-scene"})
    EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
  ProgramRun bad = RunVelmora(h.dataDir(), {"--frames", "none"});
  EXPECT_EQ(bad.code, 2);
  EXPECT_NE(bad.err.find("--frames"), std::string::npos);
  EXPECT_EQ(bad.out, "");
}

TEST(VelmoraProgram, SaysWhenTheExitSceneNeverOpens) {
  harness::Harness h;
  // Without autoplay nobody signs in, so the lobby never opens within the time limit.
  ProgramRun run =
      RunVelmora(h.dataDir(), {"--headless", "--exit-on-scene", "Main", "--max-seconds", "1"});
  EXPECT_EQ(run.code, 3);
  EXPECT_EQ(Lines(run.out).front(), "scene Init");
}

// Without a display SDL falls back to a driver that shows nothing: the window mode says so
// in one line and ends instead of playing unseen.
TEST(VelmoraProgram, TheWindowModeWithoutADisplaySaysHowToPlayAndEnds) {
  for (const char* driver : {"offscreen", "dummy"}) {
    harness::Harness h;
    ProgramRun run =
        RunVelmora(h.dataDir(), {"--max-seconds", "5"}, {std::string("SDL_VIDEODRIVER=") + driver});
    EXPECT_EQ(run.code, 1) << driver;
    std::vector<std::string> said;
    for (const auto& line : Lines(run.err))
      if (line.starts_with("velmora: ")) said.push_back(line);
    ASSERT_EQ(said.size(), 1u) << run.err;
    EXPECT_NE(said[0].find("xvfb-run -a scripts/play"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("--headless"), std::string::npos) << said[0];
    EXPECT_EQ(run.out, "");
  }
}

// An embedded server that cannot start (its database is a folder here) is reported with its
// reason, and the game plays on to the network popup instead of hanging.
TEST(VelmoraProgram, AnEmbeddedServerThatCannotStartLeadsToTheNetworkPopup) {
  harness::Harness h;
  std::filesystem::create_directories(h.dataDir() / "data/velmora/server.sqlite");
  ProgramRun run = RunVelmora(h.dataDir(), {"--headless", "--autoplay", "--max-seconds", "20"});
  EXPECT_NE(run.err.find("velmora: the embedded server did not start: "), std::string::npos)
      << run.err;
  std::vector<std::string> popups;
  for (const auto& line : Lines(run.out))
    if (line.starts_with("popup ")) popups.push_back(line);
  ASSERT_FALSE(popups.empty()) << run.out;
  EXPECT_EQ(popups.front(), "popup 네트워크 | 인터넷에 연결되어 있지 않습니다.") << run.out;
}

}  // namespace

namespace {

// Index of the first line at or after `from` that starts with the text; npos when none.
size_t Find(const std::vector<std::string>& lines, const std::string& start, size_t from = 0) {
  for (size_t i = from; i < lines.size(); ++i)
    if (lines[i].starts_with(start)) return i;
  return std::string::npos;
}

// From a fresh data folder: the prologue first (no save yet) and the route's episodes; after
// the route's end back to the lobby, its screens once, and on into the next route; when the
// coins run out (nothing installed here to earn more) the run ends, saying so.
TEST(VelmoraProgram, HeadlessAutoplayPlaysFirstThenVisitsTheMenuScreensThenPlaysOn) {
  harness::Harness h;
  ProgramRun run = RunVelmora(h.dataDir(), {"--headless", "--autoplay", "--max-seconds", "2000"});
  ASSERT_EQ(run.code, 0) << run.err;
  auto lines = Lines(run.out);
  size_t main = Find(lines, "scene Main");
  size_t load = Find(lines, "panel load", main);
  size_t story = Find(lines, "scene Story", load);
  size_t ended = Find(lines, "ended ", story);
  ASSERT_NE(ended, std::string::npos) << run.out;
  EXPECT_EQ(Find(lines, "scene Gallery"), Find(lines, "scene Gallery", ended));
  EXPECT_EQ(Find(lines, "scene Shop"), Find(lines, "scene Shop", ended));
  EXPECT_EQ(Find(lines, "preview Ep.1 ", story), Find(lines, "preview ", story));
  // The shop first (its free coins pay for the rest), the gallery, the settings.
  size_t back = Find(lines, "scene Main", ended);
  size_t shop = Find(lines, "scene Shop", back);
  size_t gallery = Find(lines, "scene Gallery", shop);
  ASSERT_NE(gallery, std::string::npos) << run.out;
  EXPECT_NE(Find(lines, "gallery 1 | ", gallery), std::string::npos);
  size_t settings = Find(lines, "panel Setting", gallery);
  size_t panel = Find(lines, "panel selection", settings);
  size_t next = Find(lines, "episode 1 | ", panel);
  ASSERT_NE(next, std::string::npos) << run.out;
  size_t nextStory = Find(lines, "scene Story", next);
  size_t preview = Find(lines, "preview Ep.1 ", nextStory);
  ASSERT_NE(preview, std::string::npos) << run.out;
  // Another route's first episode than the one that ended.
  EXPECT_NE(lines[preview], lines[Find(lines, "preview Ep.1 ", story)]);
  // The last thing asked was more coins than the player has: the run ends there, in English
  // since the settings round chose it.
  size_t lack = Find(lines, "popup Not enough coins | ", preview);
  ASSERT_NE(lack, std::string::npos) << run.out;
  EXPECT_EQ(Find(lines, "scene ", lack), std::string::npos);
  EXPECT_NE(run.err.find("velmora: autoplay finished: too few coins for the next episode"),
            std::string::npos)
      << run.err;
}

}  // namespace
