#pragma once
// Downloads the five characters' model and motion bundles at the end of the boot and keeps
// them for the process (the object survives scene changes). Each bundle in moves the start-up
// screen's loading bar by 10; a watchdog reports to the server when the ten are not in
// within 15 seconds.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/net/HttpClient.h"

namespace engine {
class Bundle;
}

namespace game {

class MasterSetting;  // a placed puppet's costume and motion control

class Puppet_Down : public engine::Behaviour {
 public:
  static inline engine::Ref<Puppet_Down> ins;
  static constexpr double kTimeLimitSeconds = 15;
  using Bundles = std::array<std::shared_ptr<engine::Bundle>, 5>;
  enum class Kind { Model, Motion };

  // The live puppet of each character (slot = character - 1); the screens that place
  // puppets fill it.
  std::array<engine::Ref<MasterSetting>, 5> character;
  std::string assetsFolder = "assets";
  std::array<std::string, 5> modelStr = {"a", "b", "c", "d", "e"};
  std::array<std::string, 5> motionStr = {"a_motion", "b_motion", "c_motion", "d_motion",
                                          "e_motion"};
  std::array<std::string, 5> modelURL, motionURL;
  Bundles modelBundles, motionBundles;
  std::map<std::string, std::shared_ptr<engine::Bundle>> live;  // every bundle loaded, by name
  std::string processState;                                     // the trace of the downloads

  // The screen that waits for the download, as the boot gives it when it hands over: where the
  // loading lines go and what each bundle in moves (the bar).
  struct Watch {
    std::function<void(const std::string&)> loading;
    std::function<void()> bundleIn;
  };
  Watch watch;

  // The ten bundles (those not in the cache fetched side by side); ends once each is in or has
  // failed (its error popup is up), true when all ten are in.
  engine::Task<bool> Download();
  void StartDownload();
  void SettingURL();
  void CheckLiveDic();
  void StartBundleDownload();
  engine::Task<> DownloadBundle(std::string url, std::string name, int slot, Kind kind);
  // The loading line says how far a slow download is.
  engine::Task<> ShowProgress(std::string name,
                              std::shared_ptr<std::weak_ptr<engine::HttpCall>> call);
  engine::Task<> PuppetBundleDownCheck(double limitSeconds);
  bool CompleteCheck() const;
  void UnloadBundle();
  void Tracer(const std::string& text);
  void PostErrorLog(std::string errorLog);

 protected:
  void Awake() override;

 private:
  void Loading(const std::string& text);
  void AddProgress();

  int inFlight_ = 0;  // bundle requests not answered yet
};

}  // namespace game
