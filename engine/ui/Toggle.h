#pragma once
// A check box. onValueChanged fires whenever the value changes, from a click or from code.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Object;
class ToggleGroup;

class Toggle : public Cloneable<Toggle, Selectable> {
 public:
  Event<bool> onValueChanged;
  Ref<Object> graphic;     // the check mark, shown while on
  Ref<ToggleGroup> group;  // at most one toggle of a group is on

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void OnPointerClick() override;

 protected:
  void Awake() override { ShowGraphic(); }

 private:
  void ShowGraphic();
  bool isOn_ = false;
};

class ToggleGroup : public Cloneable<ToggleGroup> {
 public:
  bool allowSwitchOff = false;
};

}  // namespace engine
