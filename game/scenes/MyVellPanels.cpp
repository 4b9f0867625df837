/*
 * Builds the wardrobe's interface as four groups under one root object. Each builder creates its
 * objects, binds their buttons to methods of the SelectVell controller, and records in the shared
 * WardrobeWidgets the parts that must be reached later. The builders only write to that set; the
 * caller hands it over once they have run. Parts that must vanish together go into hideOBJs, while
 * popups and loading notices stay out of it and start inactive. Listeners run long after a builder
 * has returned, so they capture pointers and values by copy, not references to locals.
 */
#include "game/scenes/MyVellPanels.h"

#include <string>

#include "engine/core/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/common/SceneKit.h"
#include "game/common/Skin.h"
#include "game/scenes/TabLook.h"
#include "game/scenes/WardrobeCard.h"
#include "game/wardrobe/ItemSlot.h"
#include "game/wardrobe/SelectVell.h"
#include "game/wardrobe/WardrobeWidgets.h"

namespace game {

using engine::Color;
using engine::Object;

namespace {

// Two full rows of the four-column grid below.
constexpr int kFirstCells = 8;  // cells laid out before any list arrives
// The grid ends at 64 + 388 = 452, which leaves 18 units of the panel's 470 beneath it.
constexpr engine::Vec2 kPanelSize{720, 470};
constexpr engine::Vec2 kGridSize{700, 388};  // two rows of cards
constexpr float kGridTop = 64;               // below the row of tabs
// Indexed by the same counter as the five characters, so a sixth character needs a sixth tint
// here.
constexpr Color kLoadingTints[] = {Color::Rgb(60, 62, 80), Color::Rgb(110, 130, 80),
                                   Color::Rgb(120, 96, 70), Color::Rgb(170, 70, 70),
                                   Color::Rgb(40, 40, 48)};

// The object must exist and carry a Text, since neither is checked; it is meant for children whose
// names are known.
engine::Text& TextOf(Object* o) {
  return *o->GetComponent<engine::Text>();
}

// A box that only groups and places its children. Its image is invisible and ignores touches, so
// the gaps between the children don't block what lies behind.
Object* ClearBox(Object* parent, std::string name, engine::Vec2 anchor, engine::Vec2 position,
                 engine::Vec2 size) {
  Object* box = kit::Box(parent, std::move(name), anchor, position, size, Color::Clear());
  box->GetComponent<engine::Image>()->raycastTarget = false;
  return box;
}

// A popup: a dim backdrop over everything with a frame, "title" and "content".
Object* PopupFrame(Object* parent, const std::string& name, float height = 440) {
  Object* popup = kit::Fill(parent, name, kit::kDim);
  kit::Box(popup, "frame", kit::kCenter, {0, 0}, {600, height}, kit::kPanel);
  // Offsets run from the centre with y growing downward, so minus half the height is the frame's
  // top edge. At the default 440 the title lands at -150 and the content at -30.
  const float top = -height / 2;
  kit::Label(popup, "title", "", kit::kCenter, {0, top + 70}, {540, 60}, 32).bold = true;
  kit::Label(popup, "content", "", kit::kCenter, {0, top + 190}, {540, 160}, 26);
  popup->SetActive(false);
  return popup;
}

}  // namespace

// Lays out one button and one hidden loading notice per character. The counter runs 0 to 4 for the
// widget arrays and tints, but object names, text keys and SelectCharacter use 1 to 5.
void BuildWardrobeCharacters(Object* ui, SelectVell& vell, WardrobeWidgets& w) {
  // Below the coin state panel of the popup layer, which the wardrobe shows.
  Object* characters = ClearBox(ui, "CharSel", {0.5f, 0}, {0, 170}, {720, 112});
  SelectVell* v = &vell;
  for (int i = 0; i < 5; ++i) {
    std::string number = std::to_string(i + 1);
    // The anchors fall at 0.1, 0.3, 0.5, 0.7 and 0.9 of the 720-wide row, so centres are 144 apart
    // and buttons of 128 leave gaps of 16.
    auto& button = kit::PushButton(characters, "Char" + number, Ui("character." + number),
                                   {0.1f + 0.2f * i, 0.5f}, {0, 0}, {128, 96});
    w.charSelImg[i] = button.object().GetComponent<engine::Image>();
    kit::LookAsTab(button);
    button.onClick.AddListener(v, [v, i] { v->SelectCharacter(i + 1); });
    // The five notices share one spot and would cover each other if shown together. They hang
    // under the interface root, not the row, so hiding the row does not hide them.
    Object* loading =
        kit::Box(ui, "Loading" + number, {0.5f, 0}, {0, 470}, {320, 72}, kLoadingTints[i]);
    loading->GetComponent<engine::Image>()->raycastTarget = false;
    kit::Label(loading, "Text", Ui("wardrobe.preparing", {Tr("character." + number)}), kit::kCenter,
               {0, 0}, {320, 72}, 26)
        .color = Color::White();
    loading->SetActive(false);
    w.Loading[i] = loading;
  }
  w.hideOBJs.emplace_back(characters);
}

// Stacks six buttons in one column, with y carried from the first loop into the second. Centres
// run from 40 to 420 in steps of 76, so the last button ends at 452 inside the 480-high box; a
// seventh would not fit.
void BuildWardrobeTools(Object* ui, SelectVell& vell, WardrobeWidgets& w) {
  Object* tools = ClearBox(ui, "Tools", {0, 0}, {80, 470}, {140, 480});
  SelectVell* v = &vell;
  struct Tool {
    const char* name;
    const char* label;
    void (SelectVell::*action)();
  };
  const Tool kTools[] = {{"BackBtn", "common.back", &SelectVell::ClickBack},
                         {"ViewBtn", "wardrobe.view", &SelectVell::OnOffUI},
                         {"TakeOffBtn", "wardrobe.takeOff", &SelectVell::Acc_off}};
  float y = 40;
  for (const Tool& tool : kTools) {
    auto& button = kit::PushButton(tools, tool.name, Ui(tool.label), {0.5f, 0}, {0, y}, {130, 64});
    // Copied out because kTools is a local array that is gone by the time the button is pressed.
    auto action = tool.action;
    button.onClick.AddListener(v, [v, action] { (v->*action)(); });
    y += 76;
  }
  // The first string is both the suffix of the button's name and the clip handed to PlayMotion:
  // "Motion2" plays "2".
  static constexpr const char* kMotions[][2] = {{"2", "wardrobe.motion.nod"},
                                                {"3", "wardrobe.motion.surprise"},
                                                {"4", "wardrobe.motion.smile"}};
  for (const auto& motion : kMotions) {
    auto& button = kit::PushButton(tools, std::string("Motion") + motion[0], Ui(motion[1]),
                                   {0.5f, 0}, {0, y}, {130, 64});
    std::string clip = motion[0];
    button.onClick.AddListener(v, [v, clip] { v->PlayMotion(clip); });
    y += 76;
  }
  auto& side =
      kit::PushButton(ui, "SideStoryBtn", Ui("wardrobe.sideStory"), {1, 0}, {-110, 520}, {200, 80});
  side.onClick.AddListener(v, [v] { v->ShowSideStory(); });
  // Starts hidden; the pointer stored next is how it gets shown.
  side.object().SetActive(false);
  w.SideStoryBtn = &side.object();
  w.hideOBJs.emplace_back(tools);
  // The side-story button is a child of the root, not of the tools box, so it needs its own entry.
  w.hideOBJs.emplace_back(&side.object());
}

// Builds two nested boxes: an outer one that fixes the place on screen and the panel that can move
// inside it. The outer centre sits 470 / 2 + 120 = 355 above the bottom edge, which leaves 120
// free below the panel.
void BuildWardrobeItemPanel(Object* ui, SelectVell& vell, WardrobeWidgets& w) {
  engine::App& app = ui->app();
  SelectVell* v = &vell;
  // The panel's place on screen; its open position is (0, 0) inside it.
  Object* place = ClearBox(ui, "ItemPanel", {0.5f, 1}, {0, -kPanelSize.y / 2 - 120}, kPanelSize);
  Object* panel = kit::Box(place, "CenterTarget", kit::kCenter, {0, 0}, kPanelSize, kit::kPanel);
  // The tab images and names are stored in the order of kWardrobeTabs, so one index serves all
  // three. Three tabs centre at 0.17, 0.39 and 0.61 of the width; a fourth at 0.83 would run into
  // the category text.
  for (size_t i = 0; i < kWardrobeTabs.size(); ++i) {
    // The kind's name also completes the caption's key, so a new kind needs its own
    // "wardrobe.tab." text.
    const std::string name(rules::ItemKindName(kWardrobeTabs[i]));
    auto& tab = kit::PushButton(panel, name + "_tab", Ui("wardrobe.tab." + name),
                                {0.17f + 0.22f * i, 0}, {0, 30}, {150, 56});
    w.tabs[i] = tab.object().GetComponent<engine::Image>();
    w.tabs[i]->type = engine::Image::Type::Sliced;
    w.tabTexts[i] = &TextOf(tab.object().Find("Text"));
    rules::ItemKind kind = kWardrobeTabs[i];
    tab.onClick.AddListener(v, [v, kind] { v->ClickTab(kind); });
  }
  // Drawn: the chosen category a blush card with a gold edge (its name dark), the others rose
  // (their names white).
  w.onTab = kit::SkinSprite(app, "ui_card_on");
  w.offTab = kit::SkinSprite(app, "ui_button");
  // Without the drawn skin a flat colour takes its place, so both tab looks still have a sprite.
  if (!w.onTab) w.onTab = kit::PlainSprite("onTab", Color::Rgb(250, 214, 226));
  if (!w.offTab) w.offTab = kit::PlainSprite("offTab", Color::Rgb(150, 110, 130));
  w.categoryText = &kit::Label(panel, "categoryText", Ui("wardrobe.tab.clothes"), {1, 0},
                               {-140, 30}, {120, 50}, 26);
  w.countText = &kit::Label(panel, "countText", "", {1, 0}, {-50, 30}, {90, 50}, 24);
  // At 36 high and centred on -18, the arrow stands just above the panel's top edge.
  auto& arrow = kit::PushButton(panel, "Arrow", "▼", {0.5f, 0}, {0, -18}, {80, 36});
  arrow.onClick.AddListener(v, [v] { v->ClickArrowBtn(); });
  w.Arrow = &arrow.object();

  // 64 + 388 / 2 = 258, measured from the panel's top to the middle of the grid window.
  const engine::Vec2 gridCentre{0, kGridTop + kGridSize.y / 2};
  Object* items = ClearBox(panel, "ItemContents", {0.5f, 0}, gridCentre, kGridSize);
  // Cuts off the cards that scroll outside the two visible rows.
  items->AddComponent<engine::Mask>();
  Object* grid = items->CreateChild("Grid");
  auto& gridRect = grid->AddComponent<engine::RectTransform>();
  gridRect.Place({0.5f, 0}, {0, 0}, {680, kGridSize.y});
  // With the pivot on its top edge the grid stays aligned with the top of the window whatever its
  // height.
  gridRect.pivot = {0.5f, 0};
  auto& layout = grid->AddComponent<engine::LayoutGroup>();
  layout.axis = engine::LayoutGroup::Axis::Grid;
  layout.columns = 4;
  layout.cellSize = kWardrobeCard;
  layout.spacing = 8;
  auto& scroll = items->AddComponent<engine::ScrollRect>();
  scroll.content = grid;
  w.loadingText =
      &kit::Label(panel, "loadingText", Ui("common.loading"), kit::kCenter, {0, 20}, {400, 60}, 28)
           .object();
  // Lies exactly over the grid window and lets touches through. It is left active here, as is the
  // loading text.
  Object* cover = kit::Box(panel, "Cover", {0.5f, 0}, gridCentre, kGridSize, kit::kDim);
  cover->GetComponent<engine::Image>()->raycastTarget = false;

  Object* templates = ui->CreateChild("Templates");
  templates->AddComponent<engine::RectTransform>().Stretch();
  // The card template lives under an inactive parent, so it is never drawn itself; its copies go
  // under the grid.
  templates->SetActive(false);
  Object* card = WardrobeCardTemplate(templates);
  for (int i = 0; i < kFirstCells; ++i) {
    auto* slot = engine::Instantiate(*card, grid)->GetComponent<ItemSlot>();
    // The template must carry an ItemSlot, because the pointer is used unchecked.
    slot->FindParts();
    w.slots.emplace_back(slot);
  }
  // The template and the grid are what is needed to add cards beyond the first eight.
  w.slotObj = card;
  w.slotPos = grid;
  w.ItemContents = items;
  w.Cover = cover;
  w.CenterTarget = panel;
  // Hiding acts on the outer box, so the panel keeps its own position.
  w.hideOBJs.emplace_back(place);
}

void BuildWardrobePopups(Object* ui, SelectVell& vell, WardrobeWidgets& w) {
  SelectVell* v = &vell;
  // Progress and results.
  Object* popup = PopupFrame(ui, "popup");
  auto& popupOk = kit::PushButton(popup, "OK", Ui("common.ok"), kit::kCenter, {0, 140}, {240, 80});
  popupOk.onClick.AddListener(v, [v] { v->HidePopup(); });
  w.popup = popup;
  // Relies on the child names given in PopupFrame; renaming them there would leave nothing for
  // TextOf to read.
  w.popup_title = &TextOf(popup->Find("title"));
  w.popup_content = &TextOf(popup->Find("content"));
  w.popup_ok = &popupOk.object();

  // The purchase question names the item and what it costs, between the question and the
  // buttons.
  Object* popup2 = PopupFrame(ui, "popup2", 500);
  // In a frame 500 high the default content would reach down to 20 and cover the name. Moved here
  // it ends at -45, and the name starts at -35.
  popup2->Find("content")->GetComponent<engine::RectTransform>()->Place(kit::kCenter, {0, -95},
                                                                        {540, 100});
  auto& name = kit::Label(popup2, "name", "", kit::kCenter, {0, -10}, {540, 50}, 30);
  name.bold = true;
  auto& price = kit::Label(popup2, "price", "", kit::kCenter, {0, 40}, {520, 36}, 26);
  price.bold = true;
  price.color = kit::kRoseInk;
  auto& ok =
      kit::PushButton(popup2, "OK", Ui("wardrobe.buy.yes"), kit::kCenter, {130, 165}, {220, 80});
  auto& no = kit::SecondaryButton(popup2, "NO", Ui("wardrobe.buy.no"), kit::kCenter, {-130, 165},
                                  {220, 80});
  ok.onClick.AddListener(v, [v] { v->ClickPurchaseOk(); });
  no.onClick.AddListener(v, [v] { v->HidePopup(); });
  w.popup2 = popup2;
  w.popup2_title = &TextOf(popup2->Find("title"));
  w.popup2_content = &TextOf(popup2->Find("content"));
  w.popup2_name = &name;
  w.popup2_price = &price;
  w.popup2_ok = &ok;
  w.popup2_no = &no;
  w.popup2_okText = &TextOf(ok.object().Find("Text"));
  w.popup2_noText = &TextOf(no.object().Find("Text"));

  // The side story's purchase question names the item that carries it.
  Object* sideBuy = PopupFrame(ui, "sideBuyPopup", 480);
  sideBuy->Find("content")->GetComponent<engine::RectTransform>()->Place(kit::kCenter, {0, -60},
                                                                         {540, 140});
  // Not recorded in the widget set; it is found as the child "name" of this popup.
  kit::Label(sideBuy, "name", "", kit::kCenter, {0, 52}, {540, 44}, 28).bold = true;
  auto& sideOk =
      kit::PushButton(sideBuy, "OK", Ui("wardrobe.buy.yes"), kit::kCenter, {130, 155}, {220, 80});
  auto& sideNo = kit::SecondaryButton(sideBuy, "NO", Ui("wardrobe.buy.no"), kit::kCenter,
                                      {-130, 155}, {220, 80});
  // The same handler as the other purchase popup and it takes no argument, so the controller must
  // know from its own state what is being bought.
  sideOk.onClick.AddListener(v, [v] { v->ClickPurchaseOk(); });
  // Closes the popup directly, without passing through the controller's HidePopup.
  sideNo.onClick.AddListener(v, [sideBuy] { sideBuy->SetActive(false); });
  w.sideBuyPopup = sideBuy;
  w.sideBuyPopup_ok = &sideOk;

  // The notice that the view mode waits for a try-on to be worn or put away.
  Object* uiOff = PopupFrame(ui, "UIOffPopup");
  // These words are fixed, so they are set once here; the other popups start with an empty title
  // and content.
  ShowText(&TextOf(uiOff->Find("title")), Ui("wardrobe.viewOff.title"));
  ShowText(&TextOf(uiOff->Find("content")), Ui("wardrobe.viewOff.message"));
  auto& uiOffOk = kit::PushButton(uiOff, "OK", Ui("common.ok"), kit::kCenter, {0, 140}, {240, 80});
  uiOffOk.onClick.AddListener(v, [uiOff] { uiOff->SetActive(false); });
  w.UIOffPopup = uiOff;

  // While the view mode hides everything, the one thing left says how to come back.
  Object* hint = kit::Box(ui, "ViewHint", {0.5f, 1}, {0, -90}, {560, 64}, kit::kScrim);
  hint->GetComponent<engine::Image>()->raycastTarget = false;
  kit::Skin(*hint->GetComponent<engine::Image>(), "ui_dark", kit::kScrim);
  kit::Label(hint, "Text", Ui("wardrobe.view.hint"), kit::kCenter, {0, 0}, {520, 56}, 24).color =
      Color::White();
  // Kept out of hideOBJs, since it has to appear when those objects disappear.
  hint->SetActive(false);
  w.viewHint = hint;
}

}  // namespace game
