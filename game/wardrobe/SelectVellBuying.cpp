// The wardrobe's purchases: the question, the balance check, the spend and the record.
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/lobby/PopupManager.h"
#include "game/settings/UiText.h"
#include "game/shop/CoinPurchase.h"
#include "game/shop/CoinRequests.h"
#include "game/startup/ServerRequest.h"
#include "game/startup/ServerTool.h"
#include "game/wardrobe/ItemSlot.h"
#include "game/wardrobe/SelectVell.h"

namespace game {

using engine::Cat;
using engine::Log;

namespace {

// A record that did not reach the server is sent again this many times, a second apart: the
// coins are spent by then.
constexpr int kRecordAttempts = 3;

// The wardrobe's words for a category: "clothes", "accessory" or "background".
std::string KindKey(const std::string& prefix, const std::string& category) {
  return Cat(prefix, category == "background" || category == "accessory" ? category : "clothes");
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
  UiText title, content;
  if (question == popup2.get()) {
    title = Ui(KindKey("wardrobe.buy.title.", curCategory));
    content = Ui(KindKey("wardrobe.buy.question.", curCategory));
    ShowText(popup2_title.get(), title);
    ShowText(popup2_content.get(), content);
    ShowText(popup2_okText.get(), Ui("wardrobe.buy.yes"));
    ShowText(popup2_noText.get(), Ui("wardrobe.buy.no"));
  } else {
    title = Ui("wardrobe.sideStory");
    content = Ui(KindKey("wardrobe.sideStory.question.", curCategory), {price});
    if (engine::Object* t = question->Find("title"))
      ShowText(t->GetComponent<engine::Text>(), title);
    if (engine::Object* c = question->Find("content"))
      ShowText(c->GetComponent<engine::Text>(), content);
  }
  question->SetActive(true);
  app().transcript().Write("popup", Tr(title) + " | " + Tr(content));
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
  StartTask(CheckCoinInfo(std::move(purchase)));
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

engine::Task<> SelectVell::CheckCoinInfo(Purchase purchase) {
  BalanceReply balance = co_await ReadBalance(app());
  if (!balance.coins) {
    EndPurchase(Tr("wardrobe.buy.failed"), Tr("wardrobe.buy.noBalance"));
    co_return;
  }
  auto price = ParseBoundedInt(purchase.price, 0, kMaxCoins);
  if (!price) {
    Log::Warning(Cat("not a price: ", purchase.price));
    EndPurchase(Tr("wardrobe.buy.failed"), Tr("wardrobe.buy.notForSale"));
    co_return;
  }
  if (*balance.coins < *price) {
    Log::Info("코인 부족");
    EndPurchase("", "");
    if (PopupManager* layer = PopupManager::ins.get()) {
      layer->type = "LackCoin";
      layer->ShowKeepPopUP(Tr("coins.lack.titleSpaced"), Tr("settings.rename.lackCoins"));
    }
    co_return;
  }
  Log::Info("코인 충분");
  ShowPopupMessage(Tr("wardrobe.buying.title"), Tr("wardrobe.buying.message"), false);
  if (!co_await ConsumeCoin(purchase.price)) {
    EndPurchase(Tr("wardrobe.buy.failed"), Tr("wardrobe.buy.notSpent"));
    co_return;
  }
  for (int attempt = 1;; ++attempt) {
    ReplyKind recorded = co_await SavePurchaseItem(purchase);
    if (recorded == ReplyKind::Success) break;
    if (recorded == ReplyKind::Refused || attempt == kRecordAttempts) {
      EndPurchase(Tr("wardrobe.buy.failed"), Tr("wardrobe.buy.notRecorded"));
      co_return;
    }
    co_await engine::RealSeconds(1);
  }
  Log::Info("save ok");
  app().transcript().Write("bought", purchase.item);
  CoinPurchase::Refresh();
  LoadList(curCategory == "background" ? 0 : std::stoi(curCh), curCategory);
  EndPurchase(Tr("common.bought"), Tr("wardrobe.buy.done"));
}

engine::Task<bool> SelectVell::ConsumeCoin(std::string price) {
  auto amount = ParseBoundedInt(price, 1, kMaxCoins);
  if (!amount) co_return false;
  SpendResult spent = co_await SpendCoins(app(), *amount);
  if (spent != SpendResult::Spent) {
    Log::Warning(spent == SpendResult::Refused ? "consume_coin : fail" : "consume_coin : failed");
    co_return false;
  }
  Log::Info("ok");
  co_return true;
}

engine::Task<ReplyKind> SelectVell::SavePurchaseItem(Purchase purchase) {
  engine::FormFields form = {{"mode", "set_myvell"},
                             {"uid", ServerTool::GetUID()},
                             {"ch", purchase.category == "background" ? "0" : purchase.ch},
                             {"category", purchase.category},
                             {"item", purchase.item},
                             {"price", purchase.price}};
  Reply reply = co_await ApiPost(app(), "get_myvell.php", std::move(form));
  if (reply.Failed()) {
    Log::Warning(Cat("set_myvell : ", reply.error));
    co_return ReplyKind::Failed;
  }
  if (reply.text != "ok") {
    Log::Warning("fail");
    co_return ReplyKind::Refused;
  }
  co_return ReplyKind::Success;
}

}  // namespace game
