/*
 * Loops clips on the model found on the same object: Start plays a clip already set at idle
 * priority, while ChangeMotion stores a newly loaded one and plays it through PlayMotion at normal
 * priority.
 */
#include "game/puppet/W_MotionPlayer.h"

#include "engine/bundle/Bundle.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/puppet/view/LivePuppet.h"
#include "game/puppet/BuiltInResources.h"
#include "game/puppet/PuppetModels.h"

namespace game {

using engine::Cat;
using engine::Log;
using engine::puppet::Loop;
using engine::puppet::Priority;

void W_MotionPlayer::Start() {
  _motionController = object().GetComponent<engine::LivePuppet>();
  if (_motionController && _motionController->HasModel() && Animation)
    _motionController->motions().Play(Animation, 0, Priority::Idle, Loop::Yes, 1);
}

std::shared_ptr<const engine::puppet::MotionClip> W_MotionPlayer::LoadClip(
    const std::string& path) {
  std::shared_ptr<engine::Bundle> bundle = resources;
  if (!bundle) bundle = BuiltInPuppetBundle(app());
  return bundle ? ReadMotionClip(*bundle, path) : nullptr;
}

void W_MotionPlayer::ChangeMotion(const std::string& motionName, const std::string& motionFile) {
  Log::Info(Cat(motionName, "/", motionFile));
  auto clip = LoadClip(motionName + "/" + motionFile);
  if (!clip) clip = LoadClip("W/1");
  // Stored even when PlayMotion cannot play yet, so a clip chosen before Start is picked up there.
  // If "W/1" is missing too, this becomes null and PlayMotion returns without starting anything.
  Animation = std::move(clip);
  PlayMotion();
}

void W_MotionPlayer::PlayMotion() {
  if (!_motionController || !_motionController->HasModel() || !Animation) return;
  _motionController->motions().Play(Animation, 0, Priority::Normal, Loop::Yes, 1);
}

}  // namespace game
