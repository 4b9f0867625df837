/*
 * Fetches a model and a motion bundle for each of five characters and reports progress through
 * `watch`. Download starts the work and waits until no request is in flight; StartDownload arms
 * the time limit, builds the URLs, takes over what `live` already holds and requests the rest. One
 * index ties the name, URL and bundle arrays together, while `live` holds the same bundles by
 * name. A failed request leaves its slot empty, so CompleteCheck tells success from merely having
 * finished.
 */
#include "game/assets/Puppet_Down.h"

#include "engine/bundle/Bundle.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "game/common/PopupManager.h"
#include "game/common/ServerRequest.h"
#include "game/common/ServerTool.h"
#include "game/common/UiText.h"

namespace game {

using engine::Cat;
using engine::Log;

void Puppet_Down::Awake() {
  if (!ins) ins = this;
}

void Puppet_Down::PostErrorLog(std::string errorLog) {
  game::PostErrorLog(*this, std::move(errorLog));
}

void Puppet_Down::Loading(const std::string& text) {
  if (watch.loading) watch.loading(text);
}

void Puppet_Down::Tracer(const std::string& text) {
  processState += text + " --> ";
}

engine::Task<bool> Puppet_Down::Download() {
  StartDownload();
  // The object may go away during the wait. The Ref then turns empty, which ends the wait and
  // makes the result false without touching members.
  engine::Ref<Puppet_Down> self = this;
  // Named before it is awaited: GCC 12 destroys the captures of an awaited temporary twice.
  engine::Until settled([self] { return !self || self->inFlight_ == 0; });
  co_await settled;
  co_return self && self->CompleteCheck();
}

void Puppet_Down::StartDownload() {
  inFlight_ = 0;  // a download cut by a reload never ends
  StartTask(PuppetBundleDownCheck(kTimeLimitSeconds));
  SettingURL();
  CheckLiveDic();
  StartBundleDownload();
}

void Puppet_Down::SettingURL() {
  Loading(Tr("boot.puppets.settingUrls"));
  if (ServerTool::assetUrl.empty()) ServerTool::assetUrl = ServerTool::settings().fallbackAssetBase;
  assetsFolder = ServerTool::isAdmin ? "assets_test" : "assets";
  Log::Info(Cat("다운로드 폴더 : ", assetsFolder));
  for (size_t i = 0; i < modelStr.size(); ++i) {
    // No separator is added after assetUrl, so it must end in a slash, as the fallback from
    // SettingsForServer does. Slot 0 gives "assets/puppet_new/a" and "assets/puppet_new/a_motion".
    modelURL[i] = ServerTool::assetUrl + assetsFolder + "/puppet_new/" + modelStr[i];
    motionURL[i] = ServerTool::assetUrl + assetsFolder + "/puppet_new/" + motionStr[i];
  }
  Loading(Tr("boot.puppets.urlsSet"));
}

void Puppet_Down::CheckLiveDic() {
  Loading(Tr("boot.puppets.checkingData"));
  auto cached = [this](const std::string& name) {
    auto it = live.find(name);
    return it == live.end() ? nullptr : it->second;
  };
  for (size_t i = 0; i < modelStr.size(); ++i) {
    // An unknown name writes null, so the slots mirror `live` and StartBundleDownload requests
    // just the missing ones.
    modelBundles[i] = cached(modelStr[i]);
    motionBundles[i] = cached(motionStr[i]);
  }
  Loading(Tr("boot.puppets.dataChecked"));
}

void Puppet_Down::StartBundleDownload() {
  Loading(Tr("boot.puppets.start"));
  for (size_t i = 0; i < modelStr.size(); ++i) {
    const int slot = static_cast<int>(i);
    // A bundle already held still counts as a step; otherwise the bar would stop short after a
    // partly cached start.
    if (!modelBundles[i])
      StartTask(DownloadBundle(modelURL[i], modelStr[i], slot, Kind::Model));
    else
      AddProgress();
    if (!motionBundles[i])
      StartTask(DownloadBundle(motionURL[i], motionStr[i], slot, Kind::Motion));
    else
      AddProgress();
  }
  Loading(Tr("boot.puppets.end"));
}

engine::Task<> Puppet_Down::ShowProgress(std::string name,
                                         std::shared_ptr<std::weak_ptr<engine::HttpCall>> call) {
  // A quick download says nothing; a slow one says how far it is, every few seconds.
  std::string shown;
  for (co_await engine::RealSeconds(2); true; co_await engine::RealSeconds(2)) {
    auto held = call->lock();
    // The weak pointer does not keep the request alive; once it is gone or done, this task has
    // nothing to report and ends.
    if (!held || held->Done()) co_return;
    std::string text = Tr("boot.puppets.bundleProgress", {name, ProgressText(*held)});
    if (text != shown) Loading(text);
    shown = std::move(text);
  }
}

engine::Task<> Puppet_Down::DownloadBundle(std::string url, std::string name, int slot, Kind kind) {
  auto call = std::make_shared<std::weak_ptr<engine::HttpCall>>();
  StartTask(ShowProgress(name, call));
  // Raised before the await and lowered right after it, ahead of the failure branch, so a failed
  // request cannot keep Download waiting.
  ++inFlight_;
  BundleReply reply = co_await FetchBundle(app(), url, call.get());
  --inFlight_;
  if (!reply.bundle) {
    Log::Warning(Cat(LogSafeUrl(url), " ", reply.reply.error));
    PopupManager::Keep(Tr("common.error"), Tr("boot.network.poor"));
    co_return;
  }
  Tracer(name + " Start");
  Loading(Tr("boot.puppets.bundleStart", {name}));
  // Every screen with characters puts all five on again: their pictures stay decoded.
  if (kind == Kind::Model) reply.bundle->SetKeep(engine::Bundle::Keep::WhileLoaded);
  (kind == Kind::Model ? modelBundles : motionBundles)[slot] = reply.bundle;
  live[name] = reply.bundle;
  AddProgress();
  Loading(Tr("boot.puppets.bundleDone", {name}));
  Tracer(name + " End");
}

void Puppet_Down::AddProgress() {
  if (watch.bundleIn) watch.bundleIn();
}

engine::Task<> Puppet_Down::PuppetBundleDownCheck(double limitSeconds) {
  Log::Info("TempCheck 시작");
  Log::Info(Cat("제한 시간 : ", limitSeconds));
  // Sums step lengths up to the limit. The 1e-9 slack absorbs rounding: a sum of 14.9999999999
  // counts as 15 and costs no extra step.
  double elapsed = 0;
  while (elapsed < limitSeconds - 1e-9) elapsed += co_await engine::FixedStep();
  if (CompleteCheck()) co_return;
  Log::Warning("제한 시간내에 작업이 안끝남");
  PostErrorLog(processState + " | " + ServerTool::version);
}

bool Puppet_Down::CompleteCheck() const {
  for (size_t i = 0; i < modelBundles.size(); ++i)
    if (!modelBundles[i] || !motionBundles[i]) return false;
  return true;
}

void Puppet_Down::UnloadBundle() {
  for (size_t i = 0; i < modelBundles.size(); ++i) {
    if (modelBundles[i]) {
      modelBundles[i]->Unload();
      Log::Info(modelStr[i] + " Unload");
      modelBundles[i].reset();
    }
    if (motionBundles[i]) {
      motionBundles[i]->Unload();
      Log::Info(motionStr[i] + " Unload");
      motionBundles[i].reset();
    }
  }
  // Without this, CheckLiveDic would put unloaded bundles back into the slots and nothing would be
  // fetched again.
  live.clear();
}

}  // namespace game
