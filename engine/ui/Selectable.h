#pragma once
// Widgets the pointer can press. The event system finds the nearest Selectable above the
// graphic that was hit and hands it the press, drag and click.
#include "engine/core/Behaviour.h"
#include "engine/core/Input.h"

namespace engine {

class Selectable : public Behaviour {
 public:
  bool interactable = true;
  bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }

  virtual void OnPointerDown(PointerPosition) {}
  virtual void OnDrag(PointerPosition) {}
  virtual void OnPointerClick() {}
  // Whether a drag that starts here should scroll an enclosing list instead.
  virtual bool PassesDragToScroll() const { return true; }
};

}  // namespace engine
