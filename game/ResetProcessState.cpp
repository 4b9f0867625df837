#include "game/ResetProcessState.h"

#include "game/assets/Puppet_Down.h"
#include "game/lobby/PopupManager.h"
#include "game/startup/GameManager.h"
#include "game/startup/InitManager.h"
#include "game/startup/Init_UIManager.h"
#include "game/startup/LoginManager.h"
#include "game/startup/ServerTool.h"

namespace game {

void ResetProcessState() {
  ServerTool::Reset();
  GameManager::ins = nullptr;
  PopupManager::ins = nullptr;
  InitManager::ResetStatics();
  Init_UIManager::ins = nullptr;
  LoginManager::ins = nullptr;
  Puppet_Down::ins = nullptr;
}

}  // namespace game
