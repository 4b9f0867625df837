/*
 * Adds three text size buttons and a line of key help to the settings frame. A TextSizeChoice
 * component on the frame holds the buttons' images; a size button calls Pick with its size, and
 * the panel's existing save button gets one more listener that calls Save.
 */
#include "game/scenes/ComfortSettings.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/scenes/SceneKit.h"
#include "game/settings/TextSizeChoice.h"

namespace game {

void AddComfortSettings(engine::Object* frame, engine::Button& saveButton) {
  kit::Label(frame, "textSizeLabel", "글자 크기", kit::kCenter, {-220, 330}, {160, 60}, 26,
             engine::TextAnchor::MiddleLeft);
  auto& choice = frame->AddComponent<TextSizeChoice>();
  struct Size {
    const char* name;
    const char* label;
    TextSize size;
    float x;
  };
  // Steps of 140 in x leave 10 units between buttons 130 wide. The order here also decides which
  // entry of choice.buttons an image takes.
  static constexpr Size kSizes[] = {{"smallTextBtn", "작게", TextSize::Small, -40},
                                    {"normalTextBtn", "보통", TextSize::Normal, 100},
                                    {"largeTextBtn", "크게", TextSize::Large, 240}};
  for (int i = 0; i < 3; ++i) {
    auto& b = kit::PushButton(frame, kSizes[i].name, kSizes[i].label, kit::kCenter,
                              {kSizes[i].x, 330}, {130, 64});
    b.object().Find("Text")->GetComponent<engine::Text>()->color = kit::kInk;
    choice.buttons[i] = b.object().GetComponent<engine::Image>();
    // Copied into the handler, which runs after the loop has ended.
    TextSize size = kSizes[i].size;
    b.onClick.AddListener(&choice, [&choice, size] { choice.Pick(size); });
  }
  saveButton.onClick.AddListener(&choice, [&choice] { choice.Save(); });

  kit::Label(frame, "keyList",
             "Space/Enter 다음 · Ctrl 누르는 동안 넘기기 · 1-5 선택 · A 자동 · S 읽은 대사 "
             "넘기기 · PgUp/휠 지난 대사 · F11 전체 화면 · Esc 뒤로",
             kit::kCenter, {0, 505}, {620, 70}, 18);
}

}  // namespace game
