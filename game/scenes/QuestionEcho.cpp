#include "game/scenes/QuestionEcho.h"

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "game/story/GetScript.h"

namespace game {

void QuestionEcho::OnEnable() {
  if (who && sourceWho) who->text = sourceWho->text;
  // The text box is emptied by the touch that reached the question; the line it showed is
  // still the player's last line.
  if (text && sourceText)
    text->text = !sourceText->text.empty() ? sourceText->text
                 : GetScript::ins          ? GetScript::ins->orignText()
                                           : std::string();
  if (engine::Object* c = card.get()) c->SetActive(true);
}

void QuestionEcho::OnDisable() {
  if (engine::Object* c = card.get()) c->SetActive(false);
}

}  // namespace game
