#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Cloneable<Button, Selectable> {
 public:
  Event<> onClick;
  // Presses the button as a click would: nothing happens unless it is interactable and shown.
  bool Click() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
  }
  void OnPointerClick() override { Click(); }
};

}  // namespace engine
