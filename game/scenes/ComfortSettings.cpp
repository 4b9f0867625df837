/*
 * Adds a row of three size buttons to a settings frame and ties them to one TextSizeChoice
 * component on that frame. A press on a size button calls Pick with that size; Save is called from
 * the panel's own save button, which is passed in.
 */
#include "game/scenes/ComfortSettings.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/common/SceneKit.h"
#include "game/settings/TextSizeChoice.h"

namespace game {

void AddComfortSettings(engine::Object* frame, engine::Button& saveButton) {
  kit::Label(frame, "textSizeLabel", Ui("settings.textSize"), kit::kCenter, {-220, 330}, {160, 60},
             26, engine::TextAnchor::MiddleLeft);
  auto& choice = frame->AddComponent<TextSizeChoice>();
  struct Size {
    const char* name;
    const char* label;
    TextSize size;
    float x;
  };
  // The loop below runs to pictures.size(), so this table needs at least that many entries. The
  // centres are 140 apart and the buttons 130 wide, which leaves gaps of 10.
  static constexpr Size kSizes[] = {
      {"smallTextBtn", "settings.size.small", TextSize::Small, -40},
      {"normalTextBtn", "settings.size.normal", TextSize::Normal, 100},
      {"largeTextBtn", "settings.size.large", TextSize::Large, 240}};
  TextSizeChoice::Buttons pictures;
  for (size_t i = 0; i < pictures.size(); ++i) {
    auto& b = kit::PushButton(frame, kSizes[i].name, Ui(kSizes[i].label), kit::kCenter,
                              {kSizes[i].x, 330}, {130, 64});
    b.object().Find("Text")->GetComponent<engine::Text>()->color = kit::kInk;
    pictures[i] = b.object().GetComponent<engine::Image>();
    TextSize size = kSizes[i].size;
    b.onClick.AddListener(&choice, [&choice, size] { choice.Pick(size); });
  }
  choice.Bind(std::move(pictures));
  saveButton.onClick.AddListener(&choice, [&choice] { choice.Save(); });

  kit::Label(frame, "keyList", Ui("settings.keys"), kit::kCenter, {0, 505}, {620, 70}, 18);
}

}  // namespace game
