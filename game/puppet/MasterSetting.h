#pragma once
// Identifies a placed character model and links its costume and motion controllers, which
// sit on the same object.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/puppet/PuppetType.h"

namespace game {

class MasterInitCostume;
class MasterLastUpdate;
class MasterMotionPlayer;

class MasterSetting : public engine::Cloneable<MasterSetting> {
 public:
  MasterSetting() = default;
  explicit MasterSetting(PuppetType type) : modelType(type) {}

  PuppetType modelType = PuppetType::A;  // set on the model when it is made
  engine::Ref<MasterInitCostume> initCostume;
  engine::Ref<MasterMotionPlayer> motinPlayer;
  engine::Ref<MasterLastUpdate> lastUpdate;

  // The model's letter, "A" to "E".
  std::string Letter() const { return LetterOf(modelType); }

  // Links the three companions on this object (done when it wakes and when it starts).
  void FindCompanions();

 protected:
  void Awake() override { FindCompanions(); }
  void Start() override { FindCompanions(); }
};

}  // namespace game
