#pragma once
// Builds puppet objects the way the screens place them: an object whose rectangle has the
// model's canvas size, the live model (engine::LivePuppet), the look-at target that follows the
// finger (PuppetLookTarget) and the control components.
//   character:     MasterSetting (its PuppetType), MasterInitCostume, MasterLastUpdate,
//                  MasterMotionPlayer
//   built-in "W":  W_MotionPlayer (first clip "W/1")
// The placers position it (RectTransform anchoredPosition, localScale) and may add
// RenderLastUpdate. Null when the model cannot be read; nothing is created then.
#include <memory>
#include <string>
#include <string_view>

#include "engine/puppet/ModelData.h"
#include "game/puppet/PuppetType.h"

namespace engine {
class App;
class Bundle;
class Object;
}  // namespace engine

namespace game {

engine::Object* CreateCharacterPuppet(engine::App& app, engine::Object* parent, std::string name,
                                      std::shared_ptr<const engine::puppet::ModelData> model,
                                      PuppetType type);
// The model asset `modelName` ("a" .. "e") of a character's model bundle.
engine::Object* CreateCharacterPuppet(engine::App& app, engine::Object* parent, std::string name,
                                      engine::Bundle& modelBundle, std::string_view modelName,
                                      PuppetType type);
// The extra puppet "W" (model "w") from the app's built-in resources.
engine::Object* CreateBuiltInPuppet(engine::App& app, engine::Object* parent,
                                    std::string name = "W");

}  // namespace game
