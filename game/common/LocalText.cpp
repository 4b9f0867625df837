/*
 * Writes a keyed text into a Text or a placeholder and keeps a copy of the result; a later redraw
 * compares the two to see whether the widget is still its own.
 */
#include "game/common/LocalText.h"

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"

namespace game {

std::string* LocalText::Shown() const {
  if (target_ == Target::Placeholder) {
    auto* field = object().GetComponent<engine::InputField>();
    return field ? &field->placeholder : nullptr;
  }
  auto* text = object().GetComponent<engine::Text>();
  return text ? &text->text : nullptr;
}

bool LocalText::Shows() const {
  const std::string* shown = Shown();
  return !words_.key.empty() && shown && *shown == written_;
}

void LocalText::Show(UiText words, Target target) {
  words_ = std::move(words);
  target_ = target;
  std::string* shown = Shown();
  if (!shown) return;
  written_ = Tr(words_);
  *shown = written_;
}

void LocalText::Redraw() {
  if (words_.key.empty()) return;
  std::string* shown = Shown();
  if (!shown) return;
  // Written over since: the words there are someone else's now.
  if (*shown != written_) {
    // With the key emptied, later redraws return at once and Shows answers false until the next
    // Show.
    words_ = {};
    return;
  }
  written_ = Tr(words_);
  *shown = written_;
}

}  // namespace game
