#include "game/story/Menu.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "game/common/PopupManager.h"
#include "game/common/StorySession.h"
#include "game/common/UiText.h"
#include "game/shop/CoinPurchase.h"
#include "game/shop/CoinRequests.h"
#include "game/story/GetScript.h"
#include "game/story/StoryManager.h"
#include "rules/StoryKind.h"

namespace game {

using engine::Cat;
using engine::Log;

void Menu::Awake() {
  if (!ins) ins = this;
}

void Menu::Start() {
  Show(Menulist, false);
  Show(SideMenuList, false);
  Show(menu_prologue, false);
  CoinRefresh();
}

void Menu::CoinRefresh() {
  StartTask(ReadCoins());
}

void Menu::Refresh() {
  if (Menu* menu = ins.get()) menu->CoinRefresh();
}

engine::Task<> Menu::ReadCoins() {
  BalanceReply balance = co_await ReadBalance(app());
  if (!balance.reply.Succeeded()) co_return;  // failed or refused: no balance to show
  Log::Info(Cat("coin 몇개? ", balance.reply.text));
  // The label shows the reply as received; only a balance in range reaches the cache.
  CoinPurchase::ShowBalance(app(), coinText.get(), balance.reply.text);
  if (balance.coins) Session().RecordBalance(*balance.coins);
}

engine::Object* Menu::CurrentList() const {
  if (Session().Is(rules::StoryKind::Side)) return SideMenuList.get();
  if (Session().Is(rules::StoryKind::Prologue)) return menu_prologue.get();
  return Menulist.get();
}

void Menu::StopAutoMode() {
  GetScript* script = GetScript::ins.get();
  if (script && script->autoBtn && script->autoBtn->isOn()) script->autoBtn->SetIsOn(false);
}

void Menu::ShowList(engine::Object* list, bool shown) {
  if (!list) return;
  list->SetActive(shown);
  if (shown) app().transcript().Write("panel", "menu");
}

// The flag is read from the screen: entries and panels that hide the list themselves (the
// popup of "Home", the load panel's entry) must not make the next press only clear it.
bool Menu::ListShown() const {
  engine::Object* list = CurrentList();
  return list && list->activeSelf();
}

void Menu::ShowMenuList() {
  const bool opening = !ListShown();
  toggleShow = opening;
  if (opening) StopAutoMode();
  // Every kind opens and closes its own list.
  HideLists();
  ShowList(CurrentList(), opening);
}

void Menu::ToggleFromBackKey() {
  toggleShow = !ListShown();
  if (toggleShow) StopAutoMode();
  ShowList(CurrentList(), toggleShow);
}

void Menu::HideLists() {
  Show(Menulist, false);
  Show(SideMenuList, false);
  Show(menu_prologue, false);
  toggleShow = false;
}

void Menu::ClickMenu(const std::string& name) {
  StoryManager* manager = StoryManager::ins.get();
  if (name == "Home") {
    HideLists();
    if (manager) {
      manager->ShowPopup2("out");
    }
  } else if (name == "Setting") {
    HideLists();
    Show(SettingUI, true);
    app().transcript().Write("panel", "settings");
  } else if (name == "Load" && openLoadPanel) {
    // Loading goes through the load panel: the save panel would offer to overwrite a save.
    if (manager) {
      Show(manager->PopupCanvas, false);
      Show(manager->Popup2, false);
    }
    HideLists();
    openLoadPanel();
  } else if (name == "Save" || name == "Load") {
    if (manager) {
      Show(manager->PopupCanvas, false);
      Show(manager->Popup2, false);
    }
    GetScript* script = GetScript::ins.get();
    if (script && script->SelectIng()) {
      PopupManager::Keep(Tr("save.title"), Tr("save.duringChoice"));
      return;
    }
    if (manager) manager->CheckStateStory();
    OpenSavePanel();
  } else if (name == "Side") {
    app().scenes().Load("MyVell");
  } else if (name == "prologue") {
    app().scenes().Load("Main");
  }
}

void Menu::OpenSavePanel() {
  HideLists();
  Show(SavePanel, true);
  Show(MenuBtn, false);
  app().transcript().Write("panel", "save");
}

void Menu::ClickBack() {
  Show(SettingUI, false);
  Show(SavePanel, false);
  HideLists();
  Show(langPanel, false);
  Show(MenuBtn, true);
  if (StoryManager* manager = StoryManager::ins.get()) Show(manager->Popup, false);
}

void Menu::ShowCoinPanel() {
  if (PopupManager* popups = PopupManager::ins.get()) popups->ShowCoinShop();
  if (PopupManager* popups = PopupManager::ins.get())
    if (engine::Object* strip = popups->object().Find("PopUp/CoinState")) {
      strip->SetActive(true);
      strip->SetAsLastSibling();  // the balance shows over the shop, as on the shop screen
    }
}

}  // namespace game
