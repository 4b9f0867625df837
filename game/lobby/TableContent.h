#pragma once
// One row of the selection panel's episode list (a card row): the title, the state chip (open,
// or locked with the price of opening it), and the illustration mark of the episodes that
// carry one. Rows are copies of
// a template: each finds its own widgets by name (the label "Text", the chip, the mark
// "illust", its Button), since a copy's handles would still point into the template.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Object;
class Text;
}  // namespace engine

namespace game {

class TableContent : public engine::Cloneable<TableContent> {
 public:
  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Object> illustImage;
  engine::Ref<engine::Button> button;

  // Points the handles at this row's own widgets.
  void Bind();
  // isLock takes the record's "open" value: "0" is a locked episode.
  void Init(const std::string& text, const std::string& isLock, const std::string& num);
};

}  // namespace game
