/*
 * Builds the popup layer on the first call and hands back the same object on later ones.
 * PopupManager on the root looks after general messages and the quit question, CoinPurchase the
 * coin strip, and PurchaseRunner the message about a failed purchase. Each gets pointers to its
 * own widgets, and the buttons call back into it. The shop, the settings and the offerwall are
 * filled in by separate builders that receive a parent to build under.
 */
#include "game/scenes/KeepGoingObject.h"

#include "engine/core/App.h"
#include "engine/ui/Button.h"
#include "game/common/GameManager.h"
#include "game/common/PopupManager.h"
#include "game/common/SceneKit.h"
#include "game/scenes/SettingPanel.h"
#include "game/scenes/ShopPanel.h"
#include "game/shop/CoinPurchase.h"
#include "game/shop/PurchaseRunner.h"

namespace game {

using engine::Color;
using engine::Object;

engine::Object* EnsureKeepGoingObject(engine::App& app) {
  // The lookup goes by name, so it has to match the name given to the canvas below. Without this
  // return, a second scene would add a second set of popups.
  if (Object* existing = app.FindObject("KeepGoingObject")) return existing;
  Object* root = kit::CanvasRoot(app, "KeepGoingObject", 100);
  // Lets the root outlive its scene, which is why the lookup above can find it from the next one.
  root->AddComponent<DontDestroy>();
  auto& popups = root->AddComponent<PopupManager>();
  Object* layer = kit::Fill(root, "PopUp");

  Object* keep = kit::Dialog(layer, "popup", "", "");
  popups.keepPopup = keep;
  popups.keepTitleTxt = keep->Find("title")->GetComponent<engine::Text>();
  popups.keepContentTxt = keep->Find("content")->GetComponent<engine::Text>();
  auto& ok = kit::PushButton(keep, "ok", Ui("common.ok"), kit::kCenter, {0, 140}, {220, 80});
  ok.onClick.AddListener(&popups, [&popups] { popups.OkBtn(); });
  // The side buttons share a row with OK and start hidden. OK covers x -110 to 110, left -270 to
  // -50 and right 50 to 270, so OK cannot be shown with either of them without overlapping.
  auto& left = kit::PushButton(keep, "left", "", kit::kCenter, {-160, 140}, {220, 80});
  auto& right = kit::PushButton(keep, "right", "", kit::kCenter, {160, 140}, {220, 80});
  popups.keep_L_Btn = &left.object();
  popups.keep_R_Btn = &right.object();
  // The labels are kept besides the button objects because both buttons are created with empty
  // text.
  popups.keep_LBtnTxt = left.object().Find("Text")->GetComponent<engine::Text>();
  popups.keep_RBtnTxt = right.object().Find("Text")->GetComponent<engine::Text>();
  left.object().SetActive(false);
  right.object().SetActive(false);

  // The coin state panel: the balance, the way to the coin shop and a close button. A strip
  // at the top, so the screen under it keeps its touches.
  Object* coinState =
      kit::Box(layer, "CoinState", {0.5f, 0}, {0, 60}, {720, 100}, Color::Rgb(40, 28, 44, 0.9f));
  kit::Label(coinState, "coinLabel", Ui("coins.label"), {0, 0.5f}, {80, 0}, {120, 60}, 28).color =
      Color::White();
  auto& coinText = kit::Label(coinState, "CoinText", "", {0, 0.5f}, {220, 0}, {160, 60}, 32);
  coinText.color = Color::White();
  auto& coins = coinState->AddComponent<CoinPurchase>();
  coins.Bind(coinText);
  // Offsets from the right edge are negative: this button covers -295 to -145 and the close button
  // -130 to -10, a gap of 15.
  auto& charge = kit::PushButton(coinState, "CoinShopBtn", Ui("coins.charge"), {1, 0.5f}, {-220, 0},
                                 {150, 70});
  charge.onClick.AddListener(&coins, [&coins] { coins.ShowCoinShop(); });
  auto& close =
      kit::PushButton(coinState, "BackBtn", Ui("common.close"), {1, 0.5f}, {-70, 0}, {120, 70});
  close.onClick.AddListener(&coins, [&coins] { coins.BackButton(); });
  coinState->SetActive(false);
  Object* shop = kit::Fill(layer, "Shop", kit::kDim);
  shop->SetActive(false);
  BuildShopPanel(shop);
  popups.coinShopPopup = shop;
  BuildSettingPanel(layer);
  BuildOfferwall(root);

  // The purchase message: what went wrong after coins were spent, and the retry of the record.
  auto& purchases = root->AddComponent<PurchaseRunner>();
  // PurchaseRunner sits on the lasting root and not on this message, so hiding the message does
  // not switch off the component that retries the record.
  Object* failed = kit::Dialog(layer, "PurchaseMessage", "", "");
  purchases.failPopup = failed;
  purchases.failTitle = failed->Find("title")->GetComponent<engine::Text>();
  purchases.failContent = failed->Find("content")->GetComponent<engine::Text>();
  auto& retry =
      kit::PushButton(failed, "retry", Ui("common.retry"), kit::kCenter, {-130, 140}, {220, 80});
  retry.onClick.AddListener(&purchases, [&purchases] { purchases.RetryRecord(); });
  auto& closeMessage =
      kit::PushButton(failed, "close", Ui("common.close"), kit::kCenter, {130, 140}, {220, 80});
  closeMessage.onClick.AddListener(&purchases, [&purchases] { purchases.CloseMessage(); });
  failed->SetActive(false);

  Object* end = kit::Dialog(layer, "GameEnd", Ui("quit.title"), Ui("quit.question"));
  popups.gameEndPopup = end;
  auto& quit =
      kit::PushButton(end, "confirm", Ui("quit.yes"), kit::kCenter, {-130, 140}, {220, 80});
  quit.onClick.AddListener(&popups, [&popups] { popups.GameEnd(); });
  auto& stay = kit::PushButton(end, "cancel", Ui("quit.no"), kit::kCenter, {130, 140}, {220, 80});
  stay.onClick.AddListener(&popups, [&popups, end] { popups.HidePopUP(end); });
  return root;
}

}  // namespace game
