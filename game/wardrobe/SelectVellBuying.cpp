// The wardrobe's purchases: the question, the balance check, the spend and the record.
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/lobby/PopupManager.h"
#include "game/shop/CoinPurchase.h"
#include "game/shop/CoinRequests.h"
#include "game/shop/PurchaseRunner.h"
#include "game/startup/ServerRequest.h"
#include "game/startup/ServerTool.h"
#include "game/wardrobe/ItemSlot.h"
#include "game/wardrobe/SelectVell.h"

namespace game {

using engine::Cat;
using engine::Log;

namespace {

std::string KindWord(const std::string& category) {
  if (category == "clothes") return "의상";
  if (category == "background") return "배경";
  if (category == "accessory") return "장식";
  return "";
}

}  // namespace

void SelectVell::ClickPriceButton(const std::string& price, const std::string& item) {
  if (purchasing_) return;
  selectedPrice = price;
  selectedItem = item;
  AskPurchase(item, price, popup2.get());
}

void SelectVell::AskPurchase(const std::string& item, const std::string& price,
                             engine::Object* question) {
  if (!question) return;
  asked_ = {item, price, curCategory, curCh};
  std::string title, content;
  if (question == popup2.get()) {
    std::string word = KindWord(curCategory);
    title = word + " 구매";
    content = "아가씨\n 해당 " + word + "을 구매하시겠습니까?";
    if (popup2_title) popup2_title->text = title;
    if (popup2_content) popup2_content->text = content;
    if (popup2_okText) popup2_okText->text = "응, 살래";
    if (popup2_noText) popup2_noText->text = "아니";
  } else {
    title = "사이드 스토리";
    content = Cat("아가씨\n 이 ", KindWord(curCategory), "을 사면 사이드 스토리를 볼 수 있어요.\n ",
                  price, "코인에 구매하시겠습니까?");
    if (engine::Object* t = question->Find("title"))
      if (auto* text = t->GetComponent<engine::Text>()) text->text = title;
    if (engine::Object* c = question->Find("content"))
      if (auto* text = c->GetComponent<engine::Text>()) text->text = content;
  }
  question->SetActive(true);
  app().transcript().Write("popup", title + " | " + content);
}

void SelectVell::ClickPurchaseOk() {
  // One purchase at a time: a second tap while the first is under way spends nothing.
  if (purchasing_) return;
  if (popup2) popup2->SetActive(false);
  if (sideBuyPopup) sideBuyPopup->SetActive(false);
  if (asked_.item.empty()) return;
  Purchase purchase = asked_;
  asked_ = {};
  purchasing_ = true;
  SetPurchaseButtons(false);
  CheckCoinInfo(std::move(purchase));
}

void SelectVell::HidePopup() {
  if (popup) popup->SetActive(false);
  if (popup2) popup2->SetActive(false);
}

void SelectVell::ShowPopupMessage(const std::string& title, const std::string& content,
                                  bool withOk) {
  if (popup_title) popup_title->text = title;
  if (popup_content) popup_content->text = content;
  if (popup_ok) popup_ok->SetActive(withOk);
  if (popup) popup->SetActive(true);
  app().transcript().Write("popup", title + " | " + content);
}

void SelectVell::SetPurchaseButtons(bool enabled) {
  for (auto* ok : {popup2_ok.get(), sideBuyPopup_ok.get()})
    if (ok) ok->interactable = enabled;
  for (auto& slot : slots)
    if (slot && slot->slotInBtn) slot->slotInBtn->interactable = enabled;
}

void SelectVell::EndPurchase(const std::string& title, const std::string& content) {
  purchasing_ = false;
  SetPurchaseButtons(true);
  if (!title.empty()) ShowPopupMessage(title, content, true);
}

void SelectVell::CheckCoinInfo(Purchase purchase) {
  auto price = ParseBoundedInt(purchase.price, 1, kMaxCoins);
  if (!price) {
    Log::Warning(Cat("not a price: ", purchase.price));
    EndPurchase("구매 실패", "구매할 수 없는 항목입니다.");
    return;
  }
  PurchaseOrder order;
  order.key = PurchaseKey(purchase);
  order.price = *price;
  order.record = SavePurchaseItem(purchase);
  // The progress message once the balance covers the price; this screen may be gone by then.
  order.beforeSpend = [self = engine::Ref<SelectVell>(this)](PurchaseOrder&) -> engine::Task<int> {
    if (self)
      self->ShowPopupMessage("구매 진행중", "구매 진행중입니다.\n 잠시만 기다려주세요.", false);
    co_return 0;
  };
  bool started = PurchaseRunner::Start(
      std::move(order), this,
      [this, purchase](const PurchaseResult& result) { PurchaseEnded(purchase, result); });
  if (!started) EndPurchase("", "");
}

void SelectVell::PurchaseEnded(const Purchase& purchase, const PurchaseResult& result) {
  switch (result.outcome) {
    case PurchaseOutcome::BalanceFailed:
      EndPurchase("구매 실패", "코인 정보를 불러오지 못했습니다.\n 잠시 후 다시 시도해 주세요.");
      return;
    case PurchaseOutcome::ShortOfCoins:
      EndPurchase("", "");
      if (PopupManager* layer = PopupManager::ins.get()) {
        layer->type = "LackCoin";
        layer->ShowKeepPopUP("코인 부족", "코인이 부족합니다. 코인을 충전해주세요.");
      }
      return;
    case PurchaseOutcome::SpendRefused:
      EndPurchase("구매 실패", "구매하지 못했습니다.\n 코인은 사용되지 않았습니다.");
      return;
    case PurchaseOutcome::Recorded:
      Log::Info("save ok");
      app().transcript().Write("bought", purchase.item);
      CoinPurchase::Refresh();
      LoadList(purchase.category == "background" ? 0 : std::stoi(purchase.ch), purchase.category);
      EndPurchase("구매 완료", "의상구매가 완료되었습니다.");
      return;
    default:
      // Told by the purchase message (with its retry of the record), or nothing was sent.
      HidePopup();
      EndPurchase("", "");
      return;
  }
}

std::string SelectVell::PurchaseKey(const Purchase& purchase) {
  return Cat("wardrobe ", purchase.category, " ",
             purchase.category == "background" ? "0" : purchase.ch, " ", purchase.item);
}

PurchaseRecord SelectVell::SavePurchaseItem(const Purchase& purchase) {
  PurchaseRecord record;
  record.path = "get_myvell.php";
  record.fields = {{"mode", "set_myvell"},
                   {"uid", ServerTool::GetUID()},
                   {"ch", purchase.category == "background" ? "0" : purchase.ch},
                   {"category", purchase.category},
                   {"item", purchase.item},
                   {"price", purchase.price}};
  record.accept = RecordAcceptance::Ok;
  return record;
}

}  // namespace game
