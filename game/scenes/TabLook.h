#pragma once
// The look of a chosen-one-of-several button whose controller marks the chosen one by tinting
// its picture white and the others grey (characters, shop tabs).
//   Faced: the chosen one is drawn with its gold edge and a white name, the others darker with
//          a blush name.
//   Underlined (on a light or a dark ground): a row of names with no face, the chosen one's
//          name strong with a gold underline, the others quieter.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Color.h"

namespace engine {
class Button;
class Image;
class Object;
class Text;
}  // namespace engine

namespace game::kit {

enum class TabStyle { Faced, UnderlinedOnLight, UnderlinedOnDark };

class TabLook : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> face;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Text> label;
  engine::Ref<engine::Object> underline;  // the underlined styles only
  engine::Color chosenInk = engine::Color::White();
  engine::Color otherInk;

  bool Chosen() const;

 protected:
  void LateUpdate() override;
};

// Gives a push button that look.
void LookAsTab(engine::Button& button, TabStyle style = TabStyle::Faced);
// The faint gold hairline under a row of underlined tabs, across `width` at the row's foot.
void TabRule(engine::Object* row, float width);

}  // namespace game::kit
