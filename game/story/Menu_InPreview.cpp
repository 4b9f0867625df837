/*
 * Flips the list and bg2 together and the puppet box the opposite way, and leaves the popup and
 * the save panel to StoryManager.
 */
#include "game/story/Menu_InPreview.h"

#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "game/story/StoryManager.h"

namespace game {

void Menu_InPreview::Start() {
  Show(Menulist, false);
  Show(bg2, false);
}

void Menu_InPreview::ShowMenuList() {
  const bool opening = !toggleShow;
  toggleShow = !toggleShow;
  Show(bg2, opening);
  Show(Menulist, opening);
  Show(PuppetBox, !opening);
  if (opening) app().transcript().Write("panel", "preview menu");
}

// Both entries set the closed state directly rather than flip it, so the menu ends closed whatever
// toggleShow was; other names change nothing.
void Menu_InPreview::ClickMenu(const std::string& name) {
  StoryManager* manager = StoryManager::ins.get();
  if (name == "Home") {
    Show(bg2, false);
    Show(Menulist, false);
    toggleShow = false;
    Show(PuppetBox, true);
    Show(previewPopup, true);
    if (manager) {
      manager->ShowPopup2("save_out");
    }
  } else if (name == "Save") {
    Show(bg2, false);
    Show(Menulist, false);
    toggleShow = false;
    Show(PuppetBox, true);
    if (manager) manager->ShowSavePanel();
  }
}

}  // namespace game
