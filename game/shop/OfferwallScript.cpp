/*
 * Connects the game to the offerwall SDK in both directions. Requests go out with a handler name,
 * and their answers come back as events that Update drains and passes to the OfferwallHandler on
 * the object of that name. The handler calls back into the SDK and into CoinCheck, so one query
 * can lead to a withdrawal, whose own event then reports the reward. Without an SDK nothing is
 * sent and Update does nothing.
 */
#include "game/shop/OfferwallScript.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/OfferwallSdk.h"
#include "game/common/GameManager.h"
#include "game/common/PopupManager.h"
#include "game/common/ServerTool.h"
#include "game/common/UiText.h"
#include "game/shop/OfferwallHandler.h"

namespace game {

using engine::Cat;
using engine::Log;

namespace {
constexpr double kAfterCheckSeconds = 2;
constexpr int kListAll = -1;
constexpr int kFirstRedStyle = 9;
}  // namespace

engine::OfferwallSdk* OfferwallScript::Sdk(engine::App& app) {
  return app.services().Get<engine::OfferwallSdk>();
}

OfferwallScript* OfferwallScript::Instance() {
  PopupManager* layer = PopupManager::ins.get();
  return layer ? layer->object().GetComponentInChildren<OfferwallScript>(true) : nullptr;
}

void OfferwallScript::Start() {
  // The service knows the player by the name given here, so the name comes before the first
  // point query.
  SetUserName(ServerTool::GetUID());
  if (engine::OfferwallSdk* sdk = Sdk(app())) sdk->QueryPoints(kOfferwallHandlerName);
}

void OfferwallScript::SetUserName(const std::string& userName) {
  if (engine::OfferwallSdk* sdk = Sdk(app())) sdk->SetUserName(userName);
}

void OfferwallScript::OfferwallBtn() {
  Log::Info("Offerwall Ad");
  engine::OfferwallSdk* sdk = Sdk(app());
  if (!sdk) {
    Log::Warning("no offerwall on this device");
    return;
  }
  sdk->SetLanguage(GameManager::CurrentLang());
  sdk->ShowOfferwallPopup(Tr("offerwall.title"), kListAll, kOfferwallHandlerName, kFirstRedStyle);
  app().transcript().Write("panel", "Offerwall");
  // On the popup stack, so the back key closes it like any popup of the game.
  if (engine::Object* view = sdk->OfferView())
    if (PopupManager* popups = PopupManager::ins.get()) popups->ShowPopUP(view);
}

// Requests made while an earlier check is still waiting are dropped, not queued.
void OfferwallScript::CoinCheck() {
  if (checking_) return;
  StartTask(CoinCheckTask());
}

engine::Task<> OfferwallScript::CoinCheckTask() {
  checking_ = true;
  if (engine::OfferwallSdk* sdk = Sdk(app())) sdk->QueryPoints(kOfferwallHandlerName);
  // The wait does not hold for the answer, which arrives through Update; it only spaces the
  // queries. A second call 1 s after the first sends nothing, one after 3 s queries again.
  co_await engine::Seconds(kAfterCheckSeconds);
  checking_ = false;
}

void OfferwallScript::Update() {
  engine::OfferwallSdk* sdk = Sdk(app());
  if (!sdk) return;
  for (const auto& event : sdk->TakeEvents()) {
    engine::Object* target = object().Find(event.handler);
    // The handler may sit outside this object's own hierarchy, so the whole app is searched next.
    if (!target) target = app().FindObject(event.handler);
    auto* handler = target ? target->GetComponent<OfferwallHandler>() : nullptr;
    if (!handler) {
      Log::Warning(Cat("offerwall: no handler ", event.handler));
      // Only this event is lost; the rest of the batch is still delivered.
      continue;
    }
    using Kind = engine::OfferwallEvent::Kind;
    switch (event.kind) {
      case Kind::QueryPoint:
        // For 30 points the handler asks to withdraw 30; the WithdrawPoints event that answers
        // shows the popup and refreshes the balance.
        handler->onReturnQueryPoint(event.point);
        break;
      case Kind::WithdrawPoints:
        handler->onReturnWithdrawPoints(event.point);
        break;
      case Kind::PurchaseItem:
        handler->onReturnPurchaseItem(event.point, event.seqId);
        break;
      case Kind::Close:
        handler->onClose(event.closeType);
        break;
    }
  }
}

}  // namespace game
