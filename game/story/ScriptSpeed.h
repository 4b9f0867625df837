#pragma once
// The text speed the story screen shares with the settings screen (SettingManager.ScriptSpeed).
// It lives for the process.
#include <string_view>

namespace game {

// How the story text appears: typed slowly, typed, or whole at once.
enum class TextSpeed { Slow, Normal, Fast };

// The preference "scriptspeed" stores "slow", "normal" or "fast"; any other text reads as Normal.
TextSpeed TextSpeedFromPref(std::string_view stored);
std::string_view PrefText(TextSpeed speed);

TextSpeed& ScriptSpeed();
// Back to the values of a new process.
void ResetSharedStoryFlags();

}  // namespace game
