/*
 * Searches the draw order from the topmost entry down for a button covering most of the canvas,
 * then raycasts at its visible centre to confirm that the touch would reach it. A separate query
 * walks the roots for a focused, active input field.
 */
#include "engine/render/TouchButton.h"

#include "engine/core/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"

namespace engine {

namespace {

bool IsInside(const Object* ancestor, const Object* node) {
  for (; node; node = node->parent())
    if (node == ancestor) return true;
  return false;
}

}  // namespace

std::optional<TouchTarget> FindTouchButton(App& app) {
  const Input& in = app.input();
  Rect canvas{0, 0, static_cast<float>(in.screenWidth), static_cast<float>(in.screenHeight)};
  float canvasArea = canvas.width * canvas.height;
  if (canvasArea <= 0) return std::nullopt;
  auto order = CollectDrawOrder(app);
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    auto* button = it->object->GetComponent<Button>();
    if (!button || !button->IsInteractable()) continue;
    auto visible = Intersect(it->rect, canvas);
    if (visible && it->clip) visible = Intersect(*visible, *it->clip);
    // Intersect yields a zero-area rectangle when nothing overlaps, which fails here. On a 720 x
    // 1280 canvas the visible part needs 737280 square units, so 720 x 1000 is too small.
    if (!visible || visible->width * visible->height < kTouchButtonCover * canvasArea) continue;
    PointerPosition centre{visible->x + visible->width / 2, visible->y + visible->height / 2};
    Object* hit = EventSystem::Raycast(app, centre.x, centre.y);
    if (hit && IsInside(it->object, hit)) return TouchTarget{button, centre};
  }
  return std::nullopt;
}

bool AnyInputFieldFocused(App& app) {
  for (Object* root : app.Roots())
    for (InputField* field : root->GetComponentsInChildren<InputField>())
      if (field->focused() && field->IsActiveAndEnabled()) return true;
  return false;
}

}  // namespace engine
