#pragma once
// Plays the motions of the extra character "W", whose clips ship with the app (the built-in
// resources, clips "W/1", "W/2", ...). The first clip is the one set on the object; a clip
// that is missing plays "W/1" instead.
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

class W_MotionPlayer : public engine::Cloneable<W_MotionPlayer> {
 public:
  W_MotionPlayer() = default;

  // Where the clips come from; null: the app's built-in resources (BuiltInResources).
  std::shared_ptr<engine::Bundle> resources;
  // The model whose motion controller plays the clips.
  engine::Ref<engine::LivePuppet> _motionController;
  // Set on the object: the clip played first.
  std::shared_ptr<const engine::puppet::MotionClip> Animation;

  // motionName "W", motionFile the clip name: the built-in clip motionName + "/" + motionFile.
  void ChangeMotion(const std::string& motionName, const std::string& motionFile);
  void PlayMotion();
  // The built-in clip at a path such as "W/2"; null when there is none.
  std::shared_ptr<const engine::puppet::MotionClip> LoadClip(const std::string& path);

 protected:
  void Start() override;
};

}  // namespace game
