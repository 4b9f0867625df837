#include "game/scenes/MainScene.h"

#include "engine/core/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/common/SceneKit.h"
#include "game/common/ServerTool.h"
#include "game/common/Skin.h"
#include "game/common/SoundManager.h"
#include "game/lobby/BalanceChip.h"
#include "game/lobby/MainManager.h"
#include "game/lobby/Main_UIManager.h"
#include "game/lobby/TitlePuppet.h"
#include "game/scenes/KeepGoingObject.h"
#include "game/scenes/MainPanels.h"
#include "game/scenes/Survivors.h"
#include "game/settings/SettingManager.h"

namespace game {

using engine::Color;
using engine::Object;

namespace {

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

  MainWidgets w;
  BuildSelection(root, main, w);

  // Above the menu bar: the popups of the main screen.
  Object* layer = kit::CanvasRoot(app, "MainPopups", 60);
  BuildLoad(layer, main, w);
  BuildNews(layer, main, w);
  BuildPopups(layer, main, w, settings);
  main.Attach(std::move(w));
}

}  // namespace game
