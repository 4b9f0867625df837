/*
 * Boots a complete game against a test server whose content folder is filled from the built
 * content, and gives the lobby tests small helpers on top. SetUp prepares the content and creates
 * the harness; Boot then adds a player and hands over to Relaunch, which brings the game to the
 * main screen. Extra story content belongs between the two. Settle lets chains of requests run out
 * before a test looks at the screen.
 */
#include "tests/game/lobby/LobbyFixture.h"

#include <fstream>
#include <iterator>

#include "engine/core/App.h"
#include "engine/core/Files.h"
#include "engine/core/Prefs.h"
#include "game/puppet/BuiltInResources.h"
#include "server/Journal.h"

namespace lobbytest {

namespace fs = std::filesystem;

namespace {

const fs::path kBuilt = VELMORA_CONTENT_DIR;

std::string ReadFile(const fs::path& file) {
  return engine::ReadFile(file).value_or("");
}

// The target is created first because fs::copy makes only the last folder level itself.
// Overwriting lets the same folder be copied over content that is already there, which would
// otherwise throw.
void CopyInto(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

}  // namespace

void LobbyFixture::SetUp() {
  harness::GameHarness::Options options;
  options.introSeconds = 0.1;
  options.prepareContent = [](const fs::path& content) {
    for (const char* file : {"news.json", "notice.txt", "episodes.json", "gallery.json"})
      fs::copy_file(kBuilt / "data" / file, content / "data" / file,
                    fs::copy_options::overwrite_existing);
    for (const char* folder : {"banner", "illust"})
      CopyInto(kBuilt / "asset" / folder, content / "asset" / folder);
    // Testers and ordinary players load from different trees, so the puppet bundles are put into
    // both.
    for (const char* tree : {"assets", "assets_test"})
      CopyInto(kBuilt / "asset" / "assets" / "puppet_new", content / "asset" / tree / "puppet_new");
  };
  g = std::make_unique<harness::GameHarness>(options);
  // Fixes the game's clock, so that what depends on the date does not change with the day the
  // tests run.
  calendar->now = {2026, 12, 23, 15, 0};
}

// Needs the harness from SetUp, as it writes into that server's content folder. It brings all
// scripts but only the one bundle folder, again for both trees.
void LobbyFixture::UseSampleStory(const std::string& folder) {
  CopyInto(kBuilt / "scripts", Content() / "scripts");
  for (const char* tree : {"assets", "assets_test"})
    CopyInto(kBuilt / "asset" / "assets" / folder, Content() / "asset" / tree / folder);
}

fs::path LobbyFixture::Content() const {
  return g->dataDir().parent_path() / "content";
}

// The player is added here and not in Relaunch, so a test can start the game again with the same
// account.
void LobbyFixture::Boot() {
  g->AddSignedInPlayer("레나");
  Relaunch();
}

void LobbyFixture::Relaunch() {
  g->Launch();
  app().services().Provide<game::LocalCalendar>(calendar);
  // A later launch signs in by itself.
  h().Click("Init/SocialLogin/SignInBtn");
  ASSERT_TRUE(g->RunUntilScene("Main", 30)) << "the boot did not reach Main";
  // Handed over again on each launch, like the calendar above. An unreadable bundle file arrives
  // as an empty string and has to be caught by this check.
  ASSERT_TRUE(game::ProvideBuiltInResources(app(), ReadFile(VELMORA_W_BUNDLE)));
  Settle();
}

void LobbyFixture::Settle() {
  // A reply handled in a Step can start the next request, so one wait is not enough; five rounds
  // follow such a chain, for example from a list to its pictures.
  for (int i = 0; i < 5; ++i) {
    h().WaitForNetwork();
    h().Step();
  }
}

std::string LobbyFixture::Pref(const std::string& key) const {
  return g->app().prefs().GetString(key);
}

// Tells a key that was never written from one that holds an empty text, which Pref alone can't
// show.
bool LobbyFixture::HasPref(const std::string& key) const {
  return g->app().prefs().HasKey(key);
}

// Counts the paths that begin with the folder; rfind from position 0 tests just the start. End the
// folder with a slash, since "assets" would also count assets_test.
size_t LobbyFixture::AssetRequests(const std::string& folder) const {
  size_t count = 0;
  for (const auto& entry : g->server().journal().Entries())
    count += entry.path.rfind("/starwick/admin/velmora/" + folder, 0) == 0;
  return count;
}

}  // namespace lobbytest
