#include "game/shop/BuySlot.h"

#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "game/lobby/PopupManager.h"
#include "game/shop/PurchaseRunner.h"
#include "game/shop/SlotPurchase.h"
#include "game/story/Menu.h"
#include "game/story/StoryManager.h"

namespace game {

void BuySlot::OnBuySlotPopup() {
  if (buyPopup) buyPopup->SetActive(true);
  app().transcript().Write("popup", "슬롯 구매 | 슬롯을 추가하시겠습니까?");
}

void BuySlot::SlotBuy() {
  if (buyPopup) buyPopup->SetActive(false);
  // The purchase runs on the popup layer: leaving the story mid-purchase does not cut it.
  PurchaseRunner::Start(SlotOrder(app(), [] { Menu::Refresh(); }), this,
                        [this](const PurchaseResult& result) { ShowOutcome(SlotOutcome(result)); });
}

void BuySlot::ShowOutcome(const SlotPurchaseResult& result) {
  PopupManager* popups = PopupManager::ins.get();
  switch (result.outcome) {
    case SlotPurchaseOutcome::ShortOfCoins:
      if (!popups) return;
      popups->ShowKeepPopUP("코인 부족", "보유하신 코인이 부족합니다. 코인을 충전해주세요.");
      // This shortage's OK leads on to the coin shop, once.
      popups->nextOkAction = [] {
        if (PopupManager* layer = PopupManager::ins.get()) layer->ShowCoinShop();
      };
      return;
    case SlotPurchaseOutcome::Full:
      PopupManager::Keep("슬롯 정보", "보유하신 슬롯이 꽉찼습니다.");
      return;
    case SlotPurchaseOutcome::Bought:
      PopupManager::Keep("구매 완료", "슬롯구매가 완료되었습니다.");
      if (StoryManager* manager = StoryManager::ins.get()) manager->CheckUserSlotCount();
      return;
    case SlotPurchaseOutcome::CountFailed:
    case SlotPurchaseOutcome::SpendFailed:
    case SlotPurchaseOutcome::AddFailed:  // the purchase message tells and offers the retry
    case SlotPurchaseOutcome::Busy:
      return;  // logged by the sequence
  }
}

}  // namespace game
