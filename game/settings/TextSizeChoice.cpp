/*
 * Holds a picked text size apart from the stored one: enabling reloads the stored size, Pick
 * changes only the pick and the tints, and Save passes it to ChooseTextSize.
 */
#include "game/settings/TextSizeChoice.h"

#include "engine/core/App.h"
#include "engine/ui/Graphic.h"

namespace game {

namespace {
constexpr engine::Color kChosen = engine::Color::White();
constexpr engine::Color kOther = engine::Color::Rgb(128, 128, 128);
}  // namespace

void TextSizeChoice::OnEnable() {
  chosen_ = StoredTextSize(app());  // an unsaved pick is dropped when the panel closes
  Show();
}

void TextSizeChoice::Pick(TextSize size) {
  chosen_ = size;
  Show();
}

void TextSizeChoice::Save() {
  ChooseTextSize(app(), chosen_);
}

void TextSizeChoice::Show() {
  // TextSize's values serve as indexes, so they must match the button order.
  for (size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i]) buttons_[i]->color = static_cast<size_t>(chosen_) == i ? kChosen : kOther;
}

}  // namespace game
