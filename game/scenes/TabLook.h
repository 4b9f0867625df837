#pragma once
// The look of a chosen-one-of-several button whose controller marks the chosen one by tinting
// its picture white and the others grey (characters, shop tabs): the chosen one is drawn with
// its gold edge and a white name, the others darker with a blush name, so both read well.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game::kit {

class TabLook : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> face;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Text> label;

 protected:
  void LateUpdate() override;
};

// Gives a push button that look.
void LookAsTab(engine::Button& button);

}  // namespace game::kit
