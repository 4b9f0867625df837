/*
 * Registers the first live GameManager for everyone, answers for its language, and keeps marked
 * objects across scene loads.
 */
#include "game/startup/GameManager.h"

#include "engine/core/App.h"
#include "engine/core/Object.h"

namespace game {

void GameManager::Awake() {
  if (!ins) ins = this;
}

std::string GameManager::CurrentLang() {
  return ins ? ins->Lang : std::string("ko");
}

void DontDestroy::Awake() {
  app().DontDestroyOnLoad(&object());
}

}  // namespace game
