/*
 * Starts one placing task per model bundle alongside a task that waits for them all. They meet
 * through two shared tables: a model is finished once its character entry is set or it is marked
 * unplaceable. Subclasses replace SetPuppet and Work, and must keep to that protocol or the wait
 * does not end.
 */
#include "game/story/SeletBase.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/assets/Puppet_Down.h"
#include "game/puppet/MasterSetting.h"
#include "game/story/PuppetPlacing.h"

namespace game {

using engine::Log;

void SeletBase::Start() {
  StartTask(CompleteLoad());
  Puppet_Down* down = Puppet_Down::ins.get();
  if (!down) {
    Log::Warning("no puppet bundles: the puppets cannot be placed");
    // Marking every model lets CompleteLoad finish instead of waiting for puppets that cannot
    // come.
    unplaceable_.fill(true);
    return;
  }
  for (int m = 0; m < static_cast<int>(down->modelBundles.size()); ++m)
    StartTask(SetPuppet(m, down->modelBundles[m]));
}

engine::Task<> SeletBase::CompleteLoad() {
  isLoding = true;
  if (loding) loding->SetActive(true);
  bool logged = false;
  for (;;) {
    Puppet_Down* down = Puppet_Down::ins.get();
    bool all = true;
    for (size_t m = 0; m < unplaceable_.size(); ++m)
      all = all && (unplaceable_[m] || (down && down->character[m]));
    if (all) break;
    // Said once, not at every step of the wait.
    if (!logged) Log::Info("로딩중");
    logged = true;
    co_await engine::FixedStep();
  }
  isLoding = false;
  Log::Info("로딩 끝");
  if (loding) loding->SetActive(false);
  // Work runs before placed_ is set, so whoever awaits Placed resumes after its changes.
  Work();
  placed_ = true;
}

engine::Task<> SeletBase::Placed() {
  // The wait also ends when this object is destroyed or disabled, so returning does not prove that
  // the puppets are placed.
  engine::Ref<SeletBase> self = this;
  // Named before it is awaited: GCC 12 destroys the captures of an awaited temporary twice.
  engine::Until done([self] { return !self || !self->IsActiveAndEnabled() || self->placed_; });
  co_await done;
}

engine::Task<> SeletBase::SetPuppet(int modelType, std::shared_ptr<engine::Bundle> bundle) {
  Puppet_Down* down = Puppet_Down::ins.get();
  engine::Object* copy =
      down && parent ? PlacePuppetCopy(*parent, *down, modelType, bundle, pos, size) : nullptr;
  if (copy) {
    down->character[modelType] = copy->GetComponent<MasterSetting>();
    copy->SetActive(true);
  } else {
    MarkUnplaceable(modelType);
  }
  co_await engine::NextFrame();
}

void SeletBase::MarkUnplaceable(int modelType) {
  if (modelType >= 0 && modelType < static_cast<int>(unplaceable_.size()))
    unplaceable_[modelType] = true;
}

}  // namespace game
