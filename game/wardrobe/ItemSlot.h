#pragma once
// One card of the wardrobe's item grid. The cards are copies of a template; each finds its
// parts by name when it wakes: the picture "Image", the item's name "Name", the lock "Lock",
// the price button "Button" (label "Button/Text"), the state chips "Owned" and "Wearing" (the
// worn marker), the "Trying" badge of an item tried on, and the covering button and card face
// on the cell's own object.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class Object;
class Text;
struct Sprite;
}  // namespace engine

namespace game {

class ItemSlot : public engine::Cloneable<ItemSlot> {
 public:
  ItemSlot() = default;
  // A copy finds the parts of its own cell.
  ItemSlot(const ItemSlot& other)
      : engine::Cloneable<ItemSlot>(other),
        plainFace(other.plainFace),
        triedFace(other.triedFace) {}

  engine::Ref<engine::Image> slotImg;
  engine::Ref<engine::Text> nameText;
  engine::Ref<engine::Button> slotInBtn;
  engine::Ref<engine::Text> slotInBtnText;
  engine::Ref<engine::Button> slotBtn;
  engine::Ref<engine::Object> lockobj;
  engine::Ref<engine::Object> ownedObj;
  engine::Ref<engine::Object> wearingObj;
  engine::Ref<engine::Object> tryingObj;
  engine::Ref<engine::Image> face;
  // The card's face as it is and while its item is tried on (null: the face is left alone).
  std::shared_ptr<engine::Sprite> plainFace, triedFace;

  // Hides the cell and puts it back as the template made it: a dimmed picture (its colour
  // kept), no name, no worn marker or chip, the lock shown, label "coin", name "Slot", and no
  // actions on either button.
  void Hide();
  // The picture's opacity, its colour kept.
  void SetPictureAlpha(float alpha);
  // The chips of an owned item (worn or only owned) and the look of an item tried on; the
  // picture is dimmed only for an item neither owned nor tried on.
  void ShowState(bool owned, bool worn, bool tried);
  void FindParts();

  static constexpr float kDimmedAlpha = 105.0f / 255.0f;

 protected:
  void Awake() override { FindParts(); }
};

}  // namespace game
