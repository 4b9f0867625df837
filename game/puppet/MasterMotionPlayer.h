#pragma once
// Plays a character model's motion clips from its motion bundle (Puppet_Down.motionBundles):
// the idle clip "1" from the first frame on (idle priority, looping), another clip on request
// (normal priority, looping); a clip the bundle lacks plays "1" instead.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/puppet/MotionClip.h"

namespace engine {
class Bundle;
class LivePuppet;
}  // namespace engine

namespace game {

class MasterSetting;

class MasterMotionPlayer : public engine::Cloneable<MasterMotionPlayer> {
 public:
  MasterMotionPlayer() = default;

  engine::Ref<MasterSetting> master;
  // The model whose motion controller plays the clips.
  engine::Ref<engine::LivePuppet> _motionController;
  std::shared_ptr<const engine::puppet::MotionClip> Animation;  // the clip in play

  // motionName: the model's name in upper case ("A"); motionFile: the clip name ("1" idle).
  void ChangeMotion(const std::string& motionName, const std::string& motionFile);
  // Replays the current clip.
  void PlayMotion();

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Bundle* MotionBundle() const;
};

}  // namespace game
