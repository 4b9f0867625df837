// The popup layer every screen shares: the back key walks the open popups, the keep popup's OK.
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "game/ResetProcessState.h"
#include "game/common/PopupManager.h"
#include "game/common/SceneKit.h"
#include "game/scenes/KeepGoingObject.h"
#include "game/scenes/Survivors.h"
#include "tests/harness/Harness.h"

namespace {

// Each test gets its own harness with two small scenes. Main holds the managers, the popup layer
// and the menu bar; Shop is a bare canvas that exists as a destination for the coin test.
class PopupLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    // Managers are reached through statics such as PopupManager::ins, which outlive a test, so
    // state left by the previous one is cleared first.
    game::ResetProcessState();
    auto lobby = [](engine::App& app) {
      game::EnsureGameManager(app);
      game::EnsureKeepGoingObject(app);
      game::EnsureMenuBar(app)->SetActive(true);
      game::kit::CanvasRoot(app, "Lobby");
    };
    h.app().scenes().Register("Main", lobby);
    h.app().scenes().Register("Shop", [](engine::App& app) { game::kit::CanvasRoot(app, "Shop"); });
    h.app().scenes().Load("Main");
    h.Frames(2);
  }
  // Takes a path below PopUp, so "popup/left" asks about one button.
  bool Shown(const std::string& popup) { return h.IsShown("KeepGoingObject/PopUp/" + popup); }
  harness::Harness h;
};

TEST_F(PopupLayer, TheBackKeyTogglesTheGameEndPopupWhenNothingIsOpen) {
  h.PressBack();
  EXPECT_TRUE(Shown("GameEnd"));
  h.PressBack();
  EXPECT_FALSE(Shown("GameEnd"));
  h.PressBack();
  EXPECT_TRUE(Shown("GameEnd"));
  EXPECT_EQ(h.app().transcript().Lines().back(), "popup 앱 종료 | 아가씨 이만 저택을 소등할까요?");
}

TEST_F(PopupLayer, TheBackKeyClosesTheLastPopupFirst) {
  game::PopupManager::ins->ShowKeepPopUP("Error", "네트워크가 원할하지 않습니다.");
  EXPECT_TRUE(Shown("popup"));
  EXPECT_EQ(h.TextOf("KeepGoingObject/PopUp/popup/title"), "Error");
  // Without button texts the side buttons stay hidden.
  EXPECT_FALSE(Shown("popup/left"));
  h.PressBack();
  EXPECT_FALSE(Shown("popup"));
  // One press does one thing: it closes the popup without also opening the game-end one.
  EXPECT_FALSE(Shown("GameEnd"));
}

TEST_F(PopupLayer, OkEmptiesTheStackSoTheNextBackShowsTheGameEnd) {
  game::PopupManager::ins->ShowKeepPopUP("네트워크", "네트워크가 원할하지 않습니다.", "왼쪽",
                                         "오른쪽");
  EXPECT_TRUE(Shown("popup/left"));
  EXPECT_EQ(h.TextOf("KeepGoingObject/PopUp/popup/right"), "오른쪽");
  ASSERT_TRUE(h.Click("KeepGoingObject/PopUp/popup/ok"));
  EXPECT_FALSE(Shown("popup"));
  // An entry left in the list would use up the next back press, and the game-end popup would not
  // appear.
  EXPECT_TRUE(game::PopupManager::ins->activePopups.empty());
  h.PressBack();
  EXPECT_TRUE(Shown("GameEnd"));
}

TEST_F(PopupLayer, OkOnACoinShortageOpensTheShop) {
  // Set before the popup is shown; OK acts on it and clears it, so a later popup's OK does not
  // lead to the shop again.
  game::PopupManager::ins->type = "LackCoin";
  game::PopupManager::ins->ShowKeepPopUP("코인 부족", "코인이 부족합니다.");
  ASSERT_TRUE(h.Click("KeepGoingObject/PopUp/popup/ok"));
  h.Step();
  EXPECT_EQ(h.app().scenes().Current(), "Shop");
  EXPECT_EQ(game::PopupManager::ins->type, "");
  EXPECT_TRUE(h.Find("KeepGoingObject"));  // the layer survives the scene change
}

}  // namespace
