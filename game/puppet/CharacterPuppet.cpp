/*
 * Assembles a puppet in layers: a common helper makes the object with its rectangle, live model
 * and look target, and each public function then adds the controls of its kind. The bundle
 * overload only reads the model and passes it on, so a failed read ends in the null check of the
 * model overload. The order of the components matters, because they look one another up on the
 * object they share.
 */
#include "game/puppet/CharacterPuppet.h"

#include "engine/bundle/Bundle.h"
#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/puppet/view/LivePuppet.h"
#include "engine/ui/RectTransform.h"
#include "game/puppet/BuiltInResources.h"
#include "game/puppet/MasterInitCostume.h"
#include "game/puppet/MasterLastUpdate.h"
#include "game/puppet/MasterMotionPlayer.h"
#include "game/puppet/MasterSetting.h"
#include "game/puppet/PuppetLookTarget.h"
#include "game/puppet/PuppetModels.h"
#include "game/puppet/W_MotionPlayer.h"

namespace game {

namespace {

engine::Object* PuppetObject(engine::App& app, engine::Object* parent, std::string name,
                             std::shared_ptr<const engine::puppet::ModelData> model) {
  engine::Object* object = app.CreateObject(std::move(name), parent);
  auto& rect = object->AddComponent<engine::RectTransform>();
  // The canvas size is read before the model pointer is moved into LivePuppet below; after the
  // move it would be null. Callers must pass a model that is not null.
  rect.sizeDelta = {model->width, model->height};
  object->AddComponent<engine::LivePuppet>(std::move(model));
  object->AddComponent<PuppetLookTarget>();
  return object;
}

}  // namespace

engine::Object* CreateCharacterPuppet(engine::App& app, engine::Object* parent, std::string name,
                                      std::shared_ptr<const engine::puppet::ModelData> model,
                                      PuppetType type) {
  // Checked before any object is made, so a failed read leaves no empty object under the parent.
  if (!model) return nullptr;
  engine::Object* object = PuppetObject(app, parent, std::move(name), std::move(model));
  // MasterSetting first: the others find it when they wake.
  auto& master = object->AddComponent<MasterSetting>(type);
  object->AddComponent<MasterInitCostume>();
  object->AddComponent<MasterLastUpdate>();
  object->AddComponent<MasterMotionPlayer>();
  // MasterSetting was added before its three companions existed, so a lookup made at that moment
  // would leave its links empty. This one runs with all three in place.
  master.FindCompanions();  // the placers read them before the first frame
  return object;
}

engine::Object* CreateCharacterPuppet(engine::App& app, engine::Object* parent, std::string name,
                                      engine::Bundle& modelBundle, std::string_view modelName,
                                      PuppetType type) {
  return CreateCharacterPuppet(app, parent, std::move(name),
                               ReadPuppetModel(modelBundle, modelName), type);
}

engine::Object* CreateBuiltInPuppet(engine::App& app, engine::Object* parent, std::string name) {
  // This local pointer keeps the bundle alive while the model and the first clip are read.
  std::shared_ptr<engine::Bundle> resources = BuiltInPuppetBundle(app);
  if (!resources) return nullptr;
  auto model = ReadPuppetModel(*resources, "w");
  if (!model) return nullptr;
  engine::Object* object = PuppetObject(app, parent, std::move(name), std::move(model));
  auto& player = object->AddComponent<W_MotionPlayer>();
  player.resources = resources;
  player.Animation = player.LoadClip("W/1");
  return object;
}

}  // namespace game
