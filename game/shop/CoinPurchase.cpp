/*
 * Reads the player's coin balance from the server, shows it on a label and records it in the
 * session, which CurCoin answers from without a request. Refresh lets other code ask for a new
 * reading through the static ins, and does nothing while no panel exists. The reading is a task,
 * so CurCoin keeps giving the earlier balance until the reply is in.
 */
#include "game/shop/CoinPurchase.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "game/common/PopupManager.h"
#include "game/common/StorySession.h"
#include "game/shop/CoinRequests.h"

namespace game {

using engine::Cat;
using engine::Log;

// Both statics outlive a panel; clearing reportedBalance lets the next balance be written to the
// transcript even if it equals the last one.
void CoinPurchase::ResetStatics() {
  ins = nullptr;
  reportedBalance.clear();
}

int CoinPurchase::CurCoin() {
  return Session().coins();
}

void CoinPurchase::Bind(engine::Text& coinText) {
  CoinText = &coinText;
}

void CoinPurchase::Awake() {
  ins = this;
  // The panel lies over whatever screen is shown; a new screen other than the shop (which shows
  // it itself) starts without it.
  app().scenes().onSceneLoaded.AddListener(this, [this](const std::string& scene) {
    if (scene != "Shop") object().SetActive(false);
  });
}

void CoinPurchase::Start() {
  RefreshCoin();
}

void CoinPurchase::RefreshCoin() {
  StartTask(ReadCoins());
}

void CoinPurchase::Refresh() {
  if (CoinPurchase* panel = ins.get()) panel->RefreshCoin();
}

engine::Task<> CoinPurchase::ReadCoins() {
  BalanceReply balance = co_await ReadBalance(app());
  if (!balance.coins) co_return;  // the panel and the cache keep their values
  Log::Info(Cat("getCoinInfo : ", LogSafeUrl(balance.reply.url), " ", balance.reply.text));
  Log::Info(Cat("coin 몇개? ", *balance.coins));
  ShowBalance(app(), CoinText.get(), std::to_string(*balance.coins));  // leading zeros dropped
  Session().RecordBalance(*balance.coins);
}

void CoinPurchase::ShowBalance(engine::App& app, engine::Text* label, const std::string& text) {
  if (!label) return;
  label->text = text;
  // The label is set before this check, so two readings of 120 both fill it but write "coins 120"
  // once.
  if (text == reportedBalance) return;
  reportedBalance = text;
  app.transcript().Write("coins", text);
}

void CoinPurchase::ShowCoinState() {
  object().SetActive(true);
}

void CoinPurchase::ShowCoinShop() {
  if (PopupManager* popups = PopupManager::ins.get()) popups->ShowCoinShop();
}

void CoinPurchase::BackButton() {
  // In the shop the panel stays up, matching the scene listener in Awake.
  if (app().scenes().Current() == "Shop") return;
  object().SetActive(false);
}

}  // namespace game
