/*
 * Holds one process-wide text speed and converts speeds to and from their preference text.
 */
#include "game/story/ScriptSpeed.h"

namespace game {

namespace {
TextSpeed scriptSpeed = TextSpeed::Normal;
}  // namespace

TextSpeed TextSpeedFromPref(std::string_view stored) {
  if (stored == "slow") return TextSpeed::Slow;
  if (stored == "fast") return TextSpeed::Fast;
  return TextSpeed::Normal;
}

std::string_view PrefText(TextSpeed speed) {
  switch (speed) {
    case TextSpeed::Slow:
      return "slow";
    case TextSpeed::Normal:
      return "normal";
    case TextSpeed::Fast:
      return "fast";
  }
  return "normal";
}

// Returns a mutable reference: assigning through it changes the speed for every caller, but stores
// no preference.
TextSpeed& ScriptSpeed() {
  return scriptSpeed;
}

void ResetSharedStoryFlags() {
  scriptSpeed = TextSpeed::Normal;
}

}  // namespace game
