#pragma once
// One placed copy of a character model from its bundle, for the puppet placers.
#include <memory>

#include "engine/media/Geometry.h"

namespace engine {
class Bundle;
class Object;
}  // namespace engine

namespace game {

class Puppet_Down;

// The model named modelStr[modelType] from the bundle, placed hidden under parent at the local
// position and scale and named after its puppet ("A".."E"). Null (logged) when the bundle is
// missing or holds no such model.
engine::Object* PlacePuppetCopy(engine::Object& parent, const Puppet_Down& down, int modelType,
                                const std::shared_ptr<engine::Bundle>& bundle, engine::Vec2 pos,
                                engine::Vec2 scale);

}  // namespace game
