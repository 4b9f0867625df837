/*
 * Shows the wardrobe choices by writing parameters as 0 or 1. Start decides once whether this
 * puppet takes part; after that each LateUpdate treats outfit, hair and face in the same order:
 * clear the ids handed in, pick the tried-on id or else the worn one, and set it to 1. Clearing
 * has to come first, since the chosen id may be one of those just cleared.
 */
#include "game/puppet/MasterInitCostume.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/puppet/view/LivePuppet.h"
#include "game/puppet/MasterSetting.h"

namespace game {

using engine::Log;

void MasterInitCostume::Start() {
  Log::Info("Init Start");
  master = object().GetComponent<MasterSetting>();
  _model = object().GetComponent<engine::LivePuppet>();
  if (master && app().scenes().Current() == "MyVell") {
    Log::Info("MyVell");
    ch = CharacterNumberOf(master->modelType);
    alpha = LetterOf(master->modelType);
    init = true;
  }
  Log::Info("InitEnd");
}

void MasterInitCostume::Set(const std::string& id, float value) {
  // An id the model does not have (a stale key, another model's item) is skipped.
  if (!id.empty() && _model && _model->HasModel()) _model->model().SetParameter(id, value);
}

void MasterInitCostume::LateUpdate() {
  if (!init) return;
  Outfit();
  // With ch "2" this reads "hair_2" and "hairTest_2".
  Accessory("hair_" + ch, "hairTest_" + ch, init_hair, before_hair, hairparam);
  Accessory("face_" + ch, "faceTest_" + ch, init_face, before_face, faceparam);
}

void MasterInitCostume::Outfit() {
  const engine::Prefs& prefs = app().prefs();
  std::string worn = prefs.GetString("clothes_" + ch);
  std::string tried = prefs.GetString("clothesTest_" + ch);
  std::string first = alpha + "_1_p";
  if (worn.empty() && tried.empty()) {
    Set(first, 0);
    Set(init_clo, 0);
    Set(before_clo, 0);
    return;
  }
  Set(init_clo, 0);
  Set(before_clo, 0);
  param = !tried.empty() ? tried : worn;
  if (param.empty()) return;
  // Any other outfit is shown with the first one on as well: "B_3_p" sets both "B_1_p" and "B_3_p"
  // to 1.
  if (param != first) Set(first, 1);
  Set(param, 1);
}

void MasterInitCostume::Accessory(const std::string& key, const std::string& testKey,
                                  const std::string& initId, const std::string& beforeId,
                                  std::string& applied) {
  const engine::Prefs& prefs = app().prefs();
  std::string worn = prefs.GetString(key);
  std::string tried = prefs.GetString(testKey);
  Set(initId, 0);
  Set(beforeId, 0);
  // With nothing stored the clearing above is the whole effect, and applied keeps its last id.
  if (worn.empty() && tried.empty()) return;
  applied = !tried.empty() ? tried : worn;
  Set(applied, 1);
}

}  // namespace game
