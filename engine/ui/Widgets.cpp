/*
 * Turns pointer, keyboard and code input into widget state. Toggle, Slider and InputField ignore a
 * set that changes nothing; otherwise they store the new state first and then fire their event, so
 * a listener that reads the widget sees the new value. ScrollRect keeps no position of its own: it
 * measures the world rectangles on each call and shifts the content's anchoredPosition.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine {

// --- Toggle ---------------------------------------------------------------------------

void Toggle::ShowGraphic() {
  if (Object* g = graphic.get()) g->SetActive(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowGraphic();
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  if (on && group) {
    // Siblings in the same group switch off first.
    Object* scope = object().parent() ? object().parent() : &object();
    // The nested call passes false and so skips this group branch, which ends the recursion after
    // one level. The others' events fire while this toggle still reads as off.
    for (Toggle* other : scope->GetComponentsInChildren<Toggle>(true))
      if (other != this && other->group == group && other->isOn_) other->SetIsOn(false);
  }
  isOn_ = on;
  ShowGraphic();
  onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick() {
  if (!IsInteractable()) return;
  // Only clicks are held to this rule; SetIsOn(false) from code can still leave the group with
  // none on.
  if (isOn_ && group && !group->allowSwitchOff) return;
  SetIsOn(!isOn_);
}

// --- Slider ---------------------------------------------------------------------------

float Slider::Clamp(float v) const {
  // std::clamp needs its low bound first, so the bounds are sorted to allow a reversed slider.
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float value) {
  value_ = Clamp(value);
}

void Slider::SetValue(float value) {
  float v = Clamp(value);
  // Compared after clamping: at 1 in a range of 0 to 1, setting 5 gives 1 again and fires nothing.
  if (v == value_) return;
  value_ = v;
  onValueChanged.Invoke(v);
}

float Slider::NormalizedValue() const {
  // Equal bounds would divide by zero. A reversed range works: from 10 to 0, a value of 7.5 gives
  // -2.5 / -10 = 0.25.
  return maxValue == minValue ? 0 : (value_ - minValue) / (maxValue - minValue);
}

void Slider::OnDrag(PointerPosition p) {
  if (!IsInteractable()) return;
  Rect r = WorldRectOf(object());
  if (r.width <= 0) return;
  // With the track at x 100 and 200 wide, a pointer at 150 gives t = 0.25, which is 2.5 in a range
  // of 0 to 10. Pointers beyond the ends stick to the bounds.
  float t = std::clamp((p.x - r.x) / r.width, 0.f, 1.f);
  SetValue(minValue + t * (maxValue - minValue));
}

// --- InputField -----------------------------------------------------------------------

namespace {

// Counts the bytes that do not continue a UTF-8 character (10xxxxxx), so the two bytes C3 A9 count
// as one.
size_t CountCharacters(const std::string& s) {
  return std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; });
}

}  // namespace

void InputField::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  onValueChanged.Invoke(text_);
}

void InputField::EndEdit() {
  if (!focused_) return;
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::Type(const std::string& typed) {
  if (!focused_ || typed.empty()) return;
  // Built in a copy so that one call fires onValueChanged at most once, however many characters
  // arrive.
  std::string next = text_;
  // Append whole characters while the limit allows.
  for (size_t i = 0; i < typed.size();) {
    // The lead byte gives the character's length in bytes; anything below 0xC0 is taken as a
    // single byte.
    size_t len = 1;
    unsigned char c = static_cast<unsigned char>(typed[i]);
    if (c >= 0xF0)
      len = 4;
    else if (c >= 0xE0)
      len = 3;
    else if (c >= 0xC0)
      len = 2;
    if (characterLimit > 0 && CountCharacters(next) >= static_cast<size_t>(characterLimit)) break;
    // Control characters such as tab and newline are skipped.
    if (c >= 0x20 || c >= 0x80) next += typed.substr(i, len);
    i += len;
  }
  SetText(std::move(next));
}

void InputField::Backspace() {
  if (!focused_ || text_.empty()) return;
  std::string next = text_;
  // Steps back from the last byte to the character's lead byte: for 61 C3 A9, cut goes from 2 to 1
  // and 61 remains.
  size_t cut = next.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(next[cut]) & 0xC0) == 0x80) --cut;
  next.erase(cut);
  SetText(std::move(next));
}

// --- ScrollRect -----------------------------------------------------------------------

void ScrollRect::ScrollBy(float dx, float dy) {
  Object* c = content.get();
  if (!c) return;
  auto* rt = c->GetComponent<RectTransform>();
  if (!rt) return;
  Rect view = WorldRectOf(object());
  Rect area = WorldRectOf(*c);
  if (vertical) {
    // A view 100 high at y 0 over content 300 high lets the top range from -200 to 0. Content
    // shorter than the view gets minY = view.y and stays at the start.
    float minY = view.y + std::min(0.f, view.height - area.height);  // content top when at the end
    float top = std::clamp(area.y + dy, minY, view.y);
    // Adds the step left after clamping, not dy: from -150, a dy of -80 stops at -200 and moves
    // only -50.
    rt->anchoredPosition.y += top - area.y;
  }
  if (horizontal) {
    float minX = view.x + std::min(0.f, view.width - area.width);
    float left = std::clamp(area.x + dx, minX, view.x);
    rt->anchoredPosition.x += left - area.x;
  }
}

void ScrollRect::SetNormalizedPosition(float position) {
  Object* c = content.get();
  if (!c) return;
  Rect view = WorldRectOf(object());
  Rect area = WorldRectOf(*c);
  position = std::clamp(position, 0.f, 1.f);
  // The delta is the wanted top minus the present one. With 200 of overflow, position 0.5 puts the
  // top 100 above the view's.
  if (vertical) ScrollBy(0, view.y - std::max(0.f, area.height - view.height) * position - area.y);
  if (horizontal) ScrollBy(view.x - std::max(0.f, area.width - view.width) * position - area.x, 0);
}

}  // namespace engine
