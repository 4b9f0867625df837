// The wardrobe's purchases: the question, the balance check, the spend and the record.
#include "engine/core/App.h"
#include "engine/core/BoundedInt.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/common/PopupManager.h"
#include "game/common/ServerRequest.h"
#include "game/common/ServerTool.h"
#include "game/common/UiText.h"
#include "game/shop/CoinPurchase.h"
#include "game/shop/CoinRequests.h"
#include "game/shop/PurchaseRunner.h"
#include "game/wardrobe/ItemSlot.h"
#include "game/wardrobe/SelectVell.h"

namespace game {

using engine::Cat;
using engine::Log;

namespace {

// The wardrobe's words for a category, "PREFIX" + "clothes", "accessory" or "background".
std::string KindKey(const char* prefix, rules::ItemKind category) {
  return Cat(prefix, rules::ItemKindName(category));
}

}  // namespace

// Asks about a grid item in popup2; the same question for a side story comes from ShowSideStory
// with its own popup. No coins move until ClickPurchaseOk.
void SelectVell::ClickPriceButton(const std::string& price, const std::string& item) {
  if (purchasing_) return;
  AskPurchase(item, price, w_.popup2.get());
}

// Fills in whichever question popup it is given and remembers what it is about. The two popups
// differ in how their texts are found: popup2 has bound widgets, the side-story popup is searched
// by child name. Without a popup nothing is remembered, so a later OK cannot buy this item.
void SelectVell::AskPurchase(const std::string& item, const std::string& price,
                             engine::Object* question) {
  if (!question) return;
  asked_ = {item, price, curCategory, curCh};
  UiText title, content;
  // The name is looked up in the grid's entries and stays empty when the item is not among them;
  // the purchase itself goes by the id.
  const Entry* entry = Shown(item);
  const std::string name = entry ? entry->name : std::string();
  if (question == w_.popup2.get()) {
    title = Ui(KindKey("wardrobe.buy.title.", curCategory));
    content = Ui(KindKey("wardrobe.buy.question.", curCategory));
    ShowText(w_.popup2_title.get(), title);
    ShowText(w_.popup2_content.get(), content);
    // What is bought, by name, and what it costs.
    if (w_.popup2_name) w_.popup2_name->text = name;
    ShowText(w_.popup2_price.get(), Ui("wardrobe.buy.price", {price}));
    ShowText(w_.popup2_okText.get(), Ui("wardrobe.buy.yes"));
    ShowText(w_.popup2_noText.get(), Ui("wardrobe.buy.no"));
  } else {
    title = Ui("wardrobe.sideStory");
    content = Ui(KindKey("wardrobe.sideStory.question.", curCategory), {price});
    if (engine::Object* t = question->Find("title"))
      ShowText(t->GetComponent<engine::Text>(), title);
    if (engine::Object* c = question->Find("content"))
      ShowText(c->GetComponent<engine::Text>(), content);
    if (engine::Object* n = question->Find("name")) n->GetComponent<engine::Text>()->text = name;
  }
  question->SetActive(true);
  app().transcript().Write("popup", Tr(title) + " | " + Tr(content));
  app().transcript().Write("buy-question", Cat(item, " | ", name, " | ", price));
}

void SelectVell::ClickPurchaseOk() {
  // One purchase at a time: a second tap while the first is under way spends nothing.
  if (purchasing_) return;
  engine::Show(w_.popup2, false);
  engine::Show(w_.sideBuyPopup, false);
  // With no item remembered, an OK only closes the questions.
  if (asked_.item.empty()) return;
  Purchase purchase = asked_;
  // Cleared once copied, so the same question cannot be confirmed twice.
  asked_ = {};
  // Must be set before CheckCoinInfo, which can call EndPurchase straight away for a bad price or
  // a refused start. Setting it afterwards would leave the purchase buttons disabled in effect,
  // with no purchase to end that.
  purchasing_ = true;
  SetPurchaseButtons(false);
  CheckCoinInfo(std::move(purchase));
}

void SelectVell::HidePopup() {
  engine::Show(w_.popup, false);
  engine::Show(w_.popup2, false);
}

// Without the OK button the message cannot be closed by the back key, as Back looks for popup_ok;
// the purchase's end replaces or hides it.
void SelectVell::ShowPopupMessage(const std::string& title, const std::string& content,
                                  bool withOk) {
  if (w_.popup_title) w_.popup_title->text = title;
  if (w_.popup_content) w_.popup_content->text = content;
  engine::Show(w_.popup_ok, withOk);
  engine::Show(w_.popup, true);
  app().transcript().Write("popup", title + " | " + content);
}

// Covers both question popups' OK buttons and the price button of each cell; absent ones are
// skipped.
void SelectVell::SetPurchaseButtons(bool enabled) {
  for (auto* ok : {w_.popup2_ok.get(), w_.sideBuyPopup_ok.get()})
    if (ok) ok->interactable = enabled;
  for (auto& slot : slots_)
    if (slot && slot->slotInBtn) slot->slotInBtn->interactable = enabled;
}

// Releases the lock taken by ClickPurchaseOk, so every way a purchase can end has to pass through
// here. An empty title shows no message and leaves an open popup as it is.
void SelectVell::EndPurchase(const std::string& title, const std::string& content) {
  purchasing_ = false;
  SetPurchaseButtons(true);
  if (!title.empty()) ShowPopupMessage(title, content, true);
}

// Turns the purchase into an order for the runner. A price of " 300 " is read as 300, while "0",
// "free" or anything above kMaxCoins ends the purchase before the balance is even read.
void SelectVell::CheckCoinInfo(Purchase purchase) {
  // The price is the catalogue's text: only a whole number of coins in range is spent.
  auto price = engine::ParseBoundedInt(purchase.price, 1, kMaxCoins, engine::Blanks::Trimmed);
  if (!price) {
    Log::Warning(Cat("not a price: ", purchase.price));
    EndPurchase(Tr("wardrobe.buy.failed"), Tr("wardrobe.buy.notForSale"));
    return;
  }
  PurchaseOrder order;
  order.key = PurchaseKey(purchase);
  order.price = static_cast<int>(*price);
  // The record is built before the spend, so the order carries all its fields and needs nothing
  // from this screen later.
  order.record = SavePurchaseItem(purchase);
  // The progress message once the balance covers the price; this screen may be gone by then.
  order.beforeSpend = [self = engine::Ref<SelectVell>(this)](PurchaseOrder&) -> engine::Task<int> {
    if (self)
      self->ShowPopupMessage(Tr("wardrobe.buying.title"), Tr("wardrobe.buying.message"), false);
    co_return 0;
  };
  // The callback holds its own copy of the purchase, because the local one ends with this function
  // and asked_ is already cleared.
  bool started = PurchaseRunner::Start(
      std::move(order), this,
      [this, purchase](const PurchaseResult& result) { PurchaseEnded(purchase, result); });
  // A refused start ends quietly: the buttons work again and no message appears.
  if (!started) EndPurchase("", "");
}

void SelectVell::PurchaseEnded(const Purchase& purchase, const PurchaseResult& result) {
  switch (result.outcome) {
    case PurchaseOutcome::BalanceFailed:
      EndPurchase(Tr("wardrobe.buy.failed"), Tr("wardrobe.buy.noBalance"));
      return;
    case PurchaseOutcome::ShortOfCoins:
      // Ended without a message here, because the popup layer tells the player about the missing
      // coins.
      EndPurchase("", "");
      if (PopupManager* layer = PopupManager::ins.get()) {
        layer->type = "LackCoin";
        layer->ShowKeepPopUP(Tr("coins.lack.titleSpaced"), Tr("settings.rename.lackCoins"));
      }
      return;
    case PurchaseOutcome::SpendRefused:
      EndPurchase(Tr("wardrobe.buy.failed"), Tr("wardrobe.buy.notSpent"));
      return;
    case PurchaseOutcome::Recorded:
      Log::Info("save ok");
      app().transcript().Write("bought", purchase.item);
      CoinPurchase::Refresh();
      // Reading the owned items again is what makes the bought item count as owned in the grid.
      LoadList(rules::ItemOwner(purchase.category, purchase.ch), purchase.category);
      // The message reuses the popup of the progress text, so it replaces that text and brings the
      // OK button back.
      EndPurchase(Tr("common.bought"), Tr("wardrobe.buy.done"));
      return;
    default:
      // Told by the purchase message (with its retry of the record), or nothing was sent.
      HidePopup();
      // The empty title would leave the progress message standing, which is why HidePopup has to
      // run first.
      EndPurchase("", "");
      return;
  }
}

// Joins kind, owner number and item id, so equal ids under different owners or kinds remain
// separate purchases. The owner comes from the same rule as in the record.
std::string SelectVell::PurchaseKey(const Purchase& purchase) {
  return Cat("wardrobe ", rules::ItemKindName(purchase.category), " ",
             rules::ItemOwner(purchase.category, purchase.ch), " ", purchase.item);
}

// Sends the price as the catalogue's own text, not the parsed number that is spent.
PurchaseRecord SelectVell::SavePurchaseItem(const Purchase& purchase) {
  PurchaseRecord record;
  record.path = "get_myvell.php";
  record.fields = {{"mode", "set_myvell"},
                   {"uid", ServerTool::GetUID()},
                   {"ch", std::to_string(rules::ItemOwner(purchase.category, purchase.ch))},
                   {"category", std::string(rules::ItemKindName(purchase.category))},
                   {"item", purchase.item},
                   {"price", purchase.price}};
  record.accept = RecordAcceptance::Ok;
  return record;
}

}  // namespace game
