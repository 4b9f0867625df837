#pragma once
// Values the story screen shares with screens of other subsystems that are not built yet: the
// text speed (the settings screen's SettingManager.ScriptSpeed) and the main screen's new-game
// flag (MainManager.NewStart). They live for the process; once their owners exist these
// forward to them.
#include <string_view>

namespace game {

// How the story text appears: typed slowly, typed, or whole at once.
enum class TextSpeed { Slow, Normal, Fast };

// The preference "scriptspeed" stores "slow", "normal" or "fast"; any other text reads as Normal.
TextSpeed TextSpeedFromPref(std::string_view stored);
std::string_view PrefText(TextSpeed speed);

TextSpeed& ScriptSpeed();
// True while the next story start is a new game (initially true).
bool& NewStart();
// The story screen has taken up the new-game start.
inline void StoryStartTakesNewGame() {
  NewStart() = false;
}
// Back to the values of a new process.
void ResetSharedStoryFlags();

}  // namespace game
