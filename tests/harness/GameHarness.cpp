/*
 * Stages a whole game run for tests: a temporary folder holds the server's content, its database
 * and the device's data, and a real server and a headless game run against each other from it. The
 * constructor writes the content, starts the server and prepares the device; Launch then boots a
 * game on them and can be repeated, with server, device and data folder carrying over. The
 * remaining methods add players or read back what happened from the transcript, the engine log and
 * the server's journal. Transcript reads give nothing without a running game, while the log and
 * journal outlive it.
 */
#include "tests/harness/GameHarness.h"

#include <atomic>
#include <fstream>
#include <random>
#include <stdexcept>

#include "engine/bundle/BundleWriter.h"
#include "engine/core/Display.h"
#include "engine/core/Log.h"
#include "engine/media/Picture.h"
#include "engine/platform/HttpOfferwallSdk.h"
#include "game/RegisterScenes.h"
#include "game/ResetProcessState.h"
#include "tests/support/TempFolder.h"

namespace harness {

namespace fs = std::filesystem;

namespace {

fs::path FreshRoot() {
  return test_support::MakeUniqueTempFolder("velmora-game");
}

void WriteFile(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The bundle's text names its folder as well as the puppet, so the same puppet differs between the
// two asset folders: "assets/a" against "assets_test/a".
std::string PuppetBundle(const std::string& name, const std::string& folder) {
  engine::BundleWriter writer;
  writer.Add(name, "text", name + ".txt", folder + "/" + name);
  return writer.Finish();
}

// A 4 by 4 picture of 64 bytes, all set to the shade, alpha included, so it is a partly
// transparent grey.
std::string SmallPng(std::uint8_t shade) {
  engine::Picture picture;
  picture.width = picture.height = 4;
  picture.rgba.assign(4 * 4 * 4, shade);
  return engine::EncodePng(picture);
}

}  // namespace

// The update value is pasted into the JSON unescaped, so it must not contain quotes or
// backslashes.
void WriteGameTestContent(const fs::path& dir, const std::string& update) {
  WriteFile(dir / "data/settings.json", R"({ "update": ")" + update + R"(", "asset_url": "" })");
  WriteFile(
      dir / "data/languages.json",
      R"([ { "state": "ko", "image": "lang/ko.png" }, { "state": "en", "image": "lang/en.png" } ])");
  WriteFile(dir / "asset/lang/ko.png", SmallPng(200));
  WriteFile(dir / "asset/lang/en.png", SmallPng(100));
  // The sister service's apps (two partner apps and the social page) and the offerwall's offers.
  WriteFile(dir / "data/free_apps.json", R"([
    { "pkg": "com.quenwick.garden", "link": "https://example.org/store/garden", "img": "garden.png", "reward": 10 },
    { "pkg": "com.quenwick.diary", "link": "https://example.org/store/diary", "img": "diary.png", "reward": 8 },
    { "pkg": "twitter", "link": "https://example.org/social", "img": "vell_twitter.png", "reward": 5 }
  ])");
  // These names must match the "img" values above.
  for (const char* name : {"garden.png", "diary.png", "vell_twitter.png"})
    WriteFile(dir / "free_img" / name, SmallPng(150));
  WriteFile(dir / "data/offers.json", R"([
    { "id": "survey", "title": "설문 참여", "points": 7 },
    { "id": "quiz", "title": "퀴즈 풀기", "points": 3 }
  ])");
  // Writes 20 bundles: two folders, five letters, and for each letter the puppet and its motion,
  // such as "a" and "a_motion".
  for (const std::string folder : {"assets", "assets_test"})
    for (const std::string letter : {"a", "b", "c", "d", "e"})
      for (const std::string& name : {letter, letter + "_motion"})
        WriteFile(dir / "asset" / folder / "puppet_new" / name, PuppetBundle(name, folder));
}

GameHarness::GameHarness() : GameHarness(Options{}) {}

GameHarness::GameHarness(Options options) : options_(std::move(options)) {
  // Added first so that messages from the server's start are kept too. The lock lets messages
  // arrive from other threads while a test reads the log.
  logSink_ = engine::Log::AddSink([this](engine::LogLevel, std::string_view text) {
    std::lock_guard lock(logMutex_);
    log_.emplace_back(text);
  });
  root_ = FreshRoot();
  dataDir_ = root_ / "data";
  fs::create_directories(dataDir_);
  WriteGameTestContent(root_ / "content", options_.update);
  // Runs after the default content, so a test can replace any of it, and before the server starts,
  // because data files are read then.
  if (options_.prepareContent) options_.prepareContent(root_ / "content");

  server::Config config;
  config.contentDir = (root_ / "content").string();
  config.dbPath = (root_ / "server.db").string();
  config.update = options_.update;
  config.assetUrl = options_.serverAssetUrl;
  server_ = std::make_unique<server::Server>(config);
  if (!server_->Start()) throw std::runtime_error("server did not start: " + server_->Error());

  // The server must be running by now, since its base URL goes into the settings.
  settings_ = game::SettingsForServer(server_->BaseUrl() + "/");
  settings_.introSeconds = options_.introSeconds;
  settings_.requestTimeoutSeconds = options_.requestTimeoutSeconds;
  settings_.lang = options_.lang;
  // The limits below change only when a test sets them; otherwise the values from
  // SettingsForServer stand.
  if (options_.maxBundleBytes) settings_.maxBundleBytes = *options_.maxBundleBytes;
  if (options_.bundleLowSpeedSeconds)
    settings_.bundleLowSpeedSeconds = *options_.bundleLowSpeedSeconds;
  if (options_.bundleTimeoutSeconds)
    settings_.bundleTimeoutSeconds = *options_.bundleTimeoutSeconds;

  engine::DesktopDevice::Options device;
  device.version = options_.version;
  device.dataFolder = dataDir_;
  device.reachable = options_.reachable;
  device.launchBrowser = false;
  // The desktop's application entries: none until a test installs one.
  device.applicationDirs = {root_ / "applications"};
  device.searchPath = "/usr/bin:/bin";
  device_ = std::make_shared<engine::DesktopDevice>(device);
  fakeProvider_ = std::make_shared<engine::FakeIdentityProvider>();
  fakeAuth_ = std::make_shared<engine::FakeCloudAuth>();
  push_ = std::make_shared<engine::FakePushService>();
}

// The game goes first, while its server still answers. The sink is removed only after the server
// is gone, so shutdown messages still find the log, and the folder goes last because the database
// lies in it. The error code keeps a failed removal from throwing out of the destructor.
GameHarness::~GameHarness() {
  Quit();
  server_->Stop();
  server_.reset();
  engine::Log::RemoveSink(logSink_);
  std::error_code ec;
  fs::remove_all(root_, ec);
}

void GameHarness::Quit() {
  harness_.reset();
}

// Ends a running game before resetting the process-wide state, so the old app is destroyed while
// that state is still its own. Services must be provided before the scenes are registered and
// "Init" is loaded.
void GameHarness::Launch() {
  Quit();
  game::ResetProcessState();
  harness_ = std::make_unique<Harness>(Harness::Options{dataDir_});
  engine::App& app = harness_->app();
  app.services().Provide<engine::Device>(device_);
  if (options_.fakeIdentity) {
    app.services().Provide<engine::IdentityProvider>(fakeProvider_);
    app.services().Provide<engine::CloudAuth>(fakeAuth_);
  } else {
    // One object serves as both identity provider and cloud auth, so the token from the sign-in is
    // redeemed by the account that issued it.
    auto local = std::make_shared<engine::LocalAccount>(dataDir_, options_.accountName);
    app.services().Provide<engine::IdentityProvider>(local);
    app.services().Provide<engine::CloudAuth>(local);
  }
  // Each launch gets a new push service; a pointer taken from an earlier launch no longer reaches
  // the game.
  push_ = std::make_shared<engine::FakePushService>();
  app.services().Provide<engine::PushService>(push_);
  app.services().Provide<engine::Display>(display_);
  app.services().Provide<engine::OfferwallSdk>(
      std::make_shared<engine::HttpOfferwallSdk>(app, server_->OfferwallUrl(), "velmora"));
  game::RegisterScenes(app, settings_);
  app.scenes().Load("Init");
  harness_->Step();  // builds the scene
  harness_->Step();  // its first frame
}

void GameHarness::InstallDesktopApp(const std::string& id, const std::string& exec) {
  WriteFile(root_ / "applications" / (id + ".desktop"),
            "[Desktop Entry]\nType=Application\nName=" + id + "\nExec=" + exec + "\n");
}

std::string GameHarness::uid() const {
  return device_->UniqueIdentifier();
}

// Signs in on a separate account object to learn the ids the game will get. It uses its own
// folder, so the game's data folder stays untouched; the ids match only as long as they depend on
// the account name and not on the folder.
std::pair<std::string, std::string> GameHarness::LocalAccountIds() const {
  engine::LocalAccount probe(root_ / "probe", options_.accountName);
  auto token = probe.SignIn({})->Result().account.idToken;
  auto user = probe.SignInWithIdToken(token)->Result().user;
  return {user->userId, user->email};
}

void GameHarness::AddPlayer(const std::string& uid, const std::string& name,
                            const std::string& fuid, std::optional<std::string> gid) {
  server::NewPlayer player;
  player.uid = uid;
  player.lastName = name;
  player.fuid = fuid;
  player.gid = std::move(gid);
  // Purchase tests count on this start: 30 less a price of 10 leaves 20.
  player.coins = 30;
  player.version = options_.version;
  if (server_->store().CreatePlayer(player) != server::WriteResult::Ok)
    throw std::runtime_error("player not created");
}

// Registers the player under the ids the game's own sign-in will yield. With the fake identity
// these are read now, so a test that changes the fake user must do so before this call.
void GameHarness::AddSignedInPlayer(const std::string& name) {
  if (options_.fakeIdentity) {
    AddPlayer(uid(), name, fakeAuth_->user.userId, fakeAuth_->user.email);
    return;
  }
  auto [fuid, email] = LocalAccountIds();
  AddPlayer(uid(), name, fuid, email);
}

std::vector<std::string> GameHarness::ErrorLogs() {
  std::vector<std::string> texts;
  for (auto& log : server_->store().ErrorLogs()) texts.push_back(log.text);
  return texts;
}

// Returns what follows the word on each transcript line that starts with it as a whole word: for
// "item", the line "item 1 | A_1_p | worn" gives "1 | A_1_p | worn".
std::vector<std::string> GameHarness::Lines(const std::string& word) const {
  std::vector<std::string> lines;
  if (!harness_) return lines;
  for (const auto& line : harness_->app().transcript().Lines())
    if (line.rfind(word + " ", 0) == 0 || line == word)
      lines.push_back(line.substr(std::min(line.size(), word.size() + 1)));
  return lines;
}

std::string GameHarness::LastLoading() const {
  auto lines = Lines("loading");
  return lines.empty() ? std::string() : lines.back();
}

// Returns a copy made under the lock, so callers can walk it while new messages arrive.
std::vector<std::string> GameHarness::LogLines() const {
  std::lock_guard lock(logMutex_);
  return log_;
}

bool GameHarness::LogContains(const std::string& text) const {
  for (const auto& line : LogLines())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// Without a mode, requests to the path count whatever their mode.
std::vector<server::JournalEntry> GameHarness::Requests(const std::string& path,
                                                        std::optional<std::string> mode) const {
  return mode ? server_->journal().FindMode(path, *mode) : server_->journal().Find(path);
}

// Needs a launched game. False means the scene was not reached within the given seconds.
bool GameHarness::RunUntilScene(const std::string& scene, double seconds) {
  return harness_->RunUntil([&] { return harness_->app().scenes().Current() == scene; }, seconds);
}

}  // namespace harness
