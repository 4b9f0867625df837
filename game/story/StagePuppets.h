#pragma once
// The script's motion and costume orders, handed to the character slot's controllers.
#include <string>

namespace game {

class W_MotionPlayer;

// "W" plays a built-in motion on `builtIn` (the stage's "W" puppet, none when the app carries
// none); any other name plays the clip on character slot `slot`.
void PlayPuppetMotion(int slot, const std::string& name, const std::string& motion,
                      W_MotionPlayer* builtIn);
// The costume payload (letter + "_" + n) on character slot `slot`; origin: back to the
// model's own costume.
void ChangePuppetCostume(int slot, const std::string& payload, bool origin);

}  // namespace game
