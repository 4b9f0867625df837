#pragma once
// The story costume control, every frame after the animation, outside the wardrobe. Modes:
// change (a costume ordered by the story script is in force), viewer (the player's saved
// outfit of character `curCh` is shown: the story stage switches it on for every model it
// places) and origin, whose first frame turns off what the other two left on. Change wins
// over viewer while both are set.
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class LivePuppet;
}

namespace game {

class MasterSetting;

class MasterLastUpdate : public engine::Cloneable<MasterLastUpdate> {
 public:
  // A model parameter found by id: its index in the model.
  using Parameter = std::optional<int>;

  MasterLastUpdate() = default;

  engine::Ref<MasterSetting> master;
  engine::Ref<engine::LivePuppet> _model;
  std::string ParameterID;             // the outfit id ordered by the story
  Parameter costume;                   // the parameter found for it
  Parameter before_costume;            // the outfit turned on in the previous frame
  Parameter acc2, acce;                // hair and face of the saved outfit (viewer mode)
  Parameter before_hair, before_face;  // set once by the revert step
  bool change = false;
  bool viewer = false;
  std::string curCh;  // the character whose saved outfit the viewer shows
  // Recorded by the operations below; nothing reads them.
  std::string accId_h, accId_f;
  bool acc_h = false, acc_f = false, acc_off = false;

  // Story costume letter + "_" + n: outfit letter_n_p.
  void ChangeCostume(const std::string& str);
  // Back to the model's own outfit; str is not used.
  void OriginCostume(const std::string& str);
  // Viewer mode for character number str.
  void ViewrSetting(const std::string& str);
  void ChangeCostume_myvell(const std::string& str);
  void ChangeAccessroy_hair_myvell(const std::string& str);
  void ChangeAccessroy_face_myvell(const std::string& str);
  void ChangeOrigin_myvell(const std::string& hair, const std::string& face);
  void Acc_off(const std::string& hair, const std::string& face);
  // True when the model has a parameter with this exact id.
  bool FindId(const std::string& str) const;

 protected:
  void Awake() override { FindModel(); }
  void Start() override { FindModel(); }
  void LateUpdate() override;

 private:
  void FindModel();
  Parameter Find(const std::string& id) const;
  void Set(const Parameter& parameter, float value);
  void Set(const std::string& id, float value) { Set(Find(id), value); }
  std::string FirstOutfit() const;
  void ApplyChange();
  void ApplyViewer();
  void Revert();
};

}  // namespace game
