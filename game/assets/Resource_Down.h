#pragma once
// The story screen's resource downloader: the episode's four resource bundles (backgrounds,
// sub images, music, effect sounds), fetched in parallel when the screen opens and unloaded
// when it goes away. One per story screen, beside the script that reads from it.
//
// Scene data: the object carries this component; `LoadingUI` is the loading view of a resumed
// game and `Loading_progress` its bar (0..100, 25 per bundle). The view is hidden when all four
// are in; the story screen's start awaits `Loaded()`.
//
// A failed bundle shows the "Error" keep popup once for that bundle; its extra buttons offer
// to try the missing bundles again or to leave to "Main". Nothing
// retries on its own.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "game/assets/BundleType.h"

namespace engine {
class Bundle;
class Object;
class Slider;
}  // namespace engine

namespace game {

class Resource_Down : public engine::Behaviour {
 public:
  std::string assetsFolder = "assets";  // "assets_test" for a tester
  std::array<std::string, kBundleTypeCount> bundleTypeStr = {"-background", "-subimg", "-backsound",
                                                             "-effectsound"};
  std::array<std::string, kBundleTypeCount> bundleURL;
  std::array<std::shared_ptr<engine::Bundle>, kBundleTypeCount> resourceBundle;
  // Loaded bundles by key: the story's resource name + the kind's suffix ("prologue-background").
  std::map<std::string, std::shared_ptr<engine::Bundle>> values;
  engine::Ref<engine::Slider> Loading_progress;
  engine::Ref<engine::Object> LoadingUI;

  // Hides the loading view.
  void HideLoading();

  // The key of a kind's bundle in `values` for the current story ("m-1-2-subimg").
  std::string KeyOf(BundleType type) const;
  // The readers' lookup: the bundle under the current story's key for the kind, also put
  // into the kind's slot of `resourceBundle` (null when there is none).
  std::shared_ptr<engine::Bundle> LookUp(BundleType type);

  // Starts a download for every kind whose slot is empty and that is not already on its way
  // (the retry button of the error popup). Returns how many were started.
  int RetryMissing();
  // Leaves the story screen for "Main" (the leave button of the error popup).
  void LeaveToMain();

  // How many downloads are in flight.
  int Downloading() const;
  // All four bundles are in.
  bool Complete() const;
  // Ends once all four are in (a failed one waits for the error popup's retry); at once when
  // the downloader is gone with its screen.
  engine::Task<> Loaded();

 protected:
  void Awake() override;      // the screen is created
  void Start() override;      // its first frame
  void Update() override;     // drops the retry offer once its popup is closed
  void OnDisable() override;  // leaving the story screen

 private:
  engine::Task<> DownloadBundle(std::string url, BundleType type);
  void StartDownload(BundleType type);
  void ShowError();
  void Unload();

  // The listeners on the error popup's extra buttons live as long as this lifetime; a new
  // offer (or leaving) replaces it, so old offers stop acting.
  struct Offer {
    engine::Lifetime lifetime = std::make_shared<const bool>(true);
    const engine::Lifetime& GetLifetime() const { return lifetime; }
  };
  std::unique_ptr<Offer> offer_;
  std::array<bool, kBundleTypeCount> inFlight_ = {};
  bool checking_ = false;
};

}  // namespace game
