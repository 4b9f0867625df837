#pragma once
// The wardrobe applier. Only in the wardrobe scene "MyVell": every frame after the animation
// it shows the worn or tried-on outfit, hair item and face accessory that the wardrobe screen
// keeps in the preference store ("clothes_"/"clothesTest_", "hair_"/"hairTest_",
// "face_"/"faceTest_" + the character number), and turns off the ids the screen hands it in
// init_* and before_*. A tried-on item wins over the worn one of its kind. Keys are re-read and
// parameters looked up by id every frame, so a key written now shows on the next frame.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class LivePuppet;
}

namespace game {

class MasterSetting;

class MasterInitCostume : public engine::Cloneable<MasterInitCostume> {
 public:
  MasterInitCostume() = default;

  engine::Ref<MasterSetting> master;
  engine::Ref<engine::LivePuppet> _model;
  std::string ch;     // the character number as text
  std::string alpha;  // the model's letter
  bool init = false;  // true only in the wardrobe scene
  // The ids applied in the current frame.
  std::string param, hairparam, faceparam;
  // Worn ids when the character was selected, and just before the last wear or try-on; each
  // non-empty one is turned off every frame before the current choice is turned on.
  std::string init_clo, init_hair, init_face;
  std::string before_clo, before_hair, before_face;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  void Set(const std::string& id, float value);
  void Outfit();
  // Hair and face: the same rule with their own keys and fields.
  void Accessory(const std::string& key, const std::string& testKey, const std::string& initId,
                 const std::string& beforeId, std::string& applied);
};

}  // namespace game
