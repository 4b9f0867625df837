#pragma once
// The story screen's puppet placer: a stage copy and a preview copy of every character puppet.
// The stage copies go to the script player's puppet list, hidden until a puppet line shows
// one; the preview copies wait for the next-episode preview. A resumed game's stage is rebuilt
// once all are placed (`Placed()`).
#include "engine/media/Geometry.h"
#include "game/story/SeletBase.h"

namespace game {

class SelectStory : public SeletBase {
 public:
  engine::Ref<engine::Object> prePos;  // container of the preview copies
  engine::Vec2 preVec{0, 0};
  engine::Vec2 preScal{1, 1};

 protected:
  void Work() override;
  engine::Task<> SetPuppet(int modelType, std::shared_ptr<engine::Bundle> bundle) override;
};

}  // namespace game
