/*
 * Opens and closes popups through a list of references, which the back key empties from its end.
 * ShowPopUP and HidePopUP change that list and the popup's active state together, and the keep,
 * coin shop and game-end popups all go through them. The keep popup is one shared object: each
 * message replaces its texts, hides its two side buttons and drops the pending OK action.
 */
#include "game/common/PopupManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "game/common/GameManager.h"
#include "game/common/MainMenu.h"
#include "game/common/Platform.h"
#include "game/common/SceneKit.h"

namespace game {

void PopupManager::Awake() {
  ins = this;  // the newest popup layer takes over
}

// References that have gone empty are dropped, so the last entry that the back key takes is a real
// popup.
void PopupManager::Prune() {
  std::erase_if(activePopups, [](const engine::Ref<engine::Object>& p) { return !p; });
}

void PopupManager::ShowPopUP(engine::Object* popup) {
  if (!popup) return;
  Prune();
  if (std::find(activePopups.begin(), activePopups.end(), engine::Ref<engine::Object>(popup)) ==
      activePopups.end())
    activePopups.emplace_back(popup);
  popup->SetAsLastSibling();  // the newest popup draws over the ones before it
  // Showing an open popup again raises it without a second list entry or transcript line.
  if (popup->activeSelf()) return;
  popup->SetActive(true);
  // The keep popup's line was already written by ShowKeepPopUP, which logs even when the popup is
  // open and only its message changes.
  if (popup != keepPopup.get()) {
    std::string title = kit::TextOfChild(*popup, "title");
    std::string content = kit::TextOfChild(*popup, "content");
    app().transcript().Write(
        "popup", title.empty() && content.empty() ? popup->name() : title + " | " + content);
  }
}

void PopupManager::HidePopUP(engine::Object* popup) {
  if (!popup) return;
  std::erase_if(activePopups,
                [popup](const engine::Ref<engine::Object>& p) { return !p || p.get() == popup; });
  // The coin-shortage mark belongs to the keep popup on show: however it closes (OK, the
  // back key), a later unrelated OK must not open the shop.
  if (popup == keepPopup.get()) type.clear();
  if (popup->activeSelf()) popup->SetActive(false);
}

void PopupManager::ShowKeepPopUP(const std::string& title, const std::string& content) {
  if (keepTitleTxt) keepTitleTxt->text = title;
  if (keepContentTxt) keepContentTxt->text = content;
  if (keep_L_Btn) keep_L_Btn->SetActive(false);
  if (keep_R_Btn) keep_R_Btn->SetActive(false);
  // An action for this message has to be set after this call; one set before it is lost here.
  nextOkAction = nullptr;
  app().transcript().Write("popup", title + " | " + content);
  ShowPopUP(keepPopup.get());
}

void PopupManager::ShowKeepPopUP(const std::string& title, const std::string& content,
                                 const std::string& leftBtnTxt, const std::string& rightBtnTxt) {
  ShowKeepPopUP(title, content);
  if (keep_LBtnTxt) keep_LBtnTxt->text = leftBtnTxt;
  if (keep_RBtnTxt) keep_RBtnTxt->text = rightBtnTxt;
  if (keep_L_Btn) keep_L_Btn->SetActive(true);
  if (keep_R_Btn) keep_R_Btn->SetActive(true);
}

void PopupManager::OkBtn() {
  // Read first, because HidePopUP clears type when it closes the keep popup.
  const bool lackCoin = type == "LackCoin";
  HidePopUP(keepPopup.get());
  // The popup is closed and the member emptied before the action runs, so the action may show
  // another keep popup and set a new action without either being undone here.
  if (auto action = std::exchange(nextOkAction, nullptr)) action();
  if (!lackCoin) return;
  if (GameManager::ins && GameManager::ins->mainMenu)
    GameManager::ins->mainMenu->MoveScene("Shop");
  else
    engine::Log::Warning("no menu bar to move to the shop with");
}

void PopupManager::GameEnd() {
  QuitApp(app());
}

void PopupManager::ShowCoinShop() {
  ShowPopUP(coinShopPopup.get());
  app().transcript().Write("panel", "coin shop");
}

void PopupManager::Keep(const std::string& title, const std::string& content) {
  if (ins)
    ins->ShowKeepPopUP(title, content);
  else
    engine::Log::Warning(engine::Cat("no popup layer for: ", title));
}

void PopupManager::SetScreenBack(const engine::Behaviour& owner, std::function<void()> action) {
  screenBackOwner_ = owner.GetLifetime();
  screenBack_ = std::move(action);
}

void PopupManager::Update() {
  if (!app().input().backDown) return;
  Prune();
  if (!activePopups.empty()) {
    // Hiding also removes the entry. With A and then B opened, the first press closes B, the
    // second A, and the third reaches the screen's own action or the game-end popup.
    HidePopUP(activePopups.back().get());
  } else if (screenBack_ && !screenBackOwner_.expired()) {
    auto action = screenBack_;  // it may load a scene that registers another
    action();
  } else {
    ShowPopUP(gameEndPopup.get());
  }
}

}  // namespace game
