#include "game/story/BuySlot.h"

#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "game/common/PopupManager.h"
#include "game/common/UiText.h"
#include "game/shop/PurchaseRunner.h"
#include "game/shop/SlotPurchase.h"
#include "game/story/Menu.h"
#include "game/story/StoryManager.h"

namespace game {

void BuySlot::OnBuySlotPopup() {
  if (buyPopup) buyPopup->SetActive(true);
  app().transcript().Write("popup", Tr("slots.buy.title") + " | " + Tr("slots.buy.question"));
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
      popups->ShowKeepPopUP(Tr("coins.lack.titleSpaced"), Tr("slots.lackCoins"));
      // This shortage's OK leads on to the coin shop, once.
      popups->nextOkAction = [] {
        if (PopupManager* layer = PopupManager::ins.get()) layer->ShowCoinShop();
      };
      return;
    case SlotPurchaseOutcome::Full:
      PopupManager::Keep(Tr("slots.info"), Tr("story.slots.full"));
      return;
    case SlotPurchaseOutcome::Bought:
      PopupManager::Keep(Tr("common.bought"), Tr("story.slots.bought"));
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
