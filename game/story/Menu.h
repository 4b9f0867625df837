#pragma once
// The story screen's menu: one list per story kind (main, side, prologue) opened by the menu
// button or the back key, with the way home (offering to save first), the settings panel and
// the save panel, and the coin balance label. Opening a list stops auto mode.
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"

namespace engine {
class Object;
class Text;
}  // namespace engine

namespace game {

class Menu : public engine::Behaviour {
 public:
  static inline engine::Ref<Menu> ins;

  engine::Ref<engine::Object> Menulist, SideMenuList, menu_prologue, MenuBtn;
  // The settings panel and its language list: the settings screen's builder fills the
  // object "SettingUI" of the story screen; the menu only shows and hides it.
  engine::Ref<engine::Object> SettingUI, langPanel;
  engine::Ref<engine::Object> SavePanel;
  // Opens the story screen's load panel (the lobby's), which "Load" opens; the builder gives it.
  std::function<void()> openLoadPanel;
  engine::Ref<engine::Text> Ok, Cancel;  // the labels of the story screen's two-button popup
  engine::Ref<engine::Text> coinText;
  bool toggleShow = false;  // the menu list of the story kind is open

  void ShowMenuList();
  // "Home", "Setting", "Save", "Load" (the story screen's load panel), "Side", "prologue"; any
  // other name does nothing.
  void ClickMenu(const std::string& name);
  void ClickBack();  // the back buttons of the settings panel and the save panel
  void ShowCoinPanel();
  void CoinRefresh();
  // CoinRefresh on the registered menu, if there is one.
  static void Refresh();

  // The save panel opened (lists hidden, menu button hidden).
  void OpenSavePanel();
  // The back key's last case: flips the list of the story kind.
  void ToggleFromBackKey();
  // Hides the three lists (an entry that opens something else).
  void HideLists();

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Task<> ReadCoins();
  engine::Object* CurrentList() const;
  bool ListShown() const;
  void StopAutoMode();
  void ShowList(engine::Object* list, bool shown);
};

}  // namespace game
