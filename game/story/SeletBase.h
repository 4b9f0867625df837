#pragma once
// Places the five character puppets from the model bundles downloaded at start-up, waits until
// every one is in place and then runs the screen's own work. The selection panel, the story
// screen and the wardrobe are built on it.
#include <array>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/media/Geometry.h"

namespace engine {
class Bundle;
class Object;
}  // namespace engine

namespace game {

class SeletBase : public engine::Behaviour {
 public:
  engine::Ref<engine::Object> loding;  // shown until every puppet is placed
  engine::Ref<engine::Object> parent;  // receives the placed puppets
  engine::Vec2 pos{0, 0};              // local position of each placed puppet
  engine::Vec2 size{1, 1};             // local scale of each placed puppet
  bool isLoding = false;

  // Ends once every puppet is placed and the screen's own work is done; at once when the
  // placer is gone with its screen.
  engine::Task<> Placed();

 protected:
  // The first-frame step: starts the wait, then places every model.
  void Start() override;
  // The screen's own work once all puppets are placed.
  virtual void Work() = 0;
  // Places the puppet of one model from its bundle.
  virtual engine::Task<> SetPuppet(int modelType, std::shared_ptr<engine::Bundle> bundle);
  engine::Task<> CompleteLoad();
  // A model that cannot be placed (no bundle, no model in it) does not keep the screen
  // waiting for ever: the screen goes on without that puppet.
  void MarkUnplaceable(int modelType);

 private:
  std::array<bool, 5> unplaceable_ = {};
  bool placed_ = false;
};

}  // namespace game
