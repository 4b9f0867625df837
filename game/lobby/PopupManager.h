#pragma once
// The popup layer every screen uses (on "KeepGoingObject", which survives scene changes): the
// stack of open popups that the back key walks, the one-message keep popup, the game-end
// popup and the coin shop panel. The newest instance is the registered one.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
class Text;
}  // namespace engine

namespace game {

class PopupManager : public engine::Behaviour {
 public:
  static inline engine::Ref<PopupManager> ins;

  std::vector<engine::Ref<engine::Object>> activePopups;  // the most recent last
  engine::Ref<engine::Object> keepPopup;
  engine::Ref<engine::Text> keepTitleTxt, keepContentTxt;
  engine::Ref<engine::Object> keep_L_Btn, keep_R_Btn;
  engine::Ref<engine::Text> keep_LBtnTxt, keep_RBtnTxt;
  engine::Ref<engine::Object> gameEndPopup;
  engine::Ref<engine::Object> coinShopPopup;
  std::string type;  // "LackCoin": the keep popup reports too few coins; OK opens the shop
  // A screen that leaves on the back key (the wardrobe): while it is there and no popup is
  // open, the back key is the screen's, and the game-end popup is not shown.
  engine::Ref<engine::Behaviour> backKeyScreen;

  void ShowPopUP(engine::Object* popup);
  bool HasOpenPopups();
  void HidePopUP(engine::Object* popup);
  void ShowKeepPopUP(const std::string& title, const std::string& content);
  void ShowKeepPopUP(const std::string& title, const std::string& content,
                     const std::string& leftBtnTxt, const std::string& rightBtnTxt);
  void OkBtn();
  void GameEnd();
  void ShowCoinShop();

  // Shows the keep popup on the registered popup layer (logged when there is none).
  static void Keep(const std::string& title, const std::string& content);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Prune();
};

}  // namespace game
