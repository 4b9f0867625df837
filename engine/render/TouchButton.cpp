/*
 * Searches the draw order backwards, so the topmost candidate is tried first. Both searches cut an
 * entry's resting rectangle to the canvas and its clip, then raycast at the centre of what
 * remains. A candidate whose centre is covered by something else is passed over and the search
 * goes on below it.
 */
#include "engine/render/TouchButton.h"

#include "engine/core/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"

namespace engine {

namespace {

bool IsInside(const Object* ancestor, const Object* node) {
  for (; node; node = node->parent())
    if (node == ancestor) return true;
  return false;
}

// A label is read by its first line ("스토리 진행" on a button that adds its price below).
bool ReadsAs(std::string_view text, std::string_view label) {
  // After the prefix the next character must be a line break: "Buy" matches "Buy", then "300" on a
  // second line, but not "Buy more".
  return text == label || (text.starts_with(label) && text.substr(label.size()).starts_with('\n'));
}

}  // namespace

std::optional<TouchTarget> FindTouchButton(App& app) {
  const Input& in = app.input();
  Rect canvas{0, 0, static_cast<float>(in.screenWidth), static_cast<float>(in.screenHeight)};
  float canvasArea = canvas.width * canvas.height;
  // With no canvas area the cover test below would compare 0 with 0 and let empty rectangles
  // through.
  if (canvasArea <= 0) return std::nullopt;
  auto order = CollectDrawOrder(app);
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    auto* button = it->object->GetComponent<Button>();
    if (!button || !button->IsInteractable()) continue;
    auto visible = Intersect(it->rect, canvas);
    if (visible && it->clip) visible = Intersect(*visible, *it->clip);
    // On a 1000 by 500 canvas the limit is 400000, so a full-width button 420 high passes and one
    // 380 high does not. A rectangle clipped away entirely has zero area and fails here too.
    if (!visible || visible->width * visible->height < kTouchButtonCover * canvasArea) continue;
    PointerPosition centre{visible->x + visible->width / 2, visible->y + visible->height / 2};
    Object* hit = EventSystem::Raycast(app, centre.x, centre.y);
    if (hit && IsInside(it->object, hit)) return TouchTarget{button, centre};
  }
  return std::nullopt;
}

std::optional<LabelledControl> FindLabelledControl(App& app, std::string_view label) {
  const Input& in = app.input();
  Rect canvas{0, 0, static_cast<float>(in.screenWidth), static_cast<float>(in.screenHeight)};
  auto order = CollectDrawOrder(app);
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    auto* control = it->object->GetComponent<Selectable>();
    if (!control || !control->IsInteractable() || !control->IsActiveAndEnabled()) continue;
    auto* field = it->object->GetComponent<InputField>();
    // Once something is typed the placeholder no longer names the field, though a matching Text on
    // it still can.
    bool named = field && field->text().empty() && field->placeholder == label;
    for (Text* text : it->object->GetComponentsInChildren<Text>())
      named = named || (text->IsActiveAndEnabled() && ReadsAs(text->text, label));
    if (!named) continue;
    auto visible = Intersect(it->rect, canvas);
    if (visible && it->clip) visible = Intersect(*visible, *it->clip);
    if (!visible || visible->width <= 0 || visible->height <= 0) continue;
    PointerPosition centre{visible->x + visible->width / 2, visible->y + visible->height / 2};
    Object* hit = EventSystem::Raycast(app, centre.x, centre.y);
    if (hit && IsInside(it->object, hit)) return LabelledControl{control, centre};
  }
  return std::nullopt;
}

// A field that is focused but hidden or disabled does not count.
bool AnyInputFieldFocused(App& app) {
  for (Object* root : app.Roots())
    for (InputField* field : root->GetComponentsInChildren<InputField>())
      if (field->focused() && field->IsActiveAndEnabled()) return true;
  return false;
}

}  // namespace engine
