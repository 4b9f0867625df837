#include "game/scenes/MainScene.h"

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
#include "game/common/ServerTool.h"
#include "game/common/Skin.h"
#include "game/common/SoundManager.h"
#include "game/lobby/BalanceChip.h"
#include "game/lobby/MainBanner.h"
#include "game/lobby/MainManager.h"
#include "game/lobby/Main_UIManager.h"
#include "game/lobby/SelectMain.h"
#include "game/lobby/TableContent.h"
#include "game/lobby/TableSlot.h"
#include "game/lobby/TitlePuppet.h"
#include "game/scenes/KeepGoingObject.h"
#include "game/scenes/LoadPanel.h"
#include "game/scenes/Survivors.h"
#include "game/scenes/TabLook.h"
#include "game/settings/SettingManager.h"

namespace game {

using engine::Color;
using engine::Object;

namespace {

// A dimmed, hidden dialog with a frame, a title and a message.
engine::Text* LabelOf(engine::Button& button) {
  Object* label = button.object().Find("Text");
  return label ? label->GetComponent<engine::Text>() : nullptr;
}

// The news popup: the banner strip in a clipped window, the page counter, the day toggle.
void BuildNews(Object* layer, MainManager& main) {
  Object* news = kit::Fill(layer, "NewsBox", kit::kDim);
  kit::Box(news, "frame", kit::kCenter, {0, 0}, {700, 1080}, kit::kPanel);
  kit::Label(news, "title", Ui("news.title"), kit::kCenter, {0, -480}, {600, 60}, 34);
  Object* window = kit::Box(news, "Window", kit::kCenter, {0, -20}, {680, 800}, Color::Clear());
  window->GetComponent<engine::Image>()->raycastTarget = false;
  window->AddComponent<engine::Mask>();
  Object* strip = window->CreateChild("Strip");
  auto& stripRect = strip->AddComponent<engine::RectTransform>();
  stripRect.Place({0.5f, 0}, {0, MainBanner::kRowY}, {680, 800});

  // The template of one banner: a picture that takes the touch.
  Object* item =
      kit::Box(news, "BannerItem", kit::kCenter, {0, 0}, {660, 780}, Color::Rgb(220, 200, 210));
  item->AddComponent<BannerItem>();
  item->SetActive(false);

  auto& page = kit::Label(news, "page", "1/1", kit::kCenter, {0, 410}, {200, 44}, 26);
  auto& dayOff = kit::CheckBox(news, "DayOffToggle", Ui("news.dayOff"), kit::kCenter, {-80, 470});
  auto& close =
      kit::PushButton(news, "Close", Ui("common.close"), kit::kCenter, {250, 470}, {160, 70});
  news->SetActive(false);

  auto& banner = news->AddComponent<MainBanner>();
  banner.itemPos = &stripRect;
  banner.itemObj = item;
  banner.newsBox = news;
  banner.pageText = &page;
  main.NewsBox = news;
  main.DayOffToggle = &dayOff;
  MainManager* m = &main;
  close.onClick.AddListener(m, [m] { m->CloseNewPopup(); });
}

void BuildPopups(Object* layer, MainManager& main, const Settings& settings) {
  MainManager* m = &main;
  Object* popup = kit::Dialog(layer, "popup", "", "");
  main.popup = popup;
  main.popupTitleText = popup->Find("title")->GetComponent<engine::Text>();
  main.popupContentText = popup->Find("content")->GetComponent<engine::Text>();
  auto& ok = kit::PushButton(popup, "ok", Ui("common.ok"), kit::kCenter, {0, 140}, {220, 80});
  ok.onClick.AddListener(m, [m] { m->HideMessage(); });

  Object* popup2 = kit::Dialog(layer, "popup2", Ui("load.title"), Ui("load.question"));
  main.popup2 = popup2;
  main.popup2TitleText = popup2->Find("title")->GetComponent<engine::Text>();
  main.popup2ContentText = popup2->Find("content")->GetComponent<engine::Text>();
  auto& yes =
      kit::PushButton(popup2, "Yes", Ui("common.yes"), kit::kCenter, {-130, 140}, {220, 80});
  auto& no = kit::PushButton(popup2, "No", Ui("common.no"), kit::kCenter, {130, 140}, {220, 80});
  main.popup2Yes = LabelOf(yes);
  main.popup2No = LabelOf(no);
  yes.onClick.AddListener(m, [m] { m->ClickPopup2Yes(); });
  no.onClick.AddListener(m, [m] { m->CancelStory(); });

  Object* network =
      kit::Dialog(layer, "NetworkPopup", Ui("main.network.title"), Ui("main.network.message"));
  auto& retry =
      kit::PushButton(network, "Retry", Ui("common.retry"), kit::kCenter, {-130, 140}, {220, 80});
  auto& quit =
      kit::PushButton(network, "Quit", Ui("quit.yes"), kit::kCenter, {130, 140}, {220, 80});
  retry.onClick.AddListener(m, [m] { m->RetryNetwork(); });
  quit.onClick.AddListener(m, [m] { QuitApp(m->app()); });
  main.NetworkPopup = network;

  // The sister app's box: its picture and a link to the sister service's page.
  Object* box = kit::Dialog(layer, "QuenwickAppBox", Ui("main.sister.title"),
                            Ui("main.sister.message"), {600, 640});
  // The message above the picture, the picture above the buttons: nothing covers anything.
  box->Find("content")->GetComponent<engine::RectTransform>()->Place(kit::kCenter, {0, -160},
                                                                     {520, 100});
  kit::Box(box, "picture", kit::kCenter, {0, 40}, {360, 200}, Color::Rgb(120, 150, 200));
  auto& visit =
      kit::PushButton(box, "Visit", Ui("main.sister.visit"), kit::kCenter, {-130, 250}, {220, 80});
  auto& closeBox =
      kit::PushButton(box, "Close", Ui("common.close"), kit::kCenter, {130, 250}, {220, 80});
  std::string sisterPage = settings.sisterBase;
  visit.onClick.AddListener(m, [m, sisterPage] { m->ClickBanner(sisterPage); });
  closeBox.onClick.AddListener(m, [m] { m->TempCloseQuenwick(); });
  main.quenwickAppBox = box;
}

void BuildLoad(Object* layer, MainManager& main) {
  LoadPanelWidgets w = BuildLoadPanel(layer, "LoadUI");
  main.LoadUI = w.panel;
  main.slotObj = w.rows;
  main.auto_save_slot = w.autoRow;
  main.slotLock = w.slotLock;
  MainManager* m = &main;
  w.back->onClick.AddListener(m, [m] { m->Clickback(); });
  w.autoRow->button->onClick.AddListener(m, [m] { m->ShowLoadAutoSavePopup(-1); });
  for (int i = 0; i < static_cast<int>(w.rows.size()); ++i)
    w.rows[static_cast<size_t>(i)]->button->onClick.AddListener(m, [m, i] { m->ShowLoadPopup(i); });
}

// The selection panel: the puppets, the character buttons and the episode list.
void BuildSelection(Object* root, MainManager& main) {
  Object* panel = kit::Box(root, "tableContents", {0.5f, 0}, {0, 560}, {720, 1120}, kit::kPanel);
  auto& select = panel->AddComponent<SelectMain>();
  main.tableContents = panel;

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
  for (int c = 1; c <= 5; ++c) {
    auto& button = kit::PushButton(characters, "Char" + std::to_string(c),
                                   Ui("character." + std::to_string(c)),
                                   {0.1f + 0.2f * (c - 1), 0.5f}, {0, 0}, {130, 80});
    select.charImgs.emplace_back(button.object().GetComponent<engine::Image>());
    kit::LookAsTab(button, kit::TabStyle::UnderlinedOnLight);
    button.onClick.AddListener(s, [s, c] { s->ClickChange(c); });
  }
  kit::TabRule(characters, 680);

  Object* list = kit::Box(panel, "EpisodeList", {0.5f, 0}, {0, 870}, {680, 380}, Color::Clear());
  list->GetComponent<engine::Image>()->raycastTarget = true;
  Object* content = list->CreateChild("Content");
  auto& contentRect = content->AddComponent<engine::RectTransform>();
  contentRect.anchorMin = {0, 0};
  contentRect.anchorMax = {1, 0};
  contentRect.pivot = {0.5f, 0};
  contentRect.sizeDelta = {0, 0};
  auto& layout = content->AddComponent<engine::LayoutGroup>();
  layout.spacing = 8;
  auto& scroll = list->AddComponent<engine::ScrollRect>();
  scroll.content = content;
  select.slotParent = content;

  // The row template, outside the list: a card with the story mark at the left (the gold
  // illustration mark on the episodes that carry one), the title and the state chip.
  Object* row = kit::CardRow(panel, "EpisodeRow", {0.5f, 0}, {0, 0}, {680, 88}, 76).row;
  auto& rowContent = row->AddComponent<TableContent>();
  kit::Icon(row, "mark", "icon_story", {0, 0.5f}, {42, 0}, 36, kit::kRoseInk);
  kit::Icon(row, "illust", "icon_gallery", {0, 0.5f}, {42, 0}, 36, kit::kGold);
  row->SetActive(false);
  select.slotObj = &rowContent;

  auto& close = kit::PushButton(panel, "Close", Ui("common.close"), {1, 0}, {-90, 50}, {150, 70});
  MainManager* m = &main;
  close.onClick.AddListener(m, [m] { m->CloseTableContents(); });

  Object* cover = kit::Fill(panel, "loadingObj", kit::kDim);
  cover->SetActive(false);
  select.loadingObj = cover;

  Object* last = kit::Dialog(panel, "lastEpisodePop", "", "");
  select.lastEpisodePop = last;
  select.popupText = last->Find("content")->GetComponent<engine::Text>();
  auto& lastOk = kit::PushButton(last, "ok", Ui("common.ok"), kit::kCenter, {0, 140}, {220, 80});
  lastOk.onClick.AddListener(s, [last] { last->SetActive(false); });

  touch.onClick.AddListener(s, [s] { s->PlayMotion("2"); });
  panel->SetActive(false);
}

// The logo with its subtitle in the language in force, and the chosen character standing
// between the logo and the main button.
void BuildTitle(engine::App& app, Object* root) {
  Object* stage = kit::Box(root, "Stage", {0.5f, 0}, {0, 625}, {600, 560}, Color::Clear());
  stage->GetComponent<engine::Image>()->raycastTarget = false;
  auto& puppet = stage->AddComponent<TitlePuppet>();
  puppet.scale = {0.6f, 0.6f};

  auto& title = kit::Label(root, "Title", "Velmora", {0.5f, 0}, {0, 230}, {600, 120}, 56);
  if (kit::SkinSprite(app, "ui_logo")) {
    title.color = Color::Clear();  // the logo says it
    Object* logo = kit::Box(root, "Logo", {0.5f, 0}, {0, 250}, {600, 220}, Color::White());
    kit::Skin(*logo->GetComponent<engine::Image>(), "ui_logo", Color::White());
    logo->GetComponent<engine::Image>()->raycastTarget = false;
  }
  auto& subtitle =
      kit::Label(root, "Subtitle", Ui("main.subtitle"), {0.5f, 0}, {0, 322}, {320, 40}, 26);
  subtitle.color = kit::kGold;
  // Gold rules either side of it.
  for (float x : {-230.f, 230.f})
    kit::Box(root, "Rule", {0.5f, 0}, {x, 322}, {120, 2}, kit::kGold)
        ->GetComponent<engine::Image>()
        ->raycastTarget = false;
}

// The player's name and the balance chip, top left and top right.
void BuildIdentity(Object* root) {
  Object* name = kit::Box(root, "PlayerName", {0, 0}, {190, 64}, {340, 64}, kit::kPlum);
  kit::Skin(*name->GetComponent<engine::Image>(), "ui_dark", kit::kPlum);
  name->GetComponent<engine::Image>()->raycastTarget = false;
  // The player's own name, as the server keeps it, in every language.
  kit::Label(name, "NameText", ServerTool::userName, kit::kCenter, {0, 0}, {300, 52}, 26).color =
      Color::White();

  Object* chip = kit::Box(root, "Balance", {1, 0}, {-120, 64}, {200, 64}, kit::kPlum);
  kit::Skin(*chip->GetComponent<engine::Image>(), "ui_dark", kit::kPlum);
  chip->GetComponent<engine::Image>()->raycastTarget = false;
  kit::Icon(chip, "Coin", "icon_coin", {0, 0.5f}, {36, 0}, 40);
  auto& coins = kit::Label(chip, "Text", "", {0, 0.5f}, {116, 0}, {120, 52}, 28,
                           engine::TextAnchor::MiddleLeft);
  coins.color = kit::kGold;
  coins.bold = true;
  chip->AddComponent<BalanceChip>().label = &coins;
}

}  // namespace

void BuildMainScene(engine::App& app, const Settings& settings) {
  EnsureGameManager(app);
  EnsureKeepGoingObject(app);
  EnsureMenuBar(app);
  SoundManager::Ensure(app);

  Object* root = kit::CanvasRoot(app, "Main");
  // A title screen: the mansion's hall softly behind, the logo, the player's name and balance,
  // "이어하기" as the one large button and the other actions as small icon buttons.
  auto& backdrop =
      *kit::Fill(root, "Background", Color::Rgb(236, 220, 228))->GetComponent<engine::Image>();
  kit::Skin(backdrop, "ui_keyart", Color::Rgb(236, 220, 228));
  BuildTitle(app, root);
  BuildIdentity(root);

  auto& main = root->AddComponent<MainManager>();
  root->AddComponent<Main_UIManager>();
  MainManager* m = &main;
  if (auto music = kit::LobbyMusic(app)) main.mainBgm = music;

  Object* buttons = kit::Fill(root, "Buttons");
  struct Entry {
    const char* name;
    const char* label;
    const char* icon;
    void (*action)(MainManager&);
  };
  static constexpr Entry kEntries[] = {
      {"Notice", "main.notice", "icon_notice", [](MainManager& x) { x.ShowNoticePopup(); }},
      {"News", "news.title", "icon_news", [](MainManager& x) { x.ShowNewsPopup(); }},
      {"Load", "main.load", "icon_play", [](MainManager& x) { x.ShowLoadUI(); }},
      {"Faq", "main.faq", "icon_faq", [](MainManager& x) { x.GoFaq(); }},
      {"Setting", "settings.title", "icon_settings", [](MainManager&) { SettingManager::Show(); }},
      {"Quit", "quit.yes", "icon_quit", [](MainManager& x) { x.Escape(); }},
  };
  int small = 0;
  for (const Entry& entry : kEntries) {
    const bool primary = std::string_view(entry.name) == "Load";
    engine::Button* button = nullptr;
    if (primary) {
      button =
          &kit::PushButton(buttons, entry.name, Ui(entry.label), {0.5f, 0}, {0, 900}, {440, 112});
      auto* text = button->object().Find("Text")->GetComponent<engine::Text>();
      text->fontSize = 36;
      text->bold = true;
    } else {
      // A column of small round actions down the right edge, each an icon over its name.
      button =
          &kit::SecondaryButton(buttons, entry.name, Ui(entry.label), {1, 0},
                                {-72, 380.f + 116.f * static_cast<float>(small++)}, {104, 104});
      auto* text = button->object().Find("Text")->GetComponent<engine::Text>();
      auto* rect = button->object().Find("Text")->GetComponent<engine::RectTransform>();
      rect->Place(kit::kCenter, {0, 30}, {96, 30});
      text->fontSize = 20;
      kit::Icon(&button->object(), "Icon", entry.icon, kit::kCenter, {0, -12}, 48, kit::kDeepRose);
    }
    auto action = entry.action;
    button->onClick.AddListener(m, [m, action] { action(*m); });
  }

  BuildSelection(root, main);

  // Above the menu bar: the popups of the main screen.
  Object* layer = kit::CanvasRoot(app, "MainPopups", 60);
  BuildLoad(layer, main);
  BuildNews(layer, main);
  BuildPopups(layer, main, settings);
}

}  // namespace game
