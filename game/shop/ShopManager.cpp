#include "game/shop/ShopManager.h"

#include <map>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/common/CardRow.h"
#include "game/common/GameManager.h"
#include "game/common/MainMenu.h"
#include "game/common/Platform.h"
#include "game/common/PopupManager.h"
#include "game/common/ServerRequest.h"
#include "game/common/ServerTool.h"
#include "game/common/UiText.h"
#include "game/shop/CoinPurchase.h"
#include "game/shop/FreeAppInstall.h"
#include "game/shop/OfferwallScript.h"
#include "game/shop/PurchaseRunner.h"
#include "game/shop/SlotPurchase.h"

namespace game {

using engine::Cat;
using engine::Log;

namespace {

// These numbers index kTabNames and the two arrays in ShowTab, so all three must keep the same
// order.
constexpr int kItemTab = 0, kCoinTab = 1, kFreeTab = 2;
const char* const kTabNames[] = {"shop", "coin", "free"};

std::string SisterUrl(const std::string& path) {
  return ServerTool::settings().sisterBase + path;
}

// The sister service's list query and the claim form, fields in the order the servers read
// them.
engine::FormFields FreeListQuery(std::string platform) {
  return {{"mode", "get_app"}, {"app", ServerTool::service}, {"platform", std::move(platform)}};
}

engine::FormFields ClaimForm(const std::string& item) {
  return {{"mode", "free_app_install"}, {"uid", ServerTool::GetUID()}, {"item", item}};
}

// The path is resolved from KeepGoingObject, so a like-named object of the scene itself is not
// picked up.
engine::Object* LayerObject(engine::App& app, std::string_view path) {
  engine::Object* layer = app.FindObject("KeepGoingObject");
  return layer ? layer->Find(path) : nullptr;
}

}  // namespace

bool ShopManager::InShopScene() const {
  return app().scenes().Current() == "Shop";
}

void ShopManager::Start() {
  // The menu bar belongs to the shop scene; over another scene the panel leaves it as it is.
  if (InShopScene() && GameManager::ins && GameManager::ins->mainMenu) {
    GameManager::ins->mainMenu->object().SetActive(true);
    GameManager::ins->mainMenu->ChangeMenuColor("Shop");
  }
  PopupManager* popups = PopupManager::ins.get();
  // The back key: popups over the shop close first (the popup layer does that, and the shop
  // panel over another scene is itself such a popup); then the shop scene leaves.
  // Only the scene's own shop: the popup layer's panel outlives the scene it first opened in.
  const bool onPopupLayer = popups && popups->coinShopPopup.get() == &object();
  if (InShopScene() && popups && !onPopupLayer)
    popups->SetScreenBack(*this, [this] { ClickBack(); });
  bool lackCoin = popups && popups->type == "LackCoin";
  if (!InShopScene() || isCoinShop || lackCoin) {
    if (popups && !popups->type.empty()) popups->type.clear();
    ShowCoin();
  } else {
    ShowShop();
  }
  if (ui_.DisablePanel) ui_.DisablePanel->SetActive(false);
  if (InShopScene())
    if (engine::Object* state = LayerObject(app(), "PopUp/CoinState")) state->SetActive(true);
  CoinPurchase::Refresh();
  if (ui_.freeChargeBtn) {
    ui_.freeChargeBtn->onClick.RemoveAllListeners();
    ui_.freeChargeBtn->onClick.AddListener(this, [] {
      if (OfferwallScript* wall = OfferwallScript::Instance()) wall->OfferwallBtn();
    });
  }
  if (ui_.freeCharge)
    StartTask(
        LoadImageInto(app(), SisterUrl("quenwick/free_img/vell_twitter.png"), ui_.freeCharge));
}

// ---- tabs ----

void ShopManager::ShowTab(int index) {
  engine::Object* panels[] = {ui_.shop.get(), ui_.coin.get(), ui_.free.get()};
  engine::Image* tabs[] = {ui_.shopTab.get(), ui_.coinTab.get(), ui_.freeTab.get()};
  for (int i = 0; i < 3; ++i) {
    // The free panel is shown by its list once it has come.
    if (panels[i] && (i != index || index != kFreeTab)) panels[i]->SetActive(i == index);
    if (tabs[i]) tabs[i]->color = i == index ? onTab : offTab;
  }
  app().transcript().Write("panel", Cat("shop ", kTabNames[index]));
}

void ShopManager::ShowShop() {
  ShowTab(kItemTab);
}

void ShopManager::ShowCoin() {
  ShowTab(kCoinTab);
}

void ShopManager::ShowFree() {
  ShowTab(kFreeTab);
  // Fetched on each visit, so an app installed since the last one is now offered as a claim.
  StartTask(GetFreeCoinList("android"));
}

// In the shop scene this hides the coin state that Start turned on and goes to "Main". Over
// another scene only the panel comes off the popup stack and the scene stays.
void ShopManager::ClickBack() {
  if (InShopScene()) {
    if (engine::Object* state = LayerObject(app(), "PopUp/CoinState")) state->SetActive(false);
    if (GameManager::ins && GameManager::ins->mainMenu)
      GameManager::ins->mainMenu->MoveScene("Main");
    else
      app().scenes().Load("Main");
    return;
  }
  if (PopupManager* popups = PopupManager::ins.get())
    popups->HidePopUP(LayerObject(app(), "PopUp/Shop"));
}

// ---- free coins ----

engine::Task<> ShopManager::GetFreeCoinList(std::string platform) {
  // A later visit's list replaces this one; claims and purchases under way go on.
  const int generation = ++listGeneration_;
  if (ui_.DisablePanel) ui_.DisablePanel->SetActive(true);
  if (ui_.FreeItemPos) {
    const auto& children = ui_.FreeItemPos->children();
    for (size_t i = 1; i < children.size(); ++i) {
      Log::Info(Cat("삭제 ", children[i]->name()));
      engine::Destroy(children[i].get());
    }
  }
  engine::FormFields query = FreeListQuery(std::move(platform));
  Reply reply =
      co_await UrlGet(app(), SisterUrl("quenwick/api/get_freecoin.php"), std::move(query));
  if (generation != listGeneration_) co_return;
  if (!reply.Succeeded()) co_return;  // logged; the list stays blocked until the player leaves
  Log::Info(Cat("free list ", reply.text));
  auto json = reply.Json();
  if (!json || !json->is_object() || !json->contains("data") || !(*json)["data"].is_array()) {
    Log::Warning("get_freecoin : not a list");
    co_return;
  }
  if (!ui_.FreeItemPos || !ui_.FreeItemObj) co_return;
  for (const auto& record : (*json)["data"]) {
    auto pkg = Member(record, "pkg");
    if (!pkg || pkg->empty()) continue;
    std::string link = Member(record, "link").value_or("");
    engine::Object* entry = engine::Instantiate(*ui_.FreeItemObj, ui_.FreeItemPos.get());
    entry->SetName(*pkg);
    entry->SetActive(true);
    if (auto* rect = entry->GetComponent<engine::RectTransform>()) rect->localScale = {1, 1};
    if (auto img = Member(record, "img"); img && !img->empty()) {
      engine::Object* picture = entry->Find("picture");
      auto* image = picture ? picture->GetComponent<engine::Image>() : nullptr;
      // The name is one path segment of the image folder, whatever the list says.
      if (image)
        StartTask(LoadImageInto(
            app(), SisterUrl("quenwick/free_img/" + engine::PercentEncode(*img)), image));
    }
    std::string reward = Member(record, "coin").value_or("");
    listedRewards_[*pkg] = reward;
    if (reward.empty())
      kit::HideChip(*entry);
    else
      kit::SetChip(*entry, kit::ChipState::Offer, Ui("shop.free.reward", {reward}));
    // What a tap will do: claim (installed), visit (the social page) or install.
    if (engine::Object* label = entry->Find("Text"))
      if (auto* text = label->GetComponent<engine::Text>())
        ShowText(text, Ui(*pkg == "twitter"                             ? "shop.free.visit"
                          : FreeAppInstall::IsAppInstalled(app(), *pkg) ? "shop.free.claim"
                                                                        : "shop.free.install"));
    if (auto* button = entry->GetComponent<engine::Button>()) {
      std::string n = *pkg;
      button->onClick.AddListener(this, [this, n, link] { CheckInstalled(n, link); });
    }
    app().transcript().Write("freeapp", Cat(*pkg, reward.empty() ? "" : " | " + reward));
  }
  if (ui_.free) ui_.free->SetActive(true);
  co_await CheckAppInstalled();
}

void ShopManager::SetEntryUsable(const std::string& item, bool usable) {
  if (!ui_.FreeItemPos) return;
  // Only the free list's own entries: another object of the same name elsewhere on the screen
  // is none of this list's business.
  for (const auto& child : ui_.FreeItemPos->children()) {
    if (child->name() != item || child->IsDestroyPending()) continue;
    if (auto* button = child->GetComponent<engine::Button>()) button->interactable = usable;
  }
}

void ShopManager::MarkClaimed(const std::string& item) {
  if (!ui_.FreeItemPos) return;
  for (const auto& child : ui_.FreeItemPos->children())
    if (child->name() == item && !child->IsDestroyPending())
      kit::SetChip(*child, kit::ChipState::Claimed, Ui("shop.chip.claimed"));
}

engine::Task<> ShopManager::CheckAppInstalled() {
  if (ui_.DisablePanel) ui_.DisablePanel->SetActive(true);
  engine::FormFields query = {{"mode", "check_app_installed"}, {"uid", ServerTool::GetUID()}};
  Reply reply = co_await ApiGet(app(), "update_coin.php", std::move(query));
  if (reply.Failed()) co_return;
  if (!reply.Refused()) {
    auto json = reply.Json();
    if (json && json->is_object() && json->contains("data") && (*json)["data"].is_array()) {
      for (const auto& record : (*json)["data"]) {
        auto item = Member(record, "item");
        if (!item) continue;
        SetEntryUsable(*item, false);
        MarkClaimed(*item);
        app().transcript().Write("rewarded", *item);
      }
    }
  }
  if (ui_.DisablePanel) ui_.DisablePanel->SetActive(false);
}

void ShopManager::ShowFreePopup(const std::string& title, const std::string& content,
                                const std::string& ok) {
  if (ui_.popup_title) ui_.popup_title->text = title;
  if (ui_.popup_content) ui_.popup_content->text = content;
  if (ui_.popup_ok) ui_.popup_ok->text = ok;
  if (PopupManager* popups = PopupManager::ins.get())
    popups->ShowPopUP(ui_.popup.get());
  else if (ui_.popup)
    ui_.popup->SetActive(true);
}

void ShopManager::CheckInstalled(const std::string& n, const std::string& link) {
  if (n == "twitter") {
    OpenTwitter(link);
    return;
  }
  if (FreeAppInstall::IsAppInstalled(app(), n)) {
    PkgName.clear();
    // The entry waits for the server's answer: a second tap never claims twice.
    SetEntryUsable(n, false);
    StartTask(Free_app(n));
    return;
  }
  PkgName = n;
  PkgLink = link;
  ShowFreePopup(Tr("shop.free.title"), Tr("shop.free.notInstalled"), Tr("shop.free.installNow"));
}

// The social page is not an app whose install could be checked, so one tap both opens the link and
// starts the claim. The entry is turned off first, as for an installed app.
void ShopManager::OpenTwitter(const std::string& url) {
  OpenLink(app(), url);
  PkgName.clear();
  SetEntryUsable("twitter", false);
  StartTask(Free_app("twitter"));
}

void ShopManager::OpenUrl() {
  if (!PkgName.empty()) OpenLink(app(), PkgLink);
  if (PopupManager* popups = PopupManager::ins.get()) popups->HidePopUP(ui_.popup.get());
  if (ui_.popup) ui_.popup->SetActive(false);
}

engine::Task<> ShopManager::Free_app(std::string item) {
  engine::FormFields form = ClaimForm(item);
  Reply reply = co_await ApiPost(app(), "update_coin.php", std::move(form));
  if (reply.Failed()) {
    SetEntryUsable(item, true);  // nothing happened on the server: the player may try again
    ShowFreePopup(Tr("shop.free.failed"), Tr("shop.free.noServer"), Tr("common.ok"));
    co_return;
  }
  if (reply.text != "ok") {
    Log::Info("fail");
    SetEntryUsable(item, true);  // the check that follows disables it if it was rewarded
    ShowFreePopup(Tr("shop.free.failed"), Tr("shop.free.notGiven"), Tr("common.ok"));
    co_await CheckAppInstalled();
    co_return;
  }
  Log::Info("ok");
  const std::string& reward = listedRewards_[item];
  ShowFreePopup(Tr("shop.free.title"), Tr("shop.free.given"), Tr("common.ok"));
  app().transcript().Write("reward", reward.empty() ? item : reward);
  CoinPurchase::Refresh();
  co_await CheckAppInstalled();
}

// ---- item tab ----

void ShopManager::ShowPopup2(const std::string& n) {
  ClickItemName = n;
  if (n == "slot") {
    ShowText(ui_.popup2_title.get(), Ui("slots.buy.title"));
    ShowText(ui_.popup2_content.get(), Ui("slots.buy.question"));
  }
  if (PopupManager* popups = PopupManager::ins.get())
    popups->ShowPopUP(ui_.popup2.get());
  else if (ui_.popup2)
    ui_.popup2->SetActive(true);
}

void ShopManager::HidePopup2() {
  for (engine::Object* p : {ui_.popup.get(), ui_.popup2.get()}) {
    if (!p) continue;
    if (PopupManager* popups = PopupManager::ins.get()) popups->HidePopUP(p);
    p->SetActive(false);
  }
}

void ShopManager::OkPopup2() {
  if (PopupManager* popups = PopupManager::ins.get()) popups->HidePopUP(ui_.popup2.get());
  if (ui_.popup2) ui_.popup2->SetActive(false);
  BuyItem();
}

void ShopManager::BuyItem() {
  if (ClickItemName != "slot") return;
  // One purchase at a time (the runner refuses a second): a double tap never spends twice.
  // The purchase runs on the popup layer, so leaving the shop does not cut it.
  bool started = PurchaseRunner::Start(SlotOrder(app(), [] { CoinPurchase::Refresh(); }), this,
                                       [this](const PurchaseResult& result) {
                                         if (ui_.buyItemBtn) ui_.buyItemBtn->interactable = true;
                                         ShowSlotOutcome(SlotOutcome(result));
                                       });
  if (started && ui_.buyItemBtn) ui_.buyItemBtn->interactable = false;
}

void ShopManager::ShowSlotOutcome(const SlotPurchaseResult& result) {
  switch (result.outcome) {
    case SlotPurchaseOutcome::ShortOfCoins:
      PopupManager::Keep(Tr("coins.lack.title"), Tr("slots.lackCoins"));
      break;
    case SlotPurchaseOutcome::Full:
      PopupManager::Keep(Tr("slots.info"), Tr("shop.slots.full"));
      break;
    case SlotPurchaseOutcome::Bought:
      PopupManager::Keep(Tr("common.bought"), Tr("shop.slots.bought"));
      app().transcript().Write("slots", std::to_string(result.slots));
      break;
    case SlotPurchaseOutcome::CountFailed:
    case SlotPurchaseOutcome::SpendFailed:
    case SlotPurchaseOutcome::AddFailed:  // the purchase message tells and offers the retry
    case SlotPurchaseOutcome::Busy:
      break;  // logged by the sequence
  }
}

}  // namespace game
