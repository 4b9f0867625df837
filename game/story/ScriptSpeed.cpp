#include "game/story/ScriptSpeed.h"

namespace game {

namespace {
std::string scriptSpeed = "normal";
bool newStart = true;
}  // namespace

std::string& ScriptSpeed() {
  return scriptSpeed;
}

bool& NewStart() {
  return newStart;
}

void ResetSharedStoryFlags() {
  scriptSpeed = "normal";
  newStart = true;
}

}  // namespace game
