/*
 * Loads one story's four bundles side by side and hands them out by kind. Awake builds the URLs
 * from the launch folder, Start requests each empty slot, and an arrival is stored twice: in the
 * slot array, which Complete checks, and in `values`, which LookUp reads by key. A failure puts up
 * a popup whose buttons lead to RetryMissing or LeaveToMain. OnDisable stops the tasks before it
 * clears the flags and unloads the bundles.
 */
#include "game/assets/Resource_Down.h"

#include <algorithm>

#include "engine/bundle/Bundle.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/common/GameManager.h"
#include "game/common/MainMenu.h"
#include "game/common/PopupManager.h"
#include "game/common/ServerRequest.h"
#include "game/common/ServerTool.h"
#include "game/common/StorySession.h"
#include "game/common/UiText.h"

namespace game {

using engine::Cat;
using engine::Log;

void Resource_Down::Awake() {
  if (ServerTool::assetUrl.empty()) ServerTool::assetUrl = ServerTool::settings().fallbackAssetBase;
  assetsFolder = ServerTool::isAdmin ? "assets_test" : "assets";
  const std::string& name = Session().launch().folder;
  // The folder name appears twice in the path: "prologue" gives
  // "assets/prologue/prologue-background" for the first slot.
  for (BundleType type : kBundleTypes)
    bundleURL[SlotOf(type)] =
        ServerTool::assetUrl + assetsFolder + "/" + name + "/" + name + bundleTypeStr[SlotOf(type)];
  if (LoadingUI) LoadingUI->SetActive(true);
  if (Loading_progress) {
    Loading_progress->minValue = 0;
    Loading_progress->maxValue = 100;
  }
}

void Resource_Down::Start() {
  Log::Info("Resource DownStart");
  for (BundleType type : kBundleTypes)
    if (!resourceBundle[SlotOf(type)]) StartDownload(type);
  // A resumed game keeps the loading view until its stage is rebuilt.
  if (Session().launch().opening != StoryOpening::Saved) HideLoading();
}

void Resource_Down::StartDownload(BundleType type) {
  int slot = SlotOf(type);
  // Set before the task starts: the other way round, a download that ended at once would clear the
  // flag first and leave it stuck on true.
  inFlight_[slot] = true;
  StartTask(DownloadBundle(bundleURL[slot], type));
}

engine::Task<> Resource_Down::DownloadBundle(std::string url, BundleType type) {
  int slot = SlotOf(type);
  BundleReply got = co_await FetchBundle(app(), url);
  // Cleared before the failure check, so that RetryMissing can pick this slot up again.
  inFlight_[slot] = false;
  Log::Info(LogSafeUrl(url));
  if (got.reply.Failed() || !got.bundle) {
    Log::Warning(got.reply.error);
    ShowError();
    co_return;
  }
  resourceBundle[slot] = got.bundle;
  Log::Info(Cat(Session().launch().folder, bundleTypeStr[slot], " download"));
  values[Session().launch().folder + bundleTypeStr[slot]] = std::move(got.bundle);
  // Four arrivals of 25 fill the 0 to 100 range set in Awake; a failure adds nothing, and its
  // retry adds the 25 later.
  if (Loading_progress) Loading_progress->SetValue(Loading_progress->value() + 25);
  if (Complete()) HideLoading();
}

bool Resource_Down::Complete() const {
  return std::all_of(resourceBundle.begin(), resourceBundle.end(),
                     [](const auto& bundle) { return bundle != nullptr; });
}

engine::Task<> Resource_Down::Loaded() {
  // The wait also ends when the screen is gone or inactive, so a caller that needs the bundles
  // must still check for them.
  engine::Ref<Resource_Down> self = this;
  // Named before it is awaited: GCC 12 destroys the captures of an awaited temporary twice.
  engine::Until done([self] { return !self || !self->IsActiveAndEnabled() || self->Complete(); });
  co_await done;
}

void Resource_Down::HideLoading() {
  if (LoadingUI) LoadingUI->SetActive(false);
}

std::string Resource_Down::KeyOf(BundleType type) const {
  return Session().launch().folder + bundleTypeStr[SlotOf(type)];
}

std::shared_ptr<engine::Bundle> Resource_Down::LookUp(BundleType type) {
  auto it = values.find(KeyOf(type));
  // A missing key empties the slot too, so Complete turns false after such a lookup.
  resourceBundle[SlotOf(type)] = it == values.end() ? nullptr : it->second;
  return resourceBundle[SlotOf(type)];
}

int Resource_Down::Downloading() const {
  return static_cast<int>(std::count(inFlight_.begin(), inFlight_.end(), true));
}

void Resource_Down::ShowError() {
  PopupManager* popups = PopupManager::ins.get();
  if (!popups) {
    Log::Warning("no popup layer for the download error");
    return;
  }
  popups->ShowKeepPopUP(Tr("common.error"), Tr("story.bundles.poorNetwork"), Tr("common.retry"),
                        Tr("story.bundles.leave"));
  // The extra buttons act for this screen only while this popup is up.
  offer_ = std::make_unique<Offer>();
  if (auto* retry =
          popups->keep_L_Btn ? popups->keep_L_Btn->GetComponent<engine::Button>() : nullptr)
    retry->onClick.AddListener(offer_.get(), [this] {
      if (PopupManager::ins) PopupManager::ins->HidePopUP(PopupManager::ins->keepPopup.get());
      // Dropped before the retry: a new failure makes its own offer, which a later reset could
      // destroy.
      offer_.reset();
      RetryMissing();
    });
  if (auto* leave =
          popups->keep_R_Btn ? popups->keep_R_Btn->GetComponent<engine::Button>() : nullptr)
    leave->onClick.AddListener(offer_.get(), [this] {
      if (PopupManager::ins) PopupManager::ins->HidePopUP(PopupManager::ins->keepPopup.get());
      offer_.reset();
      LeaveToMain();
    });
}

void Resource_Down::Update() {
  if (!offer_) return;
  PopupManager* popups = PopupManager::ins.get();
  // However the popup was closed, the offer ends here, so its listeners do not act when the shared
  // popup is next shown for something else.
  if (!popups || !popups->keepPopup || !popups->keepPopup->activeSelf()) offer_.reset();
}

int Resource_Down::RetryMissing() {
  if (!IsActiveAndEnabled()) return 0;
  int started = 0;
  for (BundleType type : kBundleTypes) {
    int slot = SlotOf(type);
    // With two slots filled, one still loading and one failed, just the failed one is started and
    // the result is 1.
    if (resourceBundle[slot] || inFlight_[slot]) continue;
    Log::Info(Cat("retry ", Session().launch().folder, bundleTypeStr[slot]));
    StartDownload(type);
    ++started;
  }
  return started;
}

void Resource_Down::LeaveToMain() {
  if (GameManager::ins && GameManager::ins->mainMenu)
    GameManager::ins->mainMenu->MoveScene("Main");
  else
    app().scenes().Load("Main");
}

void Resource_Down::Unload() {
  Log::Info("번들 언로드");
  for (int slot = 0; slot < kBundleTypeCount; ++slot) {
    if (!resourceBundle[slot]) continue;
    resourceBundle[slot]->Unload();  // what the stage already took stays alive
    Log::Info(Cat(bundleTypeStr[slot], " Unload"));
  }
  // A bundle held in both places gets Unload a second time here, so Unload has to accept a
  // repeated call. The map can also hold one whose slot LookUp has emptied.
  for (auto& [key, bundle] : values)
    if (bundle) bundle->Unload();
  resourceBundle = {};
  values.clear();
}

void Resource_Down::OnDisable() {
  // A download that lands after this must not store into an unloaded screen.
  StopAllTasks();
  // Stopped tasks never reach the line that clears their flag; left true, it would make
  // RetryMissing skip the slot.
  inFlight_ = {};
  offer_.reset();
  Unload();
}

}  // namespace game
