#pragma once
// A one-line text box. A click focuses it; typed text goes to the focused field; Enter or
// a click elsewhere ends the edit.
#include <string>

#include "engine/core/Event.h"
#include "engine/ui/Color.h"
#include "engine/ui/Selectable.h"

namespace engine {

class InputField : public Cloneable<InputField, Selectable> {
 public:
  std::string placeholder;
  int characterLimit = 0;  // in characters; 0: none
  int fontSize = 28;
  Color textColor = Color::Black();
  Color placeholderColor = Color::Rgb(150, 150, 150);
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  void SetText(std::string text);  // from code: fires onValueChanged when it changes
  bool focused() const { return focused_; }
  void Focus() { focused_ = IsInteractable(); }
  void EndEdit();
  // Typed text and editing keys for this frame.
  void Type(const std::string& typed);
  void Backspace();

  void OnPointerClick() override { Focus(); }

 protected:
  void OnDisable() override { focused_ = false; }

 private:
  std::string text_;
  bool focused_ = false;
};

}  // namespace engine
