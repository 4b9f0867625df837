/*
 * Switches scenes from the menu bar and tints its entries to match; a request for the current
 * scene changes nothing.
 */
#include "game/common/MainMenu.h"

#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace game {

void MainMenu::MoveScene(const std::string& sceneName) {
  if (app().scenes().Current() == sceneName) return;
  OnOffBtns(false);
  ChangeMenuColor(sceneName);
  app().scenes().Load(sceneName);
}

void MainMenu::ChangeMenuColor(const std::string& name) {
  static constexpr engine::Color kGray = engine::Color::Rgb(128, 128, 128);
  // Stops at the shorter list: four names with three images colour three entries. A name that
  // matches no entry greys them all.
  for (size_t i = 0; i < menuName.size() && i < btnImg.size(); ++i)
    if (btnImg[i]) btnImg[i]->color = menuName[i] == name ? engine::Color::White() : kGray;
}

void MainMenu::OnOffBtns(bool state) {
  if (storyViewObj) storyViewObj->SetActive(state);
  if (prologueObj) prologueObj->SetActive(state);
}

void MainMenu::ShowPrologue() {
  if (onPrologue) onPrologue();
}

}  // namespace game
