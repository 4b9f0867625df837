/*
 * Decides what a press of the back key closes on the story screen. Awake registers HandleBackKey
 * with the popup layer, and the handler tests the open layers from front to back, returning after
 * the first match. The order of the tests is therefore the closing order.
 */
#include "game/story/EscapeController.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/common/PopupManager.h"
#include "game/story/HistoryPanel.h"
#include "game/story/Menu.h"
#include "game/story/Menu_InPreview.h"
#include "game/story/StoryManager.h"

namespace game {

using engine::ActiveInHierarchy;

namespace {

void Hide(const engine::Ref<engine::Object>& object) {
  if (engine::Object* o = object.get()) o->SetActive(false);
}

}  // namespace

void EscapeController::Awake() {
  // The popup layer closes its own popups first and hands every other press to this.
  if (PopupManager* popups = PopupManager::ins.get())
    popups->SetScreenBack(*this, [this] { HandleBackKey(); });
}

void EscapeController::HandleBackKey() {
  engine::Log::Info(std::string(StoryManager::story()));
  StoryManager* manager = StoryManager::ins.get();
  Menu* menu = Menu::ins.get();
  // The history panel sits with the story's controllers.
  HistoryPanel* history = manager ? manager->object().GetComponent<HistoryPanel>() : nullptr;
  if (history && history->IsOpen()) return history->Close();
  // Tested before the load panel: with both open, the first press hides the popup and the second
  // the panel.
  if (ActiveInHierarchy(loadPopup1)) return Hide(loadPopup1);
  if (ActiveInHierarchy(loadPopup2)) return Hide(loadPopup2);
  if (manager && ActiveInHierarchy(manager->SavePopup)) return manager->CancelStory("save");
  if (ActiveInHierarchy(buyPopup)) return Hide(buyPopup);
  if (manager && ActiveInHierarchy(manager->PopupCanvas)) return manager->x();
  if (menu && (ActiveInHierarchy(savePanel) || ActiveInHierarchy(menu->SettingUI)))
    return menu->ClickBack();
  if (ActiveInHierarchy(loadPanel)) {
    // The menu lists go with the panel, so the next press opens the menu instead of closing a
    // leftover list.
    Hide(loadPanel);
    if (menu) {
      Hide(menu->Menulist);
      Hide(menu->SideMenuList);
    }
    return;
  }
  if (ActiveInHierarchy(preview)) {
    // The press is used up here even without a Menu_InPreview, so the story menu stays untouched.
    if (auto* previewMenu = preview->GetComponent<Menu_InPreview>()) previewMenu->ClickMenu("Home");
    return;
  }
  if (menu) menu->ToggleFromBackKey();
}

}  // namespace game
