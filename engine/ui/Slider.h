/*
 * Holds a bounded number that a press or drag sets from the pointer's place along the widget. Both
 * setters pass their input through Clamp, but only SetValue compares the result with the stored
 * value and fires onValueChanged.
 */
#pragma once
// A horizontal slider; the renderer draws its track, fill and handle from the value.
#include "engine/core/Event.h"
#include "engine/ui/Color.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Cloneable<Slider, Selectable> {
 public:
  // Changing a bound or wholeNumbers leaves value_ as it is until the next set.
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Color trackColor = Color::Rgb(80, 80, 90);
  Color fillColor = Color::Rgb(240, 150, 180);
  Color handleColor = Color::White();
  bool showHandle = true;
  Event<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  float NormalizedValue() const;

  void OnPointerDown(PointerPosition p) override { OnDrag(p); }
  void OnDrag(PointerPosition p) override;
  // A drag here moves the handle, so an enclosing list must not take it.
  bool PassesDragToScroll() const override { return false; }

 private:
  float Clamp(float v) const;
  float value_ = 0;
};

}  // namespace engine
