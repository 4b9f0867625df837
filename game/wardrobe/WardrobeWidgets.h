#pragma once
// The widgets of the wardrobe screen that its controller shows, hides and writes: filled once by
// the scene's builder, read by SelectVell. Plain references; the scene owns the widgets.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class Object;
class Text;
struct Sprite;
}  // namespace engine

namespace game {

class ItemSlot;

struct WardrobeWidgets {
  // The stage.
  engine::Ref<engine::Image> BackgroundImg;
  std::shared_ptr<engine::Sprite> b_0;  // the built-in default background

  // The five character buttons' pictures and each character's loading picture.
  std::array<engine::Ref<engine::Image>, 5> charSelImg;
  std::array<engine::Ref<engine::Object>, 5> Loading;

  // The item panel: the three tabs (clothes, accessory, background), the grid and its cells.
  std::array<engine::Ref<engine::Image>, 3> tabs;
  std::array<engine::Ref<engine::Text>, 3> tabTexts;
  std::shared_ptr<engine::Sprite> onTab, offTab;
  engine::Ref<engine::Text> categoryText;
  engine::Ref<engine::Text> countText;  // owned "/" total
  engine::Ref<engine::Object> Arrow, Cover, CenterTarget;
  engine::Ref<engine::Object> loadingText, ItemContents;
  engine::Ref<engine::Object> slotObj;       // the cell template
  engine::Ref<engine::Object> slotPos;       // the grid
  std::vector<engine::Ref<ItemSlot>> slots;  // the cells laid out before any list arrives

  engine::Ref<engine::Object> SideStoryBtn;

  // Progress and results.
  engine::Ref<engine::Object> popup;
  engine::Ref<engine::Text> popup_title, popup_content;
  engine::Ref<engine::Object> popup_ok;
  // The purchase question: what it asks, the item's name and its price.
  engine::Ref<engine::Object> popup2;
  engine::Ref<engine::Text> popup2_title, popup2_content, popup2_name, popup2_price;
  engine::Ref<engine::Text> popup2_okText, popup2_noText;
  engine::Ref<engine::Button> popup2_ok, popup2_no;
  engine::Ref<engine::Object> sideBuyPopup;
  engine::Ref<engine::Button> sideBuyPopup_ok;
  engine::Ref<engine::Object> UIOffPopup;

  // The view mode: what it hides, and the hint that says how to come back.
  std::vector<engine::Ref<engine::Object>> hideOBJs;
  engine::Ref<engine::Object> viewHint;
};

}  // namespace game
