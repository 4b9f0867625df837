/*
 * Routes each frame's pointer and keyboard input to widgets from an input hook, while a pre-render
 * hook lays out groups and then puts each widget's state on its graphics. A press picks a widget
 * and a list by raycast, held frames scroll the list or drag the widget, and the release may
 * click. The picks are kept between frames, and the release clears them, so press, drag and
 * release are handled in that order. Text comes last, so a field focused by this frame's click
 * takes this frame's typing.
 */
#include "engine/ui/EventSystem.h"

#include <cmath>

#include "engine/core/App.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {
constexpr float kDragThreshold = 12;  // canvas units a press may wander and still click

// A node counts as inside itself, so a hit on the widget's own object passes as well as one on a
// child.
bool IsInside(const Object* ancestor, const Object* node) {
  for (; node; node = node->parent())
    if (node == ancestor) return true;
  return false;
}
}  // namespace

void EventSystem::Install(App& app) {
  if (app.services().Get<EventSystem>()) return;
  auto system = std::make_shared<EventSystem>();
  app.services().Provide(system);
  EventSystem* raw = system.get();
  app.AddHook(App::Hook::Input, [raw](App& a) { raw->Process(a); });
  app.AddHook(App::Hook::PreRender, [](App& a) {
    ApplyLayouts(a);
    ApplyLooks(a);
  });
}

Object* EventSystem::Raycast(App& app, float x, float y) {
  auto order = CollectDrawOrder(app);
  // Walked backwards because what is drawn last lies on top.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    if (!Contains(it->rect, x, y) || (it->clip && !Contains(*it->clip, x, y))) continue;
    for (auto& c : it->object->components()) {
      auto* g = dynamic_cast<Graphic*>(c.get());
      if (g && g->raycastTarget && g->IsActiveAndEnabled()) return it->object;
    }
    // Selectables that draw themselves (sliders, input fields) take hits too.
    if (auto* s = it->object->GetComponent<Selectable>(); s && s->IsActiveAndEnabled())
      return it->object;
  }
  return nullptr;
}

void EventSystem::UpdateHover(App& app) {
  const Input& in = app.input();
  bool moved = in.pointer.x != hoverPoint_.x || in.pointer.y != hoverPoint_.y;
  // A resting pointer keeps its last answer, which saves a walk of the whole draw order.
  if (!moved && !in.pointerDown && !in.pointerUp) return;
  hoverPoint_ = in.pointer;
  Object* hit = Raycast(app, in.pointer.x, in.pointer.y);
  hovered_ = hit ? hit->GetComponentInParent<Selectable>() : nullptr;
}

void EventSystem::ApplyLooks(App& app) {
  auto* system = app.services().Get<EventSystem>();
  Selectable* hovered = system ? system->hovered_.get() : nullptr;
  Selectable* pressed = system ? system->pressed_.get() : nullptr;
  for (Object* root : app.Roots()) {
    if (!root->activeSelf()) continue;
    for (Selectable* s : root->GetComponentsInChildren<Selectable>(false)) {
      if (!s->targetGraphic && !s->labelGraphic) continue;
      // While a press is held no widget is highlighted, and the pressed one looks pressed only
      // with the pointer over it: slide off it and it shows neither state until the pointer
      // returns.
      bool over = s == hovered && s->IsInteractable();
      s->SetPointerState(over && !pressed, s == pressed && over);
      s->ApplyLook();
    }
  }
}

void EventSystem::Process(App& app) {
  const Input& in = app.input();
  UpdateHover(app);
  // Rectangles may have changed since the last pre-render layout, so they are settled before the
  // raycasts below.
  if (in.pointerDown || in.pointerHeld || in.pointerUp) ApplyLayouts(app);

  if (in.pointerDown) {
    Object* hit = Raycast(app, in.pointer.x, in.pointer.y);
    Selectable* target = hit ? hit->GetComponentInParent<Selectable>() : nullptr;
    if (target && !target->IsInteractable()) target = nullptr;
    if (InputField* field = focused_.get(); field && field != target) field->EndEdit();
    pressed_ = target;
    scrolling_ = hit ? hit->GetComponentInParent<ScrollRect>() : nullptr;
    pressPoint_ = lastPoint_ = in.pointer;
    dragging_ = false;
    if (target) target->OnPointerDown(in.pointer);
  }

  if (in.pointerHeld && !in.pointerDown) {
    float dx = in.pointer.x - lastPoint_.x, dy = in.pointer.y - lastPoint_.y;
    float moved = std::hypot(in.pointer.x - pressPoint_.x, in.pointer.y - pressPoint_.y);
    Selectable* target = pressed_.get();
    // Measured straight from the press point: 9 across and 8 down is about 12.04 and starts
    // scrolling, 9 and 7 is about 11.4 and does not. Once started, it lasts until release and
    // rules out the click.
    if (!dragging_ && scrolling_ && moved > kDragThreshold &&
        (!target || target->PassesDragToScroll()))
      dragging_ = true;
    if (dragging_) {
      if (ScrollRect* list = scrolling_.get()) list->ScrollBy(dx, dy);
    } else if (target) {
      target->OnDrag(in.pointer);
    }
    // Advances even before scrolling starts, so the list moves by one frame's delta and does not
    // jump by the whole threshold.
    lastPoint_ = in.pointer;
  }

  if (in.pointerUp) {
    Selectable* target = pressed_.get();
    if (target && !dragging_ && target->IsInteractable()) {
      Object* hit = Raycast(app, in.pointer.x, in.pointer.y);
      if (hit && IsInside(&target->object(), hit)) {
        target->OnPointerClick();
        if (auto* field = dynamic_cast<InputField*>(target); field && field->focused())
          focused_ = field;
      }
    }
    pressed_ = nullptr;
    scrolling_ = nullptr;
    dragging_ = false;
  }

  if (InputField* field = focused_.get()) {
    if (!field->focused() || !field->IsActiveAndEnabled()) {
      focused_ = nullptr;
    } else {
      field->Type(in.text);
      for (InputKey key : in.keys) {
        if (key == InputKey::Backspace) field->Backspace();
        if (key == InputKey::Submit) field->EndEdit();
      }
    }
  }
}

}  // namespace engine
