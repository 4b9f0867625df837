#pragma once
// The story screen's keys. Each stands for a click on its widget and reaches it only where a
// click would (see Reach.h): 1-5 pick an answer, A the auto toggle, S the skip toggle, Page Up
// and the wheel turned up the history button. Space/Enter (the touch button) and Escape (the
// back key) are the engine's; Ctrl held is the line skipper's.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Toggle;
}  // namespace engine

namespace game {

class HistoryPanel;

class StoryKeys : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Button>> answers;
  engine::Ref<engine::Toggle> autoBtn, skipBtn;
  engine::Ref<engine::Button> historyBtn;
  engine::Ref<HistoryPanel> history;

 protected:
  void Update() override;
};

}  // namespace game
