#include "game/shop/OfferwallHandler.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/platform/OfferwallSdk.h"
#include "game/common/PopupManager.h"
#include "game/common/UiText.h"
#include "game/shop/CoinPurchase.h"
#include "game/shop/OfferwallScript.h"

namespace game {

using engine::Cat;
using engine::Log;

void OfferwallHandler::onReturnQueryPoint(long long point) {
  Log::Info(Cat("##### onReturnQueryPoint ", point));
  if (point == 0) return;
  // Any other value, negative included, is the service's to settle.
  if (engine::OfferwallSdk* sdk = OfferwallScript::Sdk(app()))
    sdk->WithdrawPoints(point, "Coin", kOfferwallHandlerName);
}

void OfferwallHandler::onReturnWithdrawPoints(long long point) {
  Log::Info(Cat("보상 : ", point));
  if (point <= 0) return;
  // The offerwall service has granted the coins on the game server by now.
  PopupManager::Keep(Tr("shop.free.title"), Tr("shop.offerwall.given", {std::to_string(point)}));
  app().transcript().Write("reward", std::to_string(point));
  CoinPurchase::Refresh();
}

void OfferwallHandler::onReturnPurchaseItem(long long curPoint, long long seqId) {
  Log::Info(Cat("##### onReturnPurchaseItem point = ", curPoint));
  Log::Info(Cat("##### onReturnPurchaseItem seqId = ", seqId));
}

void OfferwallHandler::onClose(int) {
  Log::Info("Close");
  CoinPurchase::Refresh();
  engine::OfferwallSdk* sdk = OfferwallScript::Sdk(app());
  if (!sdk) return;
  // Off the popup stack however it closed, so the next back press reaches what lies below.
  if (PopupManager* popups = PopupManager::ins.get()) popups->HidePopUP(sdk->OfferView());
  sdk->QueryPublishState(kOfferwallHandlerName);
  // Leaving the offer list is where a phone resumes the app: the points earned are collected.
  if (OfferwallScript* wall = OfferwallScript::Instance()) wall->CoinCheck();
}

}  // namespace game
