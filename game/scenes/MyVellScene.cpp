#include "game/scenes/MyVellScene.h"

#include <string>

#include "engine/core/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/common/SceneKit.h"
#include "game/common/Skin.h"
#include "game/scenes/KeepGoingObject.h"
#include "game/scenes/Survivors.h"
#include "game/scenes/TabLook.h"
#include "game/story/FadeAni.h"
#include "game/wardrobe/DefaultBackground.h"
#include "game/wardrobe/ItemSlot.h"
#include "game/wardrobe/SelectVell.h"

namespace game {

using engine::Color;
using engine::Object;

namespace {

constexpr int kFirstCells = 8;  // cells laid out before any list arrives
constexpr engine::Vec2 kCell{160, 176};
constexpr Color kLoadingTints[] = {Color::Rgb(60, 62, 80), Color::Rgb(110, 130, 80),
                                   Color::Rgb(120, 96, 70), Color::Rgb(170, 70, 70),
                                   Color::Rgb(40, 40, 48)};

engine::Text& TextOf(Object* o) {
  return *o->GetComponent<engine::Text>();
}

// A popup: a dim backdrop over everything with a frame, "title" and "content".
Object* PopupFrame(Object* parent, const std::string& name) {
  Object* popup = kit::Fill(parent, name, kit::kDim);
  kit::Box(popup, "frame", kit::kCenter, {0, 0}, {600, 440}, kit::kPanel);
  kit::Label(popup, "title", "", kit::kCenter, {0, -150}, {540, 60}, 32).bold = true;
  kit::Label(popup, "content", "", kit::kCenter, {0, -30}, {540, 160}, 26);
  popup->SetActive(false);
  return popup;
}

// The cell template: the covering button on the cell, its picture, lock, price button and
// worn marker.
Object* CellTemplate(Object* parent) {
  Object* cell = kit::Box(parent, "Slot", kit::kCenter, {0, 0}, kCell, Color::White());
  cell->AddComponent<engine::Button>();
  Object* picture = kit::Box(cell, "Image", {0.5f, 0}, {0, 66}, {128, 112}, Color::White());
  picture->GetComponent<engine::Image>()->raycastTarget = false;
  picture->GetComponent<engine::Image>()->preserveAspect = true;
  Object* lock = kit::Box(cell, "Lock", {1, 0}, {-22, 20}, {36, 36}, Color::Rgb(80, 64, 72, 0.85f));
  lock->GetComponent<engine::Image>()->raycastTarget = false;
  kit::Label(lock, "Text", Ui("common.locked"), kit::kCenter, {0, 0}, {36, 36}, 12).color =
      Color::White();
  auto& price = kit::PushButton(cell, "Button", "coin", {0.5f, 1}, {0, -22}, {140, 40});
  TextOf(price.object().Find("Text")).fontSize = 22;
  Object* worn = kit::Box(cell, "Wearing", {0.5f, 1}, {0, -22}, {140, 40}, Color::Rgb(90, 60, 110));
  worn->GetComponent<engine::Image>()->raycastTarget = false;
  kit::Label(worn, "Text", Ui("wardrobe.worn"), kit::kCenter, {0, 0}, {140, 40}, 22).color =
      Color::White();
  worn->SetActive(false);
  cell->AddComponent<ItemSlot>().FindParts();
  cell->SetActive(false);
  return cell;
}

}  // namespace

void BuildMyVellScene(engine::App& app, const Settings&) {
  EnsureGameManager(app);
  EnsureKeepGoingObject(app);
  EnsureMenuBar(app);

  // The stage: the background and the puppets.
  Object* stage = kit::CanvasRoot(app, "MyVell", 0);
  Object* background = kit::Fill(stage, "BackgroundImg", Color::White());
  background->GetComponent<engine::Image>()->raycastTarget = false;
  background->AddComponent<FadeAni>();
  Object* puppets = kit::Box(stage, "PuppetBox", {0.5f, 0}, {0, 440}, {720, 560}, Color::Clear());
  puppets->GetComponent<engine::Image>()->raycastTarget = false;
  Object* placing = kit::Box(stage, "loding", {0.5f, 0}, {0, 470}, {300, 60}, Color::Clear());
  placing->GetComponent<engine::Image>()->raycastTarget = false;
  placing->SetActive(false);

  Object* ui = kit::CanvasRoot(app, "MyVellUI", 2);
  auto& vell = app.CreateObject("SelectVell")->AddComponent<SelectVell>();

  // The five characters.
  // Below the coin state panel of the popup layer, which the wardrobe shows.
  Object* characters = kit::Box(ui, "CharSel", {0.5f, 0}, {0, 170}, {720, 112}, Color::Clear());
  characters->GetComponent<engine::Image>()->raycastTarget = false;
  engine::Button* characterButtons[5];
  for (int i = 0; i < 5; ++i) {
    auto& button = kit::PushButton(characters, "Char" + std::to_string(i + 1),
                                   Ui("character." + std::to_string(i + 1)),
                                   {0.1f + 0.2f * i, 0.5f}, {0, 0}, {128, 96});
    vell.charSelImg[i] = button.object().GetComponent<engine::Image>();
    kit::LookAsTab(button);
    characterButtons[i] = &button;
    Object* loading = kit::Box(ui, "Loading" + std::to_string(i + 1), {0.5f, 0}, {0, 470},
                               {320, 72}, kLoadingTints[i]);
    loading->GetComponent<engine::Image>()->raycastTarget = false;
    kit::Label(loading, "Text",
               Ui("wardrobe.preparing", {Tr("character." + std::to_string(i + 1))}), kit::kCenter,
               {0, 0}, {320, 72}, 26)
        .color = Color::White();
    loading->SetActive(false);
    vell.Loading[i] = loading;
  }

  // The stage's buttons.
  Object* tools = kit::Box(ui, "Tools", {0, 0}, {80, 490}, {140, 480}, Color::Clear());
  tools->GetComponent<engine::Image>()->raycastTarget = false;
  auto& back = kit::PushButton(tools, "BackBtn", Ui("common.back"), {0.5f, 0}, {0, 40}, {130, 64});
  auto& view =
      kit::PushButton(tools, "ViewBtn", Ui("wardrobe.view"), {0.5f, 0}, {0, 120}, {130, 64});
  auto& takeOff =
      kit::PushButton(tools, "TakeOffBtn", Ui("wardrobe.takeOff"), {0.5f, 0}, {0, 200}, {130, 64});
  static constexpr const char* kMotions[][2] = {{"2", "wardrobe.motion.nod"},
                                                {"3", "wardrobe.motion.surprise"},
                                                {"4", "wardrobe.motion.smile"}};
  engine::Button* motionButtons[3];
  for (int i = 0; i < 3; ++i)
    motionButtons[i] =
        &kit::PushButton(tools, std::string("Motion") + kMotions[i][0], Ui(kMotions[i][1]),
                         {0.5f, 0}, {0, 280.0f + 76.0f * i}, {130, 64});
  auto& side =
      kit::PushButton(ui, "SideStoryBtn", Ui("wardrobe.sideStory"), {1, 0}, {-110, 520}, {200, 80});

  // The item panel.
  // The panel's place on screen; its open position is (0, 0) inside it.
  Object* panelPlace = kit::Box(ui, "ItemPanel", {0.5f, 1}, {0, -335}, {720, 430}, Color::Clear());
  panelPlace->GetComponent<engine::Image>()->raycastTarget = false;
  Object* panel =
      kit::Box(panelPlace, "CenterTarget", kit::kCenter, {0, 0}, {720, 430}, kit::kPanel);
  engine::Image* tabPictures[3];
  engine::Text* tabLabels[3];
  engine::Button* tabButtons[3];
  static constexpr const char* kTabs[][2] = {{"clothes", "wardrobe.tab.clothes"},
                                             {"accessory", "wardrobe.tab.accessory"},
                                             {"background", "wardrobe.tab.background"}};
  for (int i = 0; i < 3; ++i) {
    auto& tab = kit::PushButton(panel, std::string(kTabs[i][0]) + "_tab", Ui(kTabs[i][1]),
                                {0.17f + 0.22f * i, 0}, {0, 30}, {150, 56});
    tabPictures[i] = tab.object().GetComponent<engine::Image>();
    tabLabels[i] = &TextOf(tab.object().Find("Text"));
    tabButtons[i] = &tab;
  }
  auto& category = kit::Label(panel, "categoryText", Ui("wardrobe.tab.clothes"), {1, 0}, {-140, 30},
                              {120, 50}, 26);
  auto& count = kit::Label(panel, "countText", "", {1, 0}, {-50, 30}, {90, 50}, 24);
  auto& arrow = kit::PushButton(panel, "Arrow", "▼", {0.5f, 0}, {0, -18}, {80, 36});
  Object* items = kit::Box(panel, "ItemContents", {0.5f, 0}, {0, 245}, {700, 360}, Color::Clear());
  items->GetComponent<engine::Image>()->raycastTarget = false;
  items->AddComponent<engine::Mask>();
  Object* grid = items->CreateChild("Grid");
  auto& gridRect = grid->AddComponent<engine::RectTransform>();
  gridRect.Place({0.5f, 0}, {0, 0}, {680, 360});
  gridRect.pivot = {0.5f, 0};
  auto& layout = grid->AddComponent<engine::LayoutGroup>();
  layout.axis = engine::LayoutGroup::Axis::Grid;
  layout.columns = 4;
  layout.cellSize = kCell;
  layout.spacing = 8;
  auto& scroll = items->AddComponent<engine::ScrollRect>();
  scroll.content = grid;
  auto& loadingLabel =
      kit::Label(panel, "loadingText", Ui("common.loading"), kit::kCenter, {0, 20}, {400, 60}, 28);
  Object* cover = kit::Box(panel, "Cover", {0.5f, 0}, {0, 245}, {700, 360}, kit::kDim);
  cover->GetComponent<engine::Image>()->raycastTarget = false;

  Object* templates = ui->CreateChild("Templates");
  templates->AddComponent<engine::RectTransform>().Stretch();
  templates->SetActive(false);
  Object* cellTemplate = CellTemplate(templates);
  for (int i = 0; i < kFirstCells; ++i) {
    Object* cell = engine::Instantiate(*cellTemplate, grid);
    auto* slot = cell->GetComponent<ItemSlot>();
    slot->FindParts();
    vell.slots.emplace_back(slot);
  }

  // The wardrobe's popups: progress and results, the purchase question, the side-story
  // purchase question, and the view-mode notice.
  Object* popup = PopupFrame(ui, "popup");
  auto& popupOk = kit::PushButton(popup, "OK", Ui("common.ok"), kit::kCenter, {0, 140}, {240, 80});
  Object* popup2 = PopupFrame(ui, "popup2");
  // The question names what it costs, between the question and the buttons.
  auto& price = kit::Label(popup2, "price", "", kit::kCenter, {0, 72}, {520, 36}, 26);
  price.bold = true;
  price.color = kit::kRoseInk;
  auto& popup2Ok =
      kit::PushButton(popup2, "OK", Ui("wardrobe.buy.yes"), kit::kCenter, {-130, 140}, {220, 80});
  auto& popup2No =
      kit::PushButton(popup2, "NO", Ui("wardrobe.buy.no"), kit::kCenter, {130, 140}, {220, 80});
  Object* sideBuy = PopupFrame(ui, "sideBuyPopup");
  auto& sideOk =
      kit::PushButton(sideBuy, "OK", Ui("wardrobe.buy.yes"), kit::kCenter, {-130, 140}, {220, 80});
  auto& sideNo =
      kit::PushButton(sideBuy, "NO", Ui("wardrobe.buy.no"), kit::kCenter, {130, 140}, {220, 80});
  Object* uiOff = PopupFrame(ui, "UIOffPopup");
  ShowText(&TextOf(uiOff->Find("title")), Ui("wardrobe.viewOff.title"));
  ShowText(&TextOf(uiOff->Find("content")), Ui("wardrobe.viewOff.message"));
  auto& uiOffOk = kit::PushButton(uiOff, "OK", Ui("common.ok"), kit::kCenter, {0, 140}, {240, 80});

  // The controller's view of it.
  vell.parent = puppets;
  vell.loding = placing;
  vell.size = {0.52f, 0.52f};
  vell.slotObj = cellTemplate;
  vell.slotPos = grid;
  vell.countText = &count;
  vell.loadingText = &loadingLabel.object();
  vell.ItemContents = items;
  vell.BackgroundImg = background->GetComponent<engine::Image>();
  vell.b_0 = DefaultBackground(app);
  vell.clothes_tab = tabPictures[0];
  vell.acces_tab = tabPictures[1];
  vell.bg_tab = tabPictures[2];
  vell.onTab = kit::PlainSprite("onTab", Color::Rgb(250, 214, 226));
  vell.offTab = kit::PlainSprite("offTab", Color::Rgb(150, 110, 130));
  // Drawn: the chosen category a blush card with a gold edge (its name dark), the others rose
  // (their names white).
  if (auto on = kit::SkinSprite(app, "ui_card_on")) vell.onTab = on;
  if (auto off = kit::SkinSprite(app, "ui_button")) vell.offTab = off;
  for (engine::Image* tab : tabPictures) tab->type = engine::Image::Type::Sliced;
  vell.clothes_tabText = tabLabels[0];
  vell.acces_tabText = tabLabels[1];
  vell.bg_tabText = tabLabels[2];
  vell.categoryText = &category;
  vell.Arrow = &arrow.object();
  vell.Cover = cover;
  vell.CenterTarget = panel;
  vell.SideStoryBtn = &side.object();
  vell.popup = popup;
  vell.popup_title = &TextOf(popup->Find("title"));
  vell.popup_content = &TextOf(popup->Find("content"));
  vell.popup_ok = &popupOk.object();
  vell.popup2 = popup2;
  vell.popup2_title = &TextOf(popup2->Find("title"));
  vell.popup2_content = &TextOf(popup2->Find("content"));
  vell.popup2_price = &price;
  vell.popup2_ok = &popup2Ok;
  vell.popup2_no = &popup2No;
  vell.popup2_okText = &TextOf(popup2Ok.object().Find("Text"));
  vell.popup2_noText = &TextOf(popup2No.object().Find("Text"));
  vell.sideBuyPopup = sideBuy;
  vell.sideBuyPopup_ok = &sideOk;
  vell.UIOffPopup = uiOff;
  vell.hideOBJs = {characters, tools, &side.object(), panelPlace};
  side.object().SetActive(false);

  // Bindings.
  SelectVell* v = &vell;
  for (int i = 0; i < 5; ++i)
    characterButtons[i]->onClick.AddListener(v, [v, i] { v->SelectCharacter(i + 1); });
  for (int i = 0; i < 3; ++i) {
    std::string name = kTabs[i][0];
    tabButtons[i]->onClick.AddListener(v, [v, name] { v->ClickTab(name); });
  }
  arrow.onClick.AddListener(v, [v] { v->ClickArrowBtn(); });
  back.onClick.AddListener(v, [v] { v->ClickBack(); });
  view.onClick.AddListener(v, [v] { v->OnOffUI(); });
  takeOff.onClick.AddListener(v, [v] { v->Acc_off(); });
  for (int i = 0; i < 3; ++i) {
    std::string clip = kMotions[i][0];
    motionButtons[i]->onClick.AddListener(v, [v, clip] { v->PlayMotion(clip); });
  }
  side.onClick.AddListener(v, [v] { v->ShowSideStory(); });
  popupOk.onClick.AddListener(v, [v] { v->HidePopup(); });
  popup2Ok.onClick.AddListener(v, [v] { v->ClickPurchaseOk(); });
  popup2No.onClick.AddListener(v, [v] { v->HidePopup(); });
  sideOk.onClick.AddListener(v, [v] { v->ClickPurchaseOk(); });
  sideNo.onClick.AddListener(v, [sideBuy] { sideBuy->SetActive(false); });
  uiOffOk.onClick.AddListener(v, [uiOff] { uiOff->SetActive(false); });
}

}  // namespace game
