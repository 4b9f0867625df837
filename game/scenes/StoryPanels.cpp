/*
 * Builds the panels around the story: the menu lists, settings, saving and loading, the slot
 * purchase, the next episode's preview and the popups. Widgets are written straight into the
 * fields of StoryManager, Menu and BuySlot, and the buttons call back into those controllers. Menu
 * and BuySlot are created first because listeners refer to them. The escape controller is filled
 * last, since it copies objects that the earlier builders have stored in the other controllers.
 */
#include "game/scenes/StoryPanels.h"

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/media/Picture.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Appear.h"
#include "engine/ui/Button.h"
#include "game/common/SceneKit.h"
#include "game/lobby/LoadGame.h"
#include "game/scenes/LoadPanel.h"
#include "game/scenes/SettingPanel.h"
#include "game/story/BuySlot.h"
#include "game/story/EscapeController.h"
#include "game/story/GetScript.h"
#include "game/story/Menu.h"
#include "game/story/Menu_InPreview.h"
#include "game/story/StoryManager.h"

namespace game {

using engine::Color;
using engine::Object;

namespace {

// Relies on the button having a child named Text with a Text component, which is used without a
// check.
engine::Text* TextOf(engine::Button& button) {
  return button.object().Find("Text")->GetComponent<engine::Text>();
}

// The name is also the name of the button's object, so changing it changes both the object and
// what ClickMenu receives.
struct MenuEntry {
  const char* name;   // what ClickMenu gets
  const char* label;  // its key in the text tables
};

// A column of menu entries under the menu button, each bound to ClickMenu.
Object* MenuList(Object* parent, const char* name, std::vector<MenuEntry> entries, Menu& menu) {
  // The box grows downward from a fixed top edge: its centre is 230 + 50n and its height 100n +
  // 20, so the top is 220 for any n. Four entries give a centre of 430 and a height of 420, from
  // 220 to 640. The menu button ends at 215, just above.
  Object* list = kit::Box(parent, name, {1, 0}, {-130, 230 + 50.0f * entries.size()},
                          {240, 100.0f * entries.size() + 20}, kit::kPanel);
  list->AddComponent<engine::Appear>();
  for (size_t i = 0; i < entries.size(); ++i) {
    // The listener keeps its own copy of the name, as the loop's variable is gone by the time of a
    // press.
    std::string entry = entries[i].name;
    auto& button = kit::PushButton(list, entry, Ui(entries[i].label), {0.5f, 0},
                                   {0, 60 + 100.0f * i}, {220, 84});
    button.onClick.AddListener(&menu, [&menu, entry] { menu.ClickMenu(entry); });
  }
  list->SetActive(false);
  return list;
}

void BuildPreview(StoryManager& story, Object* preview, Object* previewPuppets) {
  story.EpBefore = &kit::Label(preview, "EpBefore", "", {0.5f, 0}, {0, 100}, {440, 44}, 24);
  story.EpBefore->color = Color::Rgb(200, 190, 200);
  story.EpNext = &kit::Label(preview, "EpNext", "", {0.5f, 0}, {0, 150}, {640, 56}, 32);
  story.EpNext->color = Color::White();
  // The teaser under the puppet, on a band of its own so it reads over the puppet's feet.
  Object* band = kit::Box(preview, "PreviewBand", {0.5f, 1}, {0, -250}, {680, 140},
                          Color::Rgb(40, 28, 44, 0.8f));
  band->GetComponent<engine::Image>()->raycastTarget = false;
  story.PreviewText = &kit::Label(band, "PreviewText", "", kit::kCenter, {0, 0}, {640, 120}, 24,
                                  engine::TextAnchor::UpperLeft);
  story.PreviewText->color = Color::White();
  auto& next =
      kit::PushButton(preview, "NextBtn", Ui("story.open"), {0.5f, 1}, {0, -120}, {360, 120});
  story.NextBtn = &next;
  story.NextButtonText = TextOf(next);
  StoryManager* manager = &story;
  next.onClick.AddListener(manager, [manager] { manager->ClickNextBtn(); });
  // The same object is given to the preview's menu as PuppetBox below, so what one controller does
  // to it shows for the other.
  story.NextStoryPuppet = previewPuppets;

  // The preview's own small menu.
  auto& menu = preview->AddComponent<Menu_InPreview>();
  // Its place among the siblings matters: made after the texts and the next button it covers them,
  // and made before the menu button and the list it leaves those two on top.
  Object* bg2 = kit::Fill(preview, "bg2", kit::kDim);
  auto& menuBtn =
      kit::PushButton(preview, "MenuBtn", Ui("story.menu"), {1, 0}, {-80, 60}, {130, 70});
  // Follows the same measure as MenuList, 100 * 2 + 20 = 220 for two entries, with the top edge at
  // 130 below a button that ends at 95.
  Object* list = kit::Box(preview, "Menulist", {1, 0}, {-130, 240}, {240, 220}, kit::kPanel);
  for (int i = 0; i < 2; ++i) {
    // These names go to Menu_InPreview's ClickMenu and not to Menu's, although they are spelled
    // like the entries of the main list.
    std::string entry = i == 0 ? "Home" : "Save";
    auto& button = kit::PushButton(list, entry, Ui(i == 0 ? "story.menu.home" : "story.menu.save"),
                                   {0.5f, 0}, {0, 60 + 100.0f * i}, {220, 84});
    button.onClick.AddListener(&menu, [&menu, entry] { menu.ClickMenu(entry); });
  }
  Object* leaving =
      &kit::Label(preview, "previewPopup", Ui("story.seeYou"), {0.5f, 1}, {0, -250}, {640, 50}, 26)
           .object();
  leaving->SetActive(false);
  bg2->SetActive(false);
  list->SetActive(false);
  menuBtn.onClick.AddListener(&menu, [&menu] { menu.ShowMenuList(); });
  menu.Menulist = list;
  menu.bg2 = bg2;
  menu.MenuBtn = &menuBtn.object();
  menu.PuppetBox = previewPuppets;
  menu.previewPopup = leaving;
}

// Builds the slot panel and then the two questions asked over it, in that order, so the dialogs
// draw above the slots. The story manager handles saving, BuySlot handles the purchase, and
// closing the panel goes through Menu.
void BuildSavePanel(engine::App& app, StoryManager& story, Menu& menu, Object* layer,
                    BuySlot& buy) {
  Object* panel = kit::Fill(layer, "SavePanel", kit::kPanel);
  kit::Label(panel, "title", Ui("save.title"), {0.5f, 0}, {0, 50}, {400, 60}, 34);
  // Made before the slots because they take slotOn as they are built; slotLock is kept in the
  // story manager for later use.
  story.slotOn = kit::PlainSprite("slotOn", Color::White());
  story.slotLock = kit::PlainSprite("slotLock", Color::Rgb(170, 160, 170));

  // The shared body of the automatic slot and the numbered ones. Its labels are not stored
  // anywhere, so code that fills them has to find them by the child names name and time. Centred
  // on half the width and 20 narrower, they leave 10 free at either side: for a slot of 344 they
  // span 10 to 334.
  auto entry = [&](std::string name, engine::Vec2 at, engine::Vec2 size) {
    Object* o = kit::Box(panel, std::move(name), {0.5f, 0}, at, size, Color::White());
    o->AddComponent<engine::Button>();
    kit::Label(o, "name", "", {0, 0}, {size.x / 2, 24}, {size.x - 20, 32}, 22,
               engine::TextAnchor::MiddleLeft);
    kit::Label(o, "time", "", {0, 0}, {size.x / 2, 52}, {size.x - 20, 24}, 16,
               engine::TextAnchor::MiddleLeft);
    return o;
  };
  Object* autoSlot = entry("auto_save_slot", {0, 130}, {700, 80});
  kit::Label(autoSlot, "number", Ui("save.auto"), {1, 0.5f}, {-50, 0}, {80, 40}, 20);
  // Kept apart from slotObj, so the indexes there belong to the numbered slots alone.
  story.auto_save_slot = autoSlot;

  // The count must not exceed the size of story.slotObj, which is filled by index below.
  for (int i = 0; i < 20; ++i) {
    const int row = i / 2;  // two slots a row
    // Even indexes go left and odd ones right, with 12 between the columns. Index 19 is in row 9,
    // centred on 225 + 98 * 9 = 1107, so the last slot ends at 1152.
    engine::Vec2 at{i % 2 == 0 ? -178.0f : 178.0f, 225.0f + 98.0f * static_cast<float>(row)};
    // Object names and the numbers on screen start at 1, while slotObj and ShowSavePopup count
    // from 0: slot1 is index 0.
    Object* o = entry("slot" + std::to_string(i + 1), at, {344, 90});
    o->GetComponent<engine::Image>()->sprite = story.slotOn;
    kit::Label(o, "number", std::to_string(i + 1), {1, 0}, {-24, 14}, {40, 24}, 16);
    kit::Label(o, "script", "", {0, 0}, {172, 76}, {324, 22}, 14, engine::TextAnchor::MiddleLeft);
    auto& buyBtn =
        kit::PushButton(o, "SlotBuyBtn", Ui("common.buy"), {1, 0.5f}, {-64, 14}, {100, 50});
    buyBtn.onClick.AddListener(&buy, [&buy] { buy.OnBuySlotPopup(); });
    // Built for each numbered slot but hidden at first. It lies inside the slot's own button and
    // has a listener of its own that goes to BuySlot.
    buyBtn.object().SetActive(false);
    AddLockMark(o, {1, 0.5f}, {-134, 14});
    StoryManager* manager = &story;
    // The index is captured by value, so each slot keeps its own number after the loop has moved
    // on.
    o->GetComponent<engine::Button>()->onClick.AddListener(
        manager, [manager, i] { manager->ShowSavePopup(i); });
    story.slotObj[i] = o;
  }
  auto& back =
      kit::PushButton(panel, "BackBtn", Ui("common.close"), {0.5f, 1}, {0, -50}, {240, 76});
  back.onClick.AddListener(&menu, [&menu] { menu.ClickBack(); });
  panel->SetActive(false);
  menu.SavePanel = panel;

  // The save question: what is saved, OK saves, cancel closes.
  Object* savePopup = kit::Dialog(layer, "SavePopup", Ui("story.saveOut.question"), "");
  story.SaveName = &kit::Label(savePopup, "SaveName", "", kit::kCenter, {0, -70}, {540, 44}, 28);
  story.SaveScript =
      &kit::Label(savePopup, "SaveScript", "", kit::kCenter, {0, 10}, {540, 100}, 22);
  StoryManager* manager = &story;
  auto& ok =
      kit::PushButton(savePopup, "ok", Ui("story.menu.save"), kit::kCenter, {-130, 140}, {220, 80});
  ok.onClick.AddListener(manager, [manager] { manager->SaveStory(); });
  auto& cancel = kit::PushButton(savePopup, "cancel", Ui("common.cancel"), kit::kCenter, {130, 140},
                                 {220, 80});
  // The word tells CancelStory which question is being cancelled.
  cancel.onClick.AddListener(manager, [manager] { manager->CancelStory("save"); });
  story.SavePopup = savePopup;

  // The slot purchase question.
  Object* buyPopup =
      kit::Dialog(layer, "buyPopup", Ui("slots.buy.title"), Ui("slots.buy.questionPrice"));
  auto& yes =
      kit::PushButton(buyPopup, "ok", Ui("common.buy"), kit::kCenter, {-130, 140}, {220, 80});
  yes.onClick.AddListener(&buy, [&buy] { buy.SlotBuy(); });
  auto& no =
      kit::PushButton(buyPopup, "cancel", Ui("common.cancel"), kit::kCenter, {130, 140}, {220, 80});
  // Cancel hides the box directly and runs no method of BuySlot.
  no.onClick.AddListener(&buy, [buyPopup] { buyPopup->SetActive(false); });
  buy.buyPopup = buyPopup;
  (void)app;
}

void BuildPopups(engine::App& app, StoryManager& story, Menu& menu) {
  Object* canvas = kit::CanvasRoot(app, "PopupCanvas", 6);
  // One question box with no fixed text: title, content and both captions are stored for the
  // controllers to fill before it is shown.
  Object* popup2 = kit::Dialog(canvas, "Popup2", "", "");
  story.popup2Title = popup2->Find("title")->GetComponent<engine::Text>();
  story.popup2Content = popup2->Find("content")->GetComponent<engine::Text>();
  StoryManager* manager = &story;
  auto& ok = kit::PushButton(popup2, "ok", Ui("common.ok"), kit::kCenter, {-130, 140}, {220, 80});
  ok.onClick.AddListener(manager, [manager] { manager->ClickedOk(); });
  auto& cancel =
      kit::PushButton(popup2, "cancel", Ui("common.cancel"), kit::kCenter, {130, 140}, {220, 80});
  cancel.onClick.AddListener(manager, [manager] { manager->HidePopup(); });
  story.popup2OkText = TextOf(ok);
  story.popup2CancelText = TextOf(cancel);
  // Menu and StoryManager hold the same two caption objects. A text written by either stays until
  // one of them writes again, so whichever opens Popup2 has to set the captions it needs.
  menu.Ok = story.popup2OkText;
  menu.Cancel = story.popup2CancelText;

  // The texts of this box are fixed, so just the box itself is stored.
  Object* saved = kit::Dialog(canvas, "Popup", Ui("save.done.title"), Ui("save.done.message"));
  auto& savedOk =
      kit::PushButton(saved, "ok", Ui("story.toMain"), kit::kCenter, {-130, 140}, {220, 80});
  // Calls the same method as the cancel button of Popup2, so a change to HidePopup affects both
  // boxes. Carrying on with the story has a method of its own, ContinueAfterSave.
  savedOk.onClick.AddListener(manager, [manager] { manager->HidePopup(); });
  auto& goOn =
      kit::PushButton(saved, "continue", Ui("save.done.goOn"), kit::kCenter, {130, 140}, {220, 80});
  goOn.onClick.AddListener(manager, [manager] { manager->ContinueAfterSave(); });
  story.PopupCanvas = canvas;
  story.Popup2 = popup2;
  story.Popup = saved;
}

}  // namespace

void BuildStoryPanels(engine::App& app, StoryManager& story, GetScript& script, Object* front,
                      Object* preview, Object* previewPuppets) {
  Object* layer = kit::CanvasRoot(app, "MenuCanvas", 4);
  // Both controllers must exist before any button below is bound to them, and they sit on the
  // layer itself, which stays active while its panels open and close.
  auto& menu = layer->AddComponent<Menu>();
  auto& buy = layer->AddComponent<BuySlot>();

  // The balance beside the auto button, the menu button under it, on the text layer.
  auto& menuBtn =
      kit::PushButton(front, "MenuBtn", Ui("story.menu"), {1, 0}, {-80, 180}, {130, 70});
  menuBtn.onClick.AddListener(&menu, [&menu] { menu.ShowMenuList(); });
  Object* coinBox =
      kit::Box(front, "coinBox", {1, 0}, {-250, 100}, {180, 60}, Color::Rgb(40, 28, 44, 0.7f));
  // The box is for show, so touches on it go on to what lies under it.
  coinBox->GetComponent<engine::Image>()->raycastTarget = false;
  kit::Label(coinBox, "label", Ui("coins.label"), {0, 0.5f}, {40, 0}, {70, 50}, 22).color =
      Color::White();
  menu.coinText = &kit::Label(coinBox, "coinText", "", {0, 0.5f}, {120, 0}, {100, 50}, 26);
  menu.coinText->color = Color::White();
  menu.MenuBtn = &menuBtn.object();
  auto& coinBtn = kit::PushButton(front, "CoinBtn", "+", {1, 0}, {-370, 100}, {60, 60});
  coinBtn.onClick.AddListener(&menu, [&menu] { menu.ShowCoinPanel(); });

  // The three lists share one top edge and differ in their way out: Home, Side or prologue. Load
  // is offered in the first list alone. An entry's name can differ from its caption, as with
  // prologue, which shows the text for going to the main screen.
  menu.Menulist = MenuList(layer, "Menulist",
                           {{"Home", "story.menu.home"},
                            {"Save", "story.menu.save"},
                            {"Load", "story.menu.load"},
                            {"Setting", "settings.title"}},
                           menu);
  menu.SideMenuList = MenuList(
      layer, "SideMenuList",
      {{"Side", "story.menu.toMyVell"}, {"Save", "story.menu.save"}, {"Setting", "settings.title"}},
      menu);
  menu.menu_prologue = MenuList(
      layer, "menu_prologue",
      {{"prologue", "story.toMain"}, {"Save", "story.menu.save"}, {"Setting", "settings.title"}},
      menu);

  // The settings panel's place: the settings screen's builder fills it; its back button and
  // the language list are what the menu needs.
  Object* settings = kit::Fill(layer, "SettingUI", kit::kPanel);
  // The title, langPanel and BackBtn must be made under these names before FillSettingPanel runs,
  // as it looks them up and uses them instead of new ones. It also moves the title and the back
  // button into its frame's layout, so the places given here do not last.
  kit::Label(settings, "title", Ui("settings.title"), {0.5f, 0}, {0, 60}, {400, 60}, 34);
  Object* lang = kit::Fill(settings, "langPanel", kit::kPanel);
  lang->SetActive(false);
  auto& settingsBack =
      kit::PushButton(settings, "BackBtn", Ui("common.close"), {0.5f, 1}, {0, -50}, {240, 76});
  settingsBack.onClick.AddListener(&menu, [&menu] { menu.ClickBack(); });
  FillSettingPanel(settings);
  // Hidden after the filling; the menu gets the finished panel and opens and closes it from then
  // on.
  settings->SetActive(false);
  menu.SettingUI = settings;
  menu.langPanel = lang;

  // This call sets menu.SavePanel and buy.buyPopup, which the escape controller copies at the end,
  // so it has to come before that.
  BuildSavePanel(app, story, menu, layer, buy);
  BuildPreview(story, preview, previewPuppets);
  BuildPopups(app, story, menu);

  // A new game's hint at the auto button, and the testers' jump to the episode's end.
  Object* guide =
      kit::Box(front, "autoGuide", {1, 0}, {-220, 910}, {400, 60}, Color::Rgb(40, 28, 44, 0.85f));
  // Just above the text box, where it covers neither the line nor a face.
  guide->GetComponent<engine::Image>()->raycastTarget = false;
  kit::Skin(*guide->GetComponent<engine::Image>(), "ui_dark", Color::Rgb(40, 28, 44, 0.85f));
  kit::Label(guide, "Text", Ui("story.autoGuide"), kit::kCenter, {0, 0}, {390, 56}, 20).color =
      Color::White();
  // The hint and the jump button are both built hidden and stored in the story manager, so showing
  // them is left to it.
  guide->SetActive(false);
  story.autoGuide = guide;
  auto& admin =
      kit::PushButton(front, "adminButton", Ui("story.toEnd"), {0, 0}, {80, 60}, {130, 70});
  GetScript* player = &script;
  // The jump goes straight to the script player and does not pass through the story manager.
  admin.onClick.AddListener(player, [player] { player->JumpToEnd(); });
  admin.object().SetActive(false);
  story.adminButton = &admin.object();

  // Needs the main list, so it has to follow the MenuList calls above.
  LoadGame& load = BuildStoryLoadPanel(layer, menu.Menulist.get());
  // The menu gets a function instead of the load panel itself. The reference is tested at each
  // call, so opening does nothing when it is empty.
  menu.openLoadPanel = [panel = engine::Ref<LoadGame>(&load)] {
    if (panel) panel->GoScene("load");
  };

  auto& escape = layer->AddComponent<EscapeController>();
  // These are copies of what the fields hold now. Setting them any earlier in this function would
  // copy references that the builders had not filled yet.
  escape.loadPanel = load.Widgets().LoadUI;
  escape.loadPopup1 = load.Widgets().popup;
  escape.loadPopup2 = load.Widgets().popup2;
  escape.savePanel = menu.SavePanel;
  escape.preview = preview;
  escape.buyPopup = buy.buyPopup;
}

}  // namespace game
