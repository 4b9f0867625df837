/*
 * Picks the motion bundle by the model's type, reads clips from it by name and plays them on the
 * live model. Awake loads the idle clip and Start plays it, so the live model is first needed in
 * Start. Later requests go through ChangeMotion, which replaces the current clip and then calls
 * PlayMotion.
 */
#include "game/puppet/MasterMotionPlayer.h"

#include "engine/bundle/Bundle.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/puppet/view/LivePuppet.h"
#include "game/assets/Puppet_Down.h"
#include "game/puppet/MasterSetting.h"
#include "game/puppet/PuppetModels.h"

namespace game {

using engine::Cat;
using engine::Log;
using engine::puppet::Loop;
using engine::puppet::Priority;

engine::Bundle* MasterMotionPlayer::MotionBundle() const {
  if (!master || !Puppet_Down::ins) return nullptr;
  int index = IndexOf(master->modelType);
  if (index < 0 || index >= static_cast<int>(Puppet_Down::ins->motionBundles.size()))
    return nullptr;
  // This can be null too, for an empty entry; callers treat every null result alike, as having no
  // clip to read.
  return Puppet_Down::ins->motionBundles[index].get();
}

void MasterMotionPlayer::Awake() {
  master = object().GetComponent<MasterSetting>();
  if (engine::Bundle* bundle = MotionBundle()) Animation = ReadMotionClip(*bundle, "1");
}

void MasterMotionPlayer::Start() {
  _motionController = object().GetComponent<engine::LivePuppet>();
  if (_motionController && _motionController->HasModel() && Animation)
    _motionController->motions().Play(Animation, 0, Priority::Idle, Loop::Yes, 1);
}

void MasterMotionPlayer::ChangeMotion(const std::string& motionName,
                                      const std::string& motionFile) {
  Log::Info(Cat(motionName, "/", motionFile));
  if (!master) master = object().GetComponent<MasterSetting>();
  engine::Bundle* bundle = MotionBundle();
  std::shared_ptr<const engine::puppet::MotionClip> clip;
  if (bundle) {
    clip = ReadMotionClip(*bundle, motionFile);
    if (!clip) clip = ReadMotionClip(*bundle, "1");
  }
  // Without a bundle this stores null, and PlayMotion then returns without giving the controller a
  // new clip. Between Awake and Start there is no controller yet, so the clip waits here and Start
  // plays it.
  Animation = std::move(clip);
  PlayMotion();
}

void MasterMotionPlayer::PlayMotion() {
  if (!_motionController || !_motionController->HasModel() || !Animation) return;
  _motionController->motions().Play(Animation, 0, Priority::Normal, Loop::Yes, 1);
}

}  // namespace game
