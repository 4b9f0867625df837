/*
 * Passes popups on to the registered popup layer; without one, showing logs a warning and hiding
 * does nothing.
 */
#include "game/lobby/Main_UIManager.h"

#include "engine/core/Log.h"
#include "game/common/PopupManager.h"

namespace game {

void Main_UIManager::ShowPopUP(engine::Object* obj) {
  if (PopupManager::ins)
    PopupManager::ins->ShowPopUP(obj);
  else
    engine::Log::Warning("no popup layer");
}

void Main_UIManager::HidePopUP(engine::Object* obj) {
  if (PopupManager::ins) PopupManager::ins->HidePopUP(obj);
}

}  // namespace game
