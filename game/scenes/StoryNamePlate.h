#pragma once
// The speaker's name on a plum plate that sits across the text box's top edge, inset from its
// left edge; the plate shows only while a name is there (narration has none).
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Object;
class Text;
}  // namespace engine

namespace game {

class StoryNamePlate : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> plate;
  engine::Ref<engine::Text> name;

 protected:
  void LateUpdate() override;
};

// The plate on `box` with its name label (returned; the story writes the speaker into it).
engine::Text& NamePlate(engine::Object* box, std::string name);

}  // namespace game
