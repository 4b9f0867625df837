#pragma once
// One cell of the wardrobe's item grid. The cells are copies of a template; each finds its
// parts by name when it wakes: the picture "Image", the lock overlay "Lock", the price button
// "Button" (label "Button/Text"), the worn marker "Wearing", and the covering button on the
// cell's own object.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class Object;
class Text;
}  // namespace engine

namespace game {

class ItemSlot : public engine::Cloneable<ItemSlot> {
 public:
  ItemSlot() = default;
  // A copy finds the parts of its own cell.
  ItemSlot(const ItemSlot& other) : engine::Cloneable<ItemSlot>(other) {}

  engine::Ref<engine::Image> slotImg;
  engine::Ref<engine::Button> slotInBtn;
  engine::Ref<engine::Text> slotInBtnText;
  engine::Ref<engine::Button> slotBtn;
  engine::Ref<engine::Object> lockobj;
  engine::Ref<engine::Object> wearingObj;

  // Hides the cell and puts it back as the template made it: a dimmed picture (its colour
  // kept), no worn marker, the lock shown, label "coin", name "Slot", and no actions on
  // either button.
  void Hide();
  // The picture's opacity, its colour kept.
  void SetPictureAlpha(float alpha);
  void FindParts();

  static constexpr float kDimmedAlpha = 105.0f / 255.0f;

 protected:
  void Awake() override { FindParts(); }
};

}  // namespace game
