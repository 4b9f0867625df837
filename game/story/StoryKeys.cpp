/*
 * Polls this frame's input and passes each matching press to its widget through PressIfReachable.
 */
#include "game/story/StoryKeys.h"

#include "engine/core/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/story/HistoryPanel.h"
#include "game/story/Reach.h"

namespace game {

using engine::InputKey;

void StoryKeys::Update() {
  const engine::Input& input = app().input();
  // Turning the wheel down without a key does nothing.
  if (input.keys.empty() && input.wheel <= 0) return;
  constexpr InputKey kDigits[] = {InputKey::Digit1, InputKey::Digit2, InputKey::Digit3,
                                  InputKey::Digit4, InputKey::Digit5};
  // The answer list bounds the digits: with three answers, 4 and 5 are ignored.
  for (int i = 0; i < 5 && i < static_cast<int>(answers.size()); ++i)
    if (input.Pressed(kDigits[i])) PressIfReachable(app(), answers[i].get());
  if (input.Pressed(InputKey::A)) PressIfReachable(app(), autoBtn.get());
  if (input.Pressed(InputKey::S)) PressIfReachable(app(), skipBtn.get());
  // An open history panel keeps Page Up and the wheel from pressing its button again.
  const bool historyOpen = history && history->IsOpen();
  if (!historyOpen && (input.Pressed(InputKey::PageUp) || input.wheel > 0))
    PressIfReachable(app(), historyBtn.get());
}

}  // namespace game
