#pragma once
// The game against the reference server: starts the server in-process on a free port with a
// temporary database and a small test content (data files and the ten puppet bundles), and
// launches the headless game on a data folder that outlives a launch, so a test can start
// the game again ("a later launch") on the same device and server.
//
//   GameHarness g;                  // server up, nothing launched
//   g.server().store().AddToList(server::UidList::Testers, g.uid());
//   g.Launch();                     // scene "Init", first frame stepped
//   g.h().WaitForNetwork();
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Display.h"
#include "engine/platform/DesktopDevice.h"
#include "engine/platform/FakeIdentity.h"
#include "engine/platform/LocalAccount.h"
#include "engine/platform/PushService.h"
#include "game/common/Endpoints.h"
#include "server/Server.h"
#include "tests/harness/Harness.h"

namespace harness {

class GameHarness {
 public:
  struct Options {
    std::string update = "1.0";            // the newest version the server reports
    std::string version = "1.0";           // the app's version
    std::string serverAssetUrl;            // what get_config.php reports; empty: the server's own
    bool reachable = true;                 // the device's internet reachability
    double introSeconds = 3;               // the intro clip's length
    double requestTimeoutSeconds = 30;     // the game API requests' time limit
    std::optional<size_t> maxBundleBytes;  // the bundle size limit; none: the settings' own
    std::optional<long> bundleLowSpeedSeconds;   // the window of a bundle's low-speed limit
    std::optional<double> bundleTimeoutSeconds;  // a bundle's overall time limit; none: the same
    bool fakeIdentity = false;                   // fakes instead of the desktop local account
    std::string accountName = "tester";          // the local account
    std::string lang;                            // a start language, as --lang gives it
    // Adds to the server's content folder before the server starts (data files are read
    // once, at start).
    std::function<void(const std::filesystem::path& content)> prepareContent;
  };

  GameHarness();
  explicit GameHarness(Options options);
  ~GameHarness();

  // A new process on the same data folder: statics reset, services and scenes set up, "Init"
  // loaded and its first frame stepped. Ends a previous launch first.
  void Launch();
  void Quit();  // ends the running launch (the data folder stays)

  Harness& h() { return *harness_; }
  engine::App& app() { return harness_->app(); }
  server::Server& server() { return *server_; }
  const game::Settings& settings() const { return settings_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  // The device identifier, which is the uid a first launch writes.
  std::string uid() const;

  engine::DesktopDevice& device() { return *device_; }
  // Puts an application entry on the test desktop (Exec is looked up in /usr/bin and /bin).
  void InstallDesktopApp(const std::string& id, const std::string& exec = "true");
  engine::FakeIdentityProvider& fakeProvider() { return *fakeProvider_; }
  engine::FakeCloudAuth& fakeAuth() { return *fakeAuth_; }
  engine::FakePushService& push() { return *push_; }
  // The screen of a launch without a window: full screen or not, kept across launches.
  engine::HeadlessDisplay& display() { return *display_; }

  // A player on the server, as a sign-up would have made it (gid nullopt: JSON null).
  void AddPlayer(const std::string& uid, const std::string& name, const std::string& fuid,
                 std::optional<std::string> gid);
  // The linked account a local sign-in gives (fuid, email).
  std::pair<std::string, std::string> LocalAccountIds() const;
  // Adds the player with the linked account of the sign-in, so the boot needs no update.
  void AddSignedInPlayer(const std::string& name = "아가씨");

  // The error-log texts the server stored, in order.
  std::vector<std::string> ErrorLogs();
  // Transcript lines starting with the word ("loading", "popup", "scene").
  std::vector<std::string> Lines(const std::string& word) const;
  std::string LastLoading() const;
  // Diagnostic log lines written since the harness was made.
  std::vector<std::string> LogLines() const;
  bool LogContains(const std::string& text) const;
  // Journal entries of a path ("getuser.php", or a full path), optionally of one mode.
  std::vector<server::JournalEntry> Requests(const std::string& path,
                                             std::optional<std::string> mode = {}) const;

  // Runs until the scene is current or `seconds` of game time pass.
  bool RunUntilScene(const std::string& scene, double seconds = 10);

 private:
  Options options_;
  std::filesystem::path root_, dataDir_;
  std::unique_ptr<server::Server> server_;
  game::Settings settings_;
  std::shared_ptr<engine::DesktopDevice> device_;
  std::shared_ptr<engine::FakeIdentityProvider> fakeProvider_;
  std::shared_ptr<engine::FakeCloudAuth> fakeAuth_;
  std::shared_ptr<engine::FakePushService> push_;
  std::shared_ptr<engine::HeadlessDisplay> display_ = std::make_shared<engine::HeadlessDisplay>();
  std::unique_ptr<Harness> harness_;
  int logSink_ = 0;
  mutable std::mutex logMutex_;
  std::vector<std::string> log_;
};

// Writes the test content into dir: data files (languages ko and en, three sister-service
// entries, two offers) with their pictures, and real bundles for the ten puppets (in assets/
// and assets_test/).
void WriteGameTestContent(const std::filesystem::path& dir, const std::string& update);

}  // namespace harness
