#pragma once
// The story screen's AUTO and SKIP toggles in the same framed look as its other buttons: off,
// the quiet cream face with a rose edge and a rose word; on, the rose face with the gold edge
// and a white word. The controllers switch the face's picture; this follows it with the word.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/media/Geometry.h"

namespace engine {
class Image;
class Object;
class Text;
class Toggle;
struct Sprite;
}  // namespace engine

namespace game {

class StoryToggleLook : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> face;
  engine::Ref<engine::Text> label;
  std::shared_ptr<engine::Sprite> onSprite;
  bool framed = false;  // the interface pictures are there (else plain colours, white words)
  // The transcript's word for a change of state ("auto": `auto on` / `auto off`); none when
  // the controller writes its own.
  std::string word;

 protected:
  void LateUpdate() override;

 private:
  int shown_ = -1;  // the state last drawn (-1: none yet)
};

struct ToggleFaces {
  std::shared_ptr<engine::Sprite> on, off;
};

// A toggle with the word `label` at a point of the right edge, drawn off; `faces` gets the two
// pictures its controller switches between, named `faceName` + "_on" and "_off".
engine::Toggle& StoryToggle(engine::Object* parent, std::string name, std::string label,
                            engine::Vec2 position, const std::string& faceName, ToggleFaces& faces);

}  // namespace game
