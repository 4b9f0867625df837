#include "game/scenes/ShopPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/common/SceneKit.h"
#include "game/scenes/TabLook.h"
#include "game/shop/OfferwallHandler.h"
#include "game/shop/OfferwallScript.h"
#include "game/shop/ShopManager.h"

namespace game {

using engine::Color;
using engine::Object;

namespace {

// A question or message box with "title", "content" (read by the popup layer's transcript) and
// its buttons added by the caller.
Object* Dialog(Object* parent, std::string name) {
  Object* panel = kit::Fill(parent, std::move(name), kit::kDim);
  kit::Box(panel, "frame", kit::kCenter, {0, 0}, {620, 460}, kit::kPanel);
  kit::Label(panel, "title", "", kit::kCenter, {0, -160}, {560, 60}, 34);
  kit::Label(panel, "content", "", kit::kCenter, {0, -40}, {560, 180}, 26);
  panel->SetActive(false);
  return panel;
}

}  // namespace

void BuildShopPanel(Object* parent) {
  auto& shop = parent->AddComponent<ShopManager>();
  kit::Label(parent, "heading", Ui("menu.shop"), {0.5f, 0}, {0, 160}, {400, 70}, 40);
  auto& back = kit::PushButton(parent, "BackBtn", Ui("common.back"), {0, 0}, {90, 160}, {140, 70});
  back.onClick.AddListener(&shop, [&shop] { shop.ClickBack(); });

  struct Tab {
    const char* name;
    const char* label;
    float x;
  };
  static constexpr Tab kTabs[] = {{"ShopTab", "shop.tab.items", -220},
                                  {"CoinTab", "shop.tab.coins", 0},
                                  {"FreeTab", "shop.tab.free", 220}};
  engine::Image* tabImages[3] = {};
  for (int i = 0; i < 3; ++i) {
    auto& tab = kit::PushButton(parent, kTabs[i].name, Ui(kTabs[i].label), {0.5f, 0},
                                {kTabs[i].x, 250}, {200, 80});
    kit::LookAsTab(tab);
    tabImages[i] = tab.object().GetComponent<engine::Image>();
    if (i == 0) tab.onClick.AddListener(&shop, [&shop] { shop.ShowShop(); });
    if (i == 1) tab.onClick.AddListener(&shop, [&shop] { shop.ShowCoin(); });
    if (i == 2) tab.onClick.AddListener(&shop, [&shop] { shop.ShowFree(); });
  }

  const engine::Vec2 area{0, 150}, areaSize{660, 760};
  // Items for coins: the save slot.
  Object* items = kit::Box(parent, "shop", kit::kCenter, area, areaSize, kit::kPanel);
  Object* slotRow =
      kit::Box(items, "slotRow", {0.5f, 0}, {0, 100}, {600, 140}, Color::Rgb(244, 230, 236));
  kit::Label(slotRow, "name", Ui("shop.slot.name"), {0, 0.5f}, {170, -20}, {300, 50}, 30,
             engine::TextAnchor::MiddleLeft);
  kit::Label(slotRow, "price", Ui("shop.slot.price"), {0, 0.5f}, {170, 30}, {300, 40}, 22,
             engine::TextAnchor::MiddleLeft);
  auto& slotItem =
      kit::PushButton(slotRow, "SlotItem", Ui("common.buy"), {1, 0.5f}, {-100, 0}, {160, 80});
  slotItem.onClick.AddListener(&shop, [&shop] { shop.ShowPopup2("slot"); });

  // The coin tab: coins come from the free tab in this build.
  Object* coins = kit::Box(parent, "coin", kit::kCenter, area, areaSize, kit::kPanel);
  kit::Label(coins, "note", Ui("shop.coins.note"), {0.5f, 0}, {0, 200}, {600, 160}, 28);
  auto& goFree =
      kit::PushButton(coins, "GoFree", Ui("shop.coins.goFree"), {0.5f, 0}, {0, 380}, {300, 90});
  goFree.onClick.AddListener(&shop, [&shop] { shop.ShowFree(); });
  coins->SetActive(false);  // the opening shows the tab it opens on

  // Free coins: the sister service's apps and the offerwall.
  Object* free = kit::Box(parent, "free", kit::kCenter, area, areaSize, kit::kPanel);
  Object* list = free->CreateChild("FreeItemPos");
  list->AddComponent<engine::RectTransform>().Place({0.5f, 0}, {0, 20}, {600, 560});
  list->GetComponent<engine::RectTransform>()->pivot = {0.5f, 0};
  auto& layout = list->AddComponent<engine::LayoutGroup>();
  layout.spacing = 12;
  layout.fitContent = false;
  kit::Label(list, "header", Ui("shop.free.header"), kit::kCenter, {0, 0}, {600, 50}, 26);
  Object* entry =
      kit::Box(free, "FreeItemObj", kit::kCenter, {0, 0}, {600, 110}, Color::Rgb(244, 230, 236));
  kit::Box(entry, "picture", {0, 0.5f}, {60, 0}, {96, 96}, Color::Rgb(220, 200, 210));
  kit::Label(entry, "reward", "", {1, 0.5f}, {-110, 0}, {200, 60}, 26);
  kit::Label(entry, "install", Ui("shop.free.install"), {0, 0.5f}, {250, 0}, {260, 60}, 24,
             engine::TextAnchor::MiddleLeft);
  entry->AddComponent<engine::Button>();
  entry->SetActive(false);
  Object* wall =
      kit::Box(free, "freeCharge", {0.5f, 1}, {0, -90}, {600, 140}, Color::Rgb(255, 236, 236));
  kit::Label(wall, "label", Ui("shop.free.offerwall"), {0.5f, 0.5f}, {40, 0}, {400, 60}, 28);
  auto& wallBtn = wall->AddComponent<engine::Button>();
  free->SetActive(false);

  Object* disable = kit::Fill(parent, "DisablePanel", Color::Rgb(0, 0, 0, 0.3f));
  disable->SetActive(false);

  Object* popup = Dialog(parent, "popup");
  auto& ok = kit::PushButton(popup, "ok", Ui("common.ok"), kit::kCenter, {0, 160}, {240, 80});
  ok.onClick.AddListener(&shop, [&shop] { shop.OpenUrl(); });
  Object* popup2 = Dialog(parent, "popup2");
  auto& yes = kit::PushButton(popup2, "ok", Ui("common.buy"), kit::kCenter, {-130, 160}, {220, 80});
  yes.onClick.AddListener(&shop, [&shop] { shop.OkPopup2(); });
  auto& no =
      kit::PushButton(popup2, "cancel", Ui("common.cancel"), kit::kCenter, {130, 160}, {220, 80});
  no.onClick.AddListener(&shop, [&shop] { shop.HidePopup2(); });

  shop.shop = items;
  shop.coin = coins;
  shop.free = free;
  shop.shopTab = tabImages[0];
  shop.coinTab = tabImages[1];
  shop.freeTab = tabImages[2];
  shop.DisablePanel = disable;
  shop.FreeItemObj = entry;
  shop.FreeItemPos = list;
  shop.freeCharge = wall->GetComponent<engine::Image>();
  shop.freeChargeBtn = &wallBtn;
  shop.popup = popup;
  shop.popup_title = popup->Find("title")->GetComponent<engine::Text>();
  shop.popup_content = popup->Find("content")->GetComponent<engine::Text>();
  shop.popup_ok = ok.object().Find("Text")->GetComponent<engine::Text>();
  shop.popup2 = popup2;
  shop.popup2_title = popup2->Find("title")->GetComponent<engine::Text>();
  shop.popup2_content = popup2->Find("content")->GetComponent<engine::Text>();
  shop.buyItemBtn = &slotItem;
}

void BuildOfferwall(Object* survivor) {
  Object* wall = survivor->CreateChild("Offerwall");
  wall->AddComponent<OfferwallScript>();
  wall->CreateChild(kOfferwallHandlerName)->AddComponent<OfferwallHandler>();
}

}  // namespace game
