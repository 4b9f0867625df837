#pragma once
// The text size row of the settings panel: three buttons (small, normal, large), the chosen one
// white; the choice is stored when the panel's save button is pressed, like the text speed.
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/story/StoryTextSize.h"

namespace engine {
class Image;
}

namespace game {

class TextSizeChoice : public engine::Behaviour {
 public:
  // The buttons' pictures, small, normal, large: from the panel's builder.
  using Buttons = std::array<engine::Ref<engine::Image>, 3>;
  void Bind(Buttons buttons) { buttons_ = std::move(buttons); }

  void Pick(TextSize size);
  void Save();  // the save button's listener

 protected:
  void OnEnable() override;

 private:
  void Show();
  Buttons buttons_;
  TextSize chosen_ = TextSize::Normal;
};

}  // namespace game
