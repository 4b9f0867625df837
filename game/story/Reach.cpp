/*
 * Lets a key press act as a click by casting a ray at the widget's centre and passing the press on
 * only if that ray lands on the widget.
 */
#include "game/story/Reach.h"

#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace game {

bool Reachable(engine::App& app, const engine::Object& object) {
  if (!object.ActiveInHierarchy()) return false;
  engine::Rect r = engine::WorldRectOf(object);
  // The topmost hit may be a child of the object, so its parents are searched too.
  for (engine::Object* hit =
           engine::EventSystem::Raycast(app, r.x + r.width / 2, r.y + r.height / 2);
       hit; hit = hit->parent())
    if (hit == &object) return true;
  return false;
}

bool PressIfReachable(engine::App& app, engine::Selectable* widget) {
  if (!widget || !widget->IsInteractable() || !Reachable(app, widget->object())) return false;
  widget->OnPointerClick();
  return true;
}

}  // namespace game
