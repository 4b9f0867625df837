/*
 * Clears static state class by class: simple `ins` handles are emptied here, while classes with
 * their own reset function are asked to clear themselves. An emptied Puppet_Down::ins matters
 * because its Awake claims the handle only when it is empty.
 */
#include "game/ResetProcessState.h"

#include "game/assets/Puppet_Down.h"
#include "game/common/GameManager.h"
#include "game/common/PopupManager.h"
#include "game/common/ServerTool.h"
#include "game/common/SoundManager.h"
#include "game/common/StorySession.h"
#include "game/shop/CoinPurchase.h"
#include "game/shop/ShopManager.h"
#include "game/story/GetScript.h"
#include "game/story/Menu.h"
#include "game/story/ScriptSpeed.h"
#include "game/story/StoryManager.h"

namespace game {

void ResetProcessState() {
  ServerTool::Reset();
  GameManager::ins = nullptr;
  PopupManager::ins = nullptr;
  Puppet_Down::ins = nullptr;
  StoryManager::ResetStatics();
  GetScript::ResetStatics();
  CoinPurchase::ResetStatics();
  Menu::ins = nullptr;
  SoundManager::ins = nullptr;
  ShopManager::ResetStatics();
  ResetSharedStoryFlags();
  Session().Reset();
}

}  // namespace game
