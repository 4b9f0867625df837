#pragma once
// Keeps a widget's words in the language in force: it remembers the key it showed and shows
// that key's words again when the language changes. A widget that something else has written
// into since (a name, a server text) is left as it is and forgets its key.
#include <string>

#include "engine/core/Behaviour.h"
#include "game/common/UiText.h"

namespace game {

class LocalText : public engine::Cloneable<LocalText> {
 public:
  enum class Target { Text, Placeholder };

  // Shows the words on the object's Text (or an InputField's placeholder) and remembers them.
  void Show(UiText words, Target target);
  // Shows the remembered key's words again, in the language in force now.
  void Redraw();
  const UiText& words() const { return words_; }
  // True while the widget still shows the words this put there.
  bool Shows() const;

 private:
  std::string* Shown() const;  // the widget's own text, or null when it has none

  UiText words_;
  Target target_ = Target::Text;
  std::string written_;  // what this showed last, to see whether someone wrote over it
};

}  // namespace game
