#pragma once
// The popup layer every screen uses (on "KeepGoingObject", which survives scene changes): the
// stack of open popups that the back key walks, the one-message keep popup, the game-end
// popup and the coin shop panel. The newest instance is the registered one.
#include <functional>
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
  // Runs once when the keep popup now shown is closed with OK (a new keep popup drops it).
  std::function<void()> nextOkAction;

  void ShowPopUP(engine::Object* popup);
  void HidePopUP(engine::Object* popup);
  void ShowKeepPopUP(const std::string& title, const std::string& content);
  void ShowKeepPopUP(const std::string& title, const std::string& content,
                     const std::string& leftBtnTxt, const std::string& rightBtnTxt);
  void OkBtn();
  void GameEnd();
  void ShowCoinShop();

  // Shows the keep popup on the registered popup layer (logged when there is none).
  static void Keep(const std::string& title, const std::string& content);

  // A screen whose back key does something of its own (the gallery goes back to the lobby)
  // registers it here: with no popup open, the back key runs it instead of the game-end
  // popup. It lapses with its owner.
  void SetScreenBack(const engine::Behaviour& owner, std::function<void()> action);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Prune();
  engine::LifetimeWatch screenBackOwner_;
  std::function<void()> screenBack_;
};

}  // namespace game
