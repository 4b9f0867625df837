/*
 * Builds the main screen's parts: the news box, the message popups, the load panel and the
 * character and episode selection. Each builder creates its widgets under a given parent, records
 * those the controller needs in the shared MainWidgets, and connects buttons to MainManager. That
 * struct is only filled here, so handing it to the manager is left to the caller. Two parts have a
 * controller of their own: MainBanner runs the news strip, and SelectMain the selection, with a
 * separate SelectWidgets attached at the end.
 */
#include "game/scenes/MainPanels.h"

#include "engine/core/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "game/common/CardRow.h"
#include "game/common/Endpoints.h"
#include "game/common/Platform.h"
#include "game/common/SceneKit.h"
#include "game/lobby/MainBanner.h"
#include "game/lobby/MainManager.h"
#include "game/lobby/SelectMain.h"
#include "game/lobby/TableContent.h"
#include "game/lobby/TableSlot.h"
#include "game/scenes/LoadPanel.h"
#include "game/scenes/TabLook.h"

namespace game {

using engine::Color;
using engine::Object;

namespace {

// The label of a kit button.
engine::Text* LabelOf(engine::Button& button) {
  // Null when the button has no "Text" child, so the result may be stored but has to be tested
  // before use.
  Object* label = button.object().Find("Text");
  return label ? label->GetComponent<engine::Text>() : nullptr;
}

}  // namespace

// The news popup: the banner strip in a clipped window, the page counter, the day toggle.
void BuildNews(Object* layer, MainManager& main, MainWidgets& w) {
  Object* news = kit::Fill(layer, "NewsBox", kit::kDim);
  kit::Box(news, "frame", kit::kCenter, {0, 0}, {700, 1080}, kit::kPanel);
  kit::Label(news, "title", Ui("news.title"), kit::kCenter, {0, -480}, {600, 60}, 34);
  Object* window = kit::Box(news, "Window", kit::kCenter, {0, -20}, {680, 800}, Color::Clear());
  window->GetComponent<engine::Image>()->raycastTarget = false;
  // Clips the strip to the window, so banners beside the current one stay out of sight.
  window->AddComponent<engine::Mask>();
  Object* strip = window->CreateChild("Strip");
  auto& stripRect = strip->AddComponent<engine::RectTransform>();
  // As large as the window. The height comes from MainBanner's own constant, so the strip starts
  // in the row that class works with.
  stripRect.Place({0.5f, 0}, {0, MainBanner::kRowY}, {680, 800});

  // The template of one banner: a picture that takes the touch.
  Object* item =
      kit::Box(news, "BannerItem", kit::kCenter, {0, 0}, {660, 780}, Color::Rgb(220, 200, 210));
  // The template is a child of the box and not of the strip, and hidden, so it does not count as a
  // banner itself. At 660 x 780 it leaves a margin of 10 on each side of the 680 x 800 window.
  item->AddComponent<BannerItem>();
  item->SetActive(false);

  auto& page = kit::Label(news, "page", "1/1", kit::kCenter, {0, 410}, {200, 44}, 26);
  auto& dayOff = kit::CheckBox(news, "DayOffToggle", Ui("news.dayOff"), kit::kCenter, {-80, 470});
  auto& close =
      kit::PushButton(news, "Close", Ui("common.close"), kit::kCenter, {250, 470}, {160, 70});
  news->SetActive(false);

  auto& banner = news->AddComponent<MainBanner>();
  // MainBanner gets the strip's rectangle to work on and the hidden template as the model for its
  // items.
  banner.itemPos = &stripRect;
  banner.itemObj = item;
  banner.newsBox = news;
  banner.pageText = &page;
  banner.main = &main;
  w.NewsBox = news;
  w.DayOffToggle = &dayOff;
  MainManager* m = &main;
  // Closing goes through MainManager and does not simply hide the box, so the manager can take the
  // day toggle into account.
  close.onClick.AddListener(m, [m] { m->CloseNewPopup(); });
}

// Builds four boxes: a plain message, a yes/no question, the network message and the sister app's
// box. The first two are reused with different words, so their title and content texts are kept in
// w.
void BuildPopups(Object* layer, MainManager& main, MainWidgets& w, const Settings& settings) {
  MainManager* m = &main;
  Object* popup = kit::Dialog(layer, "popup", "", "");
  w.popup = popup;
  w.popupTitleText = popup->Find("title")->GetComponent<engine::Text>();
  w.popupContentText = popup->Find("content")->GetComponent<engine::Text>();
  auto& ok = kit::PushButton(popup, "ok", Ui("common.ok"), kit::kCenter, {0, 140}, {220, 80});
  ok.onClick.AddListener(m, [m] { m->HideMessage(); });

  Object* popup2 = kit::Dialog(layer, "popup2", Ui("load.title"), Ui("load.question"));
  w.popup2 = popup2;
  w.popup2TitleText = popup2->Find("title")->GetComponent<engine::Text>();
  w.popup2ContentText = popup2->Find("content")->GetComponent<engine::Text>();
  auto& yes =
      kit::PushButton(popup2, "Yes", Ui("common.yes"), kit::kCenter, {-130, 140}, {220, 80});
  auto& no = kit::PushButton(popup2, "No", Ui("common.no"), kit::kCenter, {130, 140}, {220, 80});
  w.popup2Yes = LabelOf(yes);
  w.popup2No = LabelOf(no);
  yes.onClick.AddListener(m, [m] { m->ClickPopup2Yes(); });
  // Unlike the story panel's No, which merely hides its question, this one tells the manager that
  // the choice was cancelled.
  no.onClick.AddListener(m, [m] { m->CancelStory(); });

  Object* network =
      kit::Dialog(layer, "NetworkPopup", Ui("main.network.title"), Ui("main.network.message"));
  auto& retry =
      kit::PushButton(network, "Retry", Ui("common.retry"), kit::kCenter, {-130, 140}, {220, 80});
  auto& quit =
      kit::PushButton(network, "Quit", Ui("quit.yes"), kit::kCenter, {130, 140}, {220, 80});
  retry.onClick.AddListener(m, [m] { m->RetryNetwork(); });
  // The app is asked for at the moment of the press, so nothing but the manager has to be
  // captured.
  quit.onClick.AddListener(m, [m] { QuitApp(m->app()); });
  w.NetworkPopup = network;

  // The sister app's box: its picture and a link to the sister service's page.
  Object* box = kit::Dialog(layer, "QuenwickAppBox", Ui("main.sister.title"),
                            Ui("main.sister.message"), {600, 640});
  // The message above the picture, the picture above the buttons: nothing covers anything.
  box->Find("content")->GetComponent<engine::RectTransform>()->Place(kit::kCenter, {0, -160},
                                                                     {520, 100});
  // From the centre, the message covers y -210 to -110, the picture -60 to 140 and the buttons 210
  // to 290, all within the box's half height of 320.
  kit::Box(box, "picture", kit::kCenter, {0, 40}, {360, 200}, Color::Rgb(120, 150, 200));
  auto& visit =
      kit::PushButton(box, "Visit", Ui("main.sister.visit"), kit::kCenter, {-130, 250}, {220, 80});
  auto& closeBox =
      kit::PushButton(box, "Close", Ui("common.close"), kit::kCenter, {130, 250}, {220, 80});
  // The handler keeps its own copy of the address, because it runs long after this call and the
  // settings are only passed by reference.
  std::string sisterPage = settings.sisterBase;
  visit.onClick.AddListener(m, [m, sisterPage] { m->ClickBanner(sisterPage); });
  closeBox.onClick.AddListener(m, [m] { m->TempCloseQuenwick(); });
  w.quenwickAppBox = box;
}

// Uses the same list as the story screen but sends its presses to MainManager. No popups are made
// here; the main screen's own come from BuildPopups.
void BuildLoad(Object* layer, MainManager& main, MainWidgets& w) {
  LoadPanelWidgets load = BuildLoadPanel(layer, "LoadUI");
  w.LoadUI = load.panel;
  w.slotObj = load.rows;
  w.auto_save_slot = load.autoRow;
  w.slotLock = load.slotLock;
  MainManager* m = &main;
  load.back->onClick.AddListener(m, [m] { m->Clickback(); });
  // -1 marks the automatic row; the manual rows below pass their index, counted from 0.
  load.autoRow->button->onClick.AddListener(m, [m] { m->ShowLoadAutoSavePopup(-1); });
  for (int i = 0; i < static_cast<int>(load.rows.size()); ++i)
    load.rows[static_cast<size_t>(i)]->button->onClick.AddListener(m,
                                                                   [m, i] { m->ShowLoadPopup(i); });
}

// The selection panel: the puppets, the character buttons and the episode list.
void BuildSelection(Object* root, MainManager& main, MainWidgets& w) {
  Object* panel = kit::Box(root, "tableContents", {0.5f, 0}, {0, 560}, {720, 1120}, kit::kPanel);
  auto& select = panel->AddComponent<SelectMain>();
  SelectWidgets sw;
  w.tableContents = panel;

  // Transparent, yet it has a button: a touch anywhere on the puppets' area plays a motion,
  // through the handler added near the end.
  Object* stage = kit::Box(panel, "Puppets", {0.5f, 0}, {0, 300}, {720, 560}, Color::Clear());
  auto& touch = stage->AddComponent<engine::Button>();
  select.parent = stage;
  select.pos = {0, 0};
  select.size = {0.55f, 0.55f};
  Object* loding = kit::Box(panel, "loding", {0.5f, 0}, {0, 300}, {300, 60}, Color::Clear());
  kit::Label(loding, "Text", Ui("common.loading"), kit::kCenter, {0, 0}, {300, 60}, 26);
  loding->SetActive(false);
  select.loding = loding;

  Object* characters =
      kit::Box(panel, "Characters", {0.5f, 0}, {0, 620}, {720, 90}, Color::Clear());
  SelectMain* s = &select;
  // Anchors run 0.1, 0.3, 0.5, 0.7, 0.9 across 720, so the tabs' centres are 144 apart and tabs
  // 130 wide leave gaps of 14. Characters count from 1 while charImgs counts from 0: character 3
  // has its picture at index 2.
  for (int c = 1; c <= 5; ++c) {
    auto& button = kit::PushButton(characters, "Char" + std::to_string(c),
                                   Ui("character." + std::to_string(c)),
                                   {0.1f + 0.2f * (c - 1), 0.5f}, {0, 0}, {130, 80});
    sw.charImgs.emplace_back(button.object().GetComponent<engine::Image>());
    kit::LookAsTab(button, kit::TabStyle::UnderlinedOnLight);
    button.onClick.AddListener(s, [s, c] { s->ClickChange(c); });
  }
  kit::TabRule(characters, 680);

  Object* list = kit::Box(panel, "EpisodeList", {0.5f, 0}, {0, 870}, {680, 380}, Color::Clear());
  // The box is invisible but has to take touches, so that a drag starting in the gap between two
  // rows still lands on the list.
  list->GetComponent<engine::Image>()->raycastTarget = true;
  Object* content = list->CreateChild("Content");
  auto& contentRect = content->AddComponent<engine::RectTransform>();
  // Full width, hung from the list's top edge; the height starts at zero and comes from the rows
  // laid out inside.
  contentRect.anchorMin = {0, 0};
  contentRect.anchorMax = {1, 0};
  contentRect.pivot = {0.5f, 0};
  contentRect.sizeDelta = {0, 0};
  auto& layout = content->AddComponent<engine::LayoutGroup>();
  layout.spacing = 8;
  auto& scroll = list->AddComponent<engine::ScrollRect>();
  scroll.content = content;
  sw.slotParent = content;

  // The row template, outside the list: a card with the story mark at the left (the gold
  // illustration mark on the episodes that carry one), the title and the state chip.
  Object* row = kit::CardRow(panel, "EpisodeRow", {0.5f, 0}, {0, 0}, {680, 88}, 76).row;
  // Kept under the panel and hidden: inside the content, the layout group would give the template
  // a place among the real episodes.
  auto& rowContent = row->AddComponent<TableContent>();
  kit::Icon(row, "mark", "icon_story", {0, 0.5f}, {42, 0}, 36, kit::kRoseInk);
  // Placed on the very same spot as the story mark, so only one of the two can sensibly be visible
  // on a row.
  kit::Icon(row, "illust", "icon_gallery", {0, 0.5f}, {42, 0}, 36, kit::kGold);
  row->SetActive(false);
  sw.slotObj = &rowContent;

  auto& close = kit::PushButton(panel, "Close", Ui("common.close"), {1, 0}, {-90, 50}, {150, 70});
  MainManager* m = &main;
  close.onClick.AddListener(m, [m] { m->CloseTableContents(); });

  // Created after the stage, tabs and list, and fills the whole panel, so it can cover them all
  // while something loads.
  Object* cover = kit::Fill(panel, "loadingObj", kit::kDim);
  cover->SetActive(false);
  sw.loadingObj = cover;

  Object* last = kit::Dialog(panel, "lastEpisodePop", "", "");
  sw.lastEpisodePop = last;
  sw.popupText = last->Find("content")->GetComponent<engine::Text>();
  auto& lastOk = kit::PushButton(last, "ok", Ui("common.ok"), kit::kCenter, {0, 140}, {220, 80});
  // OK hides the box directly; SelectMain has nothing to do for it.
  lastOk.onClick.AddListener(s, [last] { last->SetActive(false); });

  touch.onClick.AddListener(s, [s] { s->PlayMotion("2"); });
  // sw is moved away here, so every widget SelectMain needs must be in it by now. The panel is
  // hidden once all is connected.
  select.Attach(std::move(sw));
  panel->SetActive(false);
}

}  // namespace game
