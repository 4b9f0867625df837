#pragma once
// Keeps a question in view while its answers wait: the story hides its text box then, so a
// card in the same place shows the last line (the question) and its speaker for as long as
// the answers are shown.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
class Text;
}  // namespace engine

namespace game {

class QuestionEcho : public engine::Behaviour {
 public:
  engine::Ref<engine::Object> card;
  engine::Ref<engine::Text> who, text;              // the card's
  engine::Ref<engine::Text> sourceWho, sourceText;  // the story text box's

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
