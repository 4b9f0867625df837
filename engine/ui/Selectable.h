#pragma once
// Widgets the pointer can press. The event system finds the nearest Selectable above the
// graphic that was hit and hands it the press, drag and click.
//
// A Selectable shows its state on its target graphic: the graphic's colour is multiplied by
// the state's tint (hover, pressed, disabled), and while `selected` the selected sprite (if
// any) is drawn instead of the graphic's own. The label dims while the widget is disabled.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Input.h"
#include "engine/core/Ref.h"
#include "engine/ui/Color.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Graphic;
struct Sprite;

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

struct StateTints {
  Color normal = Color::White();
  Color highlighted = Color::White();
  Color pressed = Color::White();
  Color selected = Color::White();
  Color disabled = Color::White();
  const Color& Of(SelectionState state) const;
};

class Selectable : public Behaviour {
 public:
  bool interactable = true;
  bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }

  // The look of the states; no target graphic: the widget looks the same in every state.
  Ref<Graphic> targetGraphic;
  Ref<Graphic> labelGraphic;
  StateTints tints;
  Color labelDisabledTint = Color::White();
  std::shared_ptr<Sprite> selectedSprite;
  // The chosen one of a group (a tab, the current language): drawn in the selected look.
  bool selected = false;

  SelectionState CurrentState() const;
  // Set by the event system: the pointer rests over it, or presses it.
  void SetPointerState(bool hovered, bool pressed) {
    hovered_ = hovered;
    pressed_ = pressed;
  }
  // Puts the current state's look on the target graphic and the label.
  void ApplyLook();

  virtual void OnPointerDown(PointerPosition) {}
  virtual void OnDrag(PointerPosition) {}
  virtual void OnPointerClick() {}
  // Whether a drag that starts here should scroll an enclosing list instead.
  virtual bool PassesDragToScroll() const { return true; }

 private:
  bool hovered_ = false;
  bool pressed_ = false;
};

}  // namespace engine
