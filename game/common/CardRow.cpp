/*
 * Builds list rows as buttons with a title, a detail line and a state chip, and changes them later
 * by finding the children by name. CardRow creates the parts with detail and chip hidden; SetChip
 * colours, fills and shows the chip using LookOf, and SetDetail swaps the text and lets PlaceTexts
 * share out the height. The names "Text", "detail", "chip" and "Icon" link the builder to the
 * setters, so a rename has to be made in both.
 */
#include "game/common/CardRow.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/common/Skin.h"

namespace game::kit {

using engine::Color;
using engine::Object;

namespace {

// SetChip works out the text width from this size as well, so it must stay the size CardRow gives
// the chip.
constexpr engine::Vec2 kChipSize{172, 50};
constexpr float kChipRight = 20;  // the chip's gap to the row's right edge
constexpr float kDetailGap = 6;

engine::Text* TextOf(Object* o) {
  return o ? o->GetComponent<engine::Text>() : nullptr;
}

// The title and detail share the text column: the title above, the detail below, or the title
// alone in the middle.
void PlaceTexts(Object& row, bool withDetail) {
  Object* title = row.Find("Text");
  Object* detail = row.Find("detail");
  if (!title || !detail) return;
  auto* titleRect = title->GetComponent<engine::RectTransform>();
  auto* detailRect = detail->GetComponent<engine::RectTransform>();
  const engine::Vec2 column = titleRect->sizeDelta;
  const float height = row.GetComponent<engine::RectTransform>()->sizeDelta.y;
  // A 96-high row with a detail gets a title of min(44, 48) = 44 at y -19 and a 32-high detail at
  // 19. Without a detail the title takes 84 at y 0.
  const float titleHeight = withDetail ? std::min(44.f, height * 0.5f) : height - 12;
  titleRect->sizeDelta = {column.x, titleHeight};
  titleRect->anchoredPosition.y = withDetail ? -titleHeight / 2 + kDetailGap / 2 : 0;
  detailRect->anchoredPosition.y = withDetail ? detailRect->sizeDelta.y / 2 + kDetailGap / 2 : 0;
  detail->SetActive(withDetail);
}

}  // namespace

ChipLook LookOf(ChipState state) {
  switch (state) {
    case ChipState::Open:
      return {kButton, Color::White(), "icon_play"};
    case ChipState::Locked:
      return {kPlum, kGold, "icon_lock"};
    case ChipState::Owned:
      return {kBlush, kRoseInk, nullptr};
    case ChipState::Worn:
      return {kGold, kInk, "icon_check"};
    case ChipState::Claimed:
      return {kMuted, Color::White(), "icon_check"};
    case ChipState::Tried:
      return {kDeepRose, Color::White(), nullptr};
    case ChipState::Offer:
      return {kBlush, kRoseInk, "icon_coin", false};
    case ChipState::Empty:
      // Leaves the switch for the return below, which also gives a value outside the enum a
      // defined look.
      break;
  }
  return {Color::Rgb(236, 226, 230), kMuted, nullptr};
}

CardRowParts CardRow(Object* parent, std::string name, engine::Vec2 anchor, engine::Vec2 position,
                     engine::Vec2 size, float textLeft) {
  CardRowParts parts;
  parts.button = &PushButton(parent, std::move(name), "", anchor, position, size);
  parts.row = &parts.button->object();
  auto& face = *parts.row->GetComponent<engine::Image>();
  Skin(face, "ui_card", kPanel);
  parts.button->selectedSprite = SkinSprite(parts.row->app(), "ui_card_on");

  // What the chip leaves over: a 680-wide row with textLeft 28 gives 680 - 28 - 172 - 20 - 16 =
  // 444, centred at 28 + 222 = 250. The floor of 40 keeps the width positive in a narrow row,
  // where the title may then reach under the chip.
  const float column = std::max(40.f, size.x - textLeft - kChipSize.x - kChipRight - 16);
  const float columnX = textLeft + column / 2;
  parts.title = TextOf(parts.row->Find("Text"));
  auto* titleRect = parts.row->Find("Text")->GetComponent<engine::RectTransform>();
  titleRect->Place({0, 0.5f}, {columnX, 0}, {column, size.y - 12});
  parts.title->alignment = engine::TextAnchor::MiddleLeft;
  parts.title->color = kInk;
  parts.title->fontSize = 28;

  parts.detail = &Label(parts.row, "detail", "", {0, 0.5f}, {columnX, 0}, {column, 32}, 20,
                        engine::TextAnchor::MiddleLeft);
  parts.detail->color = kMuted;
  parts.detail->object().SetActive(false);

  parts.chip = Box(parts.row, "chip", {1, 0.5f}, {-kChipRight - kChipSize.x / 2, 0}, kChipSize,
                   Color::White());
  auto& pill = *parts.chip->GetComponent<engine::Image>();
  Skin(pill, "ui_chip", Color::White());
  // The pill takes no pointer hits of its own, so a press on it goes to the row's button.
  pill.raycastTarget = false;
  Icon(parts.chip, "Icon", "icon_lock", {0, 0.5f}, {30, 0}, 28);
  Label(parts.chip, "Text", "", kCenter, {14, 0}, {kChipSize.x - 52, kChipSize.y - 8}, 22).bold =
      true;
  parts.chip->SetActive(false);
  return parts;
}

void SetChip(Object& row, ChipState state, Caption words) {
  Object* chip = row.Find("chip");
  if (!chip) return;
  const ChipLook look = LookOf(state);
  // A plain white pill takes the state's colour; without the interface pictures the box is
  // drawn in it directly.
  chip->GetComponent<engine::Image>()->color = look.face;
  Object* icon = chip->Find("Icon");
  engine::Text* text = TextOf(chip->Find("Text"));
  const bool withIcon = look.icon && icon;
  if (icon) {
    icon->SetActive(withIcon);
    if (withIcon) {
      auto* image = icon->GetComponent<engine::Image>();
      image->sprite = SkinSprite(row.app(), look.icon);
      // Without a picture the image is made clear, so no blank square shows. White leaves the
      // picture's own colours, as for Offer; the others are tinted in the ink, such as gold for
      // Locked.
      image->color = !image->sprite ? Color::Clear() : look.iconInInk ? look.ink : Color::White();
    }
  }
  if (text) {
    if (words.words)
      ShowText(text, std::move(*words.words));
    else
      text->text = std::move(words.plain);
    text->color = look.ink;
    // The words take the whole pill when there is no icon.
    auto* rect = text->object().GetComponent<engine::RectTransform>();
    // Both values are set on each call, since a row can change between states with and without an
    // icon: 172 - 52 = 120 wide and shifted by 14, or 152 wide and centred.
    rect->anchoredPosition.x = withIcon ? 14 : 0;
    rect->sizeDelta.x = kChipSize.x - (withIcon ? 52 : 20);
  }
  chip->SetActive(true);
}

void HideChip(Object& row) {
  if (Object* chip = row.Find("chip")) chip->SetActive(false);
}

void SetDetail(Object& row, std::string text) {
  engine::Text* detail = TextOf(row.Find("detail"));
  if (!detail) return;
  // Read before the move below, after which `text` can no longer be relied on.
  const bool withDetail = !text.empty();
  detail->text = std::move(text);
  PlaceTexts(row, withDetail);
}

}  // namespace game::kit
