/*
 * Builds the shop's widgets under one parent and connects them to the ShopManager added to that
 * parent. The builders fill a single ShopWidgets, which is moved into the manager once complete.
 * The three tab panels lie on the same area, and the manager's show methods, called by the tab
 * buttons, change between them. Sibling order is drawing order here, so the ground is made first
 * and the popups last. The offerwall's objects are built separately, under an object of their own.
 */
#include "game/scenes/ShopPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/common/CardRow.h"
#include "game/common/SceneKit.h"
#include "game/scenes/TabLook.h"
#include "game/shop/OfferwallHandler.h"
#include "game/shop/OfferwallScript.h"
#include "game/shop/ShopManager.h"

namespace game {

using engine::Color;
using engine::Object;

namespace {

// Shared by the three panels, so a change of tab swaps the content in place. Measured from the
// screen's centre with y downward, the area runs from 86 - 410 = -324 to 86 + 410 = 496.
constexpr engine::Vec2 kArea{0, 86}, kAreaSize{660, 820};  // where each tab's panel sits

// The child must exist and carry a Text, as the result of Find is used at once. Call it for
// children that the kit has just made under that name.
engine::Text* TextIn(Object* o, std::string_view child) {
  return o->Find(child)->GetComponent<engine::Text>();
}

// The mansion behind, darkened, under the heading and the tabs; plain without the pictures.
bool BuildGround(Object* parent) {
  Object* ground = kit::Fill(parent, "Ground", Color::Clear());
  ground->GetComponent<engine::Image>()->raycastTarget = false;
  // The image starts clear, so without a picture nothing is drawn. The result tells BuildShopPanel
  // whether the heading stands on a dark ground and has to be white.
  return kit::DarkenedKeyArt(*ground->GetComponent<engine::Image>(), Color::Clear());
}

// Three tabs, names with a gold underline under the chosen one.
void BuildTabs(Object* parent, ShopManager& shop, ShopWidgets& w) {
  struct Tab {
    const char* name;
    const char* label;
    float x;
  };
  // The row order decides three things at once: the entry of pictures that is filled, the method
  // bound by the tests on i, and the place on screen. Keep all of them in step when a tab is moved
  // or added. Tabs 200 wide at a pitch of 220 leave gaps of 20.
  static constexpr Tab kTabs[] = {{"ShopTab", "shop.tab.items", -220},
                                  {"CoinTab", "shop.tab.coins", 0},
                                  {"FreeTab", "shop.tab.free", 220}};
  engine::Ref<engine::Image>* pictures[] = {&w.shopTab, &w.coinTab, &w.freeTab};
  for (int i = 0; i < 3; ++i) {
    auto& tab = kit::PushButton(parent, kTabs[i].name, Ui(kTabs[i].label), {0.5f, 0},
                                {kTabs[i].x, 250}, {200, 80});
    kit::LookAsTab(tab, kit::TabStyle::UnderlinedOnDark);
    *pictures[i] = tab.object().GetComponent<engine::Image>();
    if (i == 0) tab.onClick.AddListener(&shop, [&shop] { shop.ShowShop(); });
    if (i == 1) tab.onClick.AddListener(&shop, [&shop] { shop.ShowCoin(); });
    if (i == 2) tab.onClick.AddListener(&shop, [&shop] { shop.ShowFree(); });
  }
  // The tabs are centred on 250 and 80 high, so they end at 290 and the line at 289 runs along
  // their lower edge. It is made after them and would take touches there if it were a raycast
  // target.
  kit::Box(parent, "TabRule", {0.5f, 0}, {0, 289}, {660, 1}, kit::kGoldLine)
      ->GetComponent<engine::Image>()
      ->raycastTarget = false;
}

// Items for coins: the save slot, as a card with its price and a buy button.
void BuildItemsTab(Object* parent, ShopManager& shop, ShopWidgets& w) {
  Object* items = kit::Box(parent, "shop", kit::kCenter, kArea, kAreaSize, kit::kPanel);
  Object* slotRow = kit::Box(items, "slotRow", {0.5f, 0}, {0, 100}, {600, 140}, kit::kBlush);
  kit::Skin(*slotRow->GetComponent<engine::Image>(), "ui_card", kit::kBlush);
  // Across the 600 wide row the icon takes 40 to 92, the texts 140 to 400 and the button 429 to
  // 579, so a longer name has 29 units to spare before it meets the button.
  kit::Icon(slotRow, "icon", "icon_plus", {0, 0.5f}, {66, 0}, 52, kit::kRoseInk);
  kit::Label(slotRow, "name", Ui("shop.slot.name"), {0, 0.5f}, {270, -20}, {260, 50}, 30,
             engine::TextAnchor::MiddleLeft)
      .bold = true;
  kit::Label(slotRow, "price", Ui("shop.slot.price"), {0, 0.5f}, {270, 28}, {260, 40}, 22,
             engine::TextAnchor::MiddleLeft)
      .color = kit::kRoseInk;
  auto& slotItem =
      kit::PushButton(slotRow, "SlotItem", Ui("common.buy"), {1, 0.5f}, {-96, 0}, {150, 80});
  // The press opens the question and buys nothing yet; popup2's own buy button goes on to
  // OkPopup2. The string tells the manager which item is meant.
  slotItem.onClick.AddListener(&shop, [&shop] { shop.ShowPopup2("slot"); });
  w.shop = items;
  w.buyItemBtn = &slotItem;
}

// The coin tab: coins come from the free tab in this build.
void BuildCoinTab(Object* parent, ShopManager& shop, ShopWidgets& w) {
  Object* coins = kit::Box(parent, "coin", kit::kCenter, kArea, kAreaSize, kit::kPanel);
  kit::Icon(coins, "icon", "icon_coin", {0.5f, 0}, {0, 110}, 72);
  kit::Label(coins, "note", Ui("shop.coins.note"), {0.5f, 0}, {0, 250}, {600, 160}, 28);
  auto& goFree =
      kit::PushButton(coins, "GoFree", Ui("shop.coins.goFree"), {0.5f, 0}, {0, 420}, {300, 90});
  // Takes the same path as the FreeTab button, so the tab's look and its panel are handled in one
  // place.
  goFree.onClick.AddListener(&shop, [&shop] { shop.ShowFree(); });
  coins->SetActive(false);  // the opening shows the tab it opens on
  w.coin = coins;
}

// Free coins: the sister service's apps as card rows (the app's picture, what a tap does, what
// it gives or that it was had), and the offerwall as a row of its own at the foot.
void BuildFreeTab(Object* parent, ShopWidgets& w) {
  Object* free = kit::Box(parent, "free", kit::kCenter, kArea, kAreaSize, kit::kPanel);
  Object* list = free->CreateChild("FreeItemPos");
  list->AddComponent<engine::RectTransform>().Place({0.5f, 0}, {0, 24}, {600, 540});
  // With the pivot at the top, the y of 24 is the list's upper edge and it spans 24 to 564. A
  // centred pivot would start it at 24 - 270 = -246, above the panel.
  list->GetComponent<engine::RectTransform>()->pivot = {0.5f, 0};
  auto& layout = list->AddComponent<engine::LayoutGroup>();
  // The header's 50 and four entries of 110, each after a gap of 12, make 50 + 4 * 122 = 538,
  // which just fits the list's 540.
  layout.spacing = 12;
  layout.fitContent = false;
  kit::Label(list, "header", Ui("shop.free.header"), kit::kCenter, {0, 0}, {600, 50}, 26).bold =
      true;

  // The entry template stays outside the list, so the layout gives it no row, and it is hidden
  // once its parts are in place.
  Object* entry = kit::CardRow(free, "FreeItemObj", kit::kCenter, {0, 0}, {600, 110}, 128).row;
  Object* picture =
      kit::Box(entry, "picture", {0, 0.5f}, {64, 0}, {84, 84}, Color::Rgb(220, 200, 210));
  picture->GetComponent<engine::Image>()->preserveAspect = true;
  // Lets a tap on the picture go through to the row.
  picture->GetComponent<engine::Image>()->raycastTarget = false;
  ShowText(TextIn(entry, "Text"), Ui("shop.free.install"));
  entry->SetActive(false);

  // The offerwall: its icon drawn whole at the left, the words beside it.
  kit::CardRowParts wall = kit::CardRow(free, "freeCharge", {0.5f, 1}, {0, -84}, {600, 120}, 136);
  Object* icon = kit::Box(wall.row, "icon", {0, 0.5f}, {70, 0}, {92, 92}, Color::White());
  auto* iconImage = icon->GetComponent<engine::Image>();
  iconImage->preserveAspect = true;
  iconImage->raycastTarget = false;
  ShowText(wall.title, Ui("shop.free.offerwall"));
  wall.title->bold = true;
  free->SetActive(false);

  // No listener is bound in this builder; the row's button travels in the widget set instead. Note
  // that freeCharge is the icon's image and not the row.
  w.free = free;
  w.FreeItemObj = entry;
  w.FreeItemPos = list;
  w.freeCharge = iconImage;
  w.freeChargeBtn = wall.button;
}

// The free-coin popup and the item question, with the blocking panel under them.
void BuildPopups(Object* parent, ShopManager& shop, ShopWidgets& w) {
  // Made after the tabs and before both dialogs, so it covers the shop but leaves the open dialog
  // above it.
  Object* disable = kit::Fill(parent, "DisablePanel", Color::Rgb(0, 0, 0, 0.3f));
  disable->SetActive(false);
  w.DisablePanel = disable;

  Object* popup = kit::Dialog(parent, "popup", "", "", {620, 460});
  auto& ok = kit::PushButton(popup, "ok", Ui("common.ok"), kit::kCenter, {0, 160}, {240, 80});
  ok.onClick.AddListener(&shop, [&shop] { shop.OpenUrl(); });
  w.popup = popup;
  w.popup_title = TextIn(popup, "title");
  w.popup_content = TextIn(popup, "content");
  // This button's caption is handed over together with the title and content, so it can change
  // with the message. The buttons of popup2 keep the captions given here.
  w.popup_ok = TextIn(&ok.object(), "Text");

  Object* popup2 = kit::Dialog(parent, "popup2", "", "", {620, 460});
  auto& yes = kit::PushButton(popup2, "ok", Ui("common.buy"), kit::kCenter, {-130, 160}, {220, 80});
  yes.onClick.AddListener(&shop, [&shop] { shop.OkPopup2(); });
  auto& no = kit::SecondaryButton(popup2, "cancel", Ui("common.cancel"), kit::kCenter, {130, 160},
                                  {220, 80});
  no.onClick.AddListener(&shop, [&shop] { shop.HidePopup2(); });
  w.popup2 = popup2;
  w.popup2_title = TextIn(popup2, "title");
  w.popup2_content = TextIn(popup2, "content");
}

}  // namespace

void BuildShopPanel(Object* parent) {
  // The manager comes first because the listeners made below hold a reference to it.
  auto& shop = parent->AddComponent<ShopManager>();
  const bool dark = BuildGround(parent);
  auto& heading =
      kit::Label(parent, "heading", Ui("menu.shop"), {0.5f, 0}, {0, 160}, {400, 70}, 40);
  heading.bold = true;
  if (dark) heading.color = Color::White();
  auto& back = kit::PushButton(parent, "BackBtn", Ui("common.back"), {0, 0}, {90, 160}, {140, 70});
  back.onClick.AddListener(&shop, [&shop] { shop.ClickBack(); });

  ShopWidgets w;
  BuildTabs(parent, shop, w);
  BuildItemsTab(parent, shop, w);
  BuildCoinTab(parent, shop, w);
  BuildFreeTab(parent, w);
  BuildPopups(parent, shop, w);
  // Must stay after the last builder: the set is moved away here, and a widget written later would
  // not reach the manager.
  shop.Attach(std::move(w));
}

void BuildOfferwall(Object* survivor) {
  Object* wall = survivor->CreateChild("Offerwall");
  wall->AddComponent<OfferwallScript>();
  // The handler sits on a child of the script's object, and its name comes from the shared
  // constant so that it is spelled in one place.
  wall->CreateChild(kOfferwallHandlerName)->AddComponent<OfferwallHandler>();
}

}  // namespace game
