/*
 * Reduces a widget's flags to one state and shows it through tints multiplied into the graphics'
 * colours, which themselves stay unchanged.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/Graphic.h"

namespace engine {

const Color& StateTints::Of(SelectionState state) const {
  switch (state) {
    case SelectionState::Highlighted:
      return highlighted;
    case SelectionState::Pressed:
      return pressed;
    case SelectionState::Selected:
      return selected;
    case SelectionState::Disabled:
      return disabled;
    case SelectionState::Normal:
      break;
  }
  return normal;
}

SelectionState Selectable::CurrentState() const {
  // The first match wins, so a selected widget under the pointer takes the highlighted tint.
  if (!interactable) return SelectionState::Disabled;
  if (pressed_) return SelectionState::Pressed;
  if (hovered_) return SelectionState::Highlighted;
  if (selected) return SelectionState::Selected;
  return SelectionState::Normal;
}

void Selectable::ApplyLook() {
  SelectionState state = CurrentState();
  if (Graphic* target = targetGraphic.get()) {
    target->stateTint = tints.Of(state);
    // Follows the selected flag, not the state, so a selected widget keeps its sprite while
    // hovered or pressed; otherwise the override is cleared.
    if (auto* image = dynamic_cast<Image*>(target))
      image->overrideSprite =
          selected && state != SelectionState::Disabled ? selectedSprite : nullptr;
  }
  if (Graphic* label = labelGraphic.get())
    label->stateTint = state == SelectionState::Disabled ? labelDisabledTint : Color::White();
}

}  // namespace engine
