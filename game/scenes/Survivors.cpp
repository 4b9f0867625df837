#include "game/scenes/Survivors.h"

#include "engine/core/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/assets/Puppet_Down.h"
#include "game/common/GameManager.h"
#include "game/common/MainMenu.h"
#include "game/common/SceneKit.h"
#include "game/common/Skin.h"
#include "game/startup/PushManager.h"
#include "game/story/StartNewGame.h"

namespace game {

using engine::Color;
using engine::Object;

engine::Object* EnsureGameManager(engine::App& app) {
  if (Object* existing = app.FindObject("GameManager")) return existing;
  Object* root = app.CreateObject("GameManager");
  root->AddComponent<DontDestroy>();
  root->AddComponent<GameManager>();
  return root;
}

engine::Object* EnsurePuppetDown(engine::App& app) {
  if (Object* existing = app.FindObject("Puppet_Down")) return existing;
  Object* root = app.CreateObject("Puppet_Down");
  root->AddComponent<DontDestroy>();
  root->AddComponent<Puppet_Down>();
  return root;
}

engine::Object* EnsurePushManager(engine::App& app) {
  if (Object* existing = app.FindObject("PushManager")) return existing;
  Object* root = app.CreateObject("PushManager");
  root->AddComponent<DontDestroy>();
  root->AddComponent<PushManager>();
  return root;
}

engine::Object* EnsureMenuBar(engine::App& app) {
  if (Object* existing = app.FindObject("MenuBar")) return existing;
  Object* root = kit::CanvasRoot(app, "MenuBar", 50);
  root->AddComponent<DontDestroy>();
  app.DontDestroyOnLoad(root);  // it starts hidden, so DontDestroy would wake only later
  auto& menu = root->AddComponent<MainMenu>();
  Object* bar = kit::Box(root, "Bar", {0.5f, 1}, {0, -60}, {720, 120}, kit::kPlum);
  kit::Skin(*bar->GetComponent<engine::Image>(), "ui_bar", kit::kPanel);
  static constexpr const char* kLabels[] = {"menu.main", "menu.gallery", "menu.myvell",
                                            "menu.shop"};
  static constexpr const char* kIcons[] = {"icon_home", "icon_gallery", "icon_wardrobe",
                                           "icon_shop"};
  const bool drawn = kit::SkinSprite(app, "icon_home") != nullptr;
  for (size_t i = 0; i < menu.menuName.size(); ++i) {
    const std::string scene = menu.menuName[i];
    auto& button =
        kit::PushButton(bar, scene, Ui(kLabels[i]), {0.125f + 0.25f * i, 0.5f}, {0, 0}, {170, 96});
    auto* face = button.object().GetComponent<engine::Image>();
    auto* label = button.object().GetComponentInChildren<engine::Text>(true);
    if (drawn) {
      // An icon over its name on the plum bar; the chosen entry's icon is white, the others
      // grey (the menu tints the icon).
      face->sprite = nullptr;
      face->color = Color::Clear();
      button.targetGraphic = nullptr;
      Object* icon = kit::Icon(&button.object(), "Icon", kIcons[i], kit::kCenter, {0, -14}, 52);
      menu.btnImg.emplace_back(icon->GetComponent<engine::Image>());
      button.object().Find("Text")->GetComponent<engine::RectTransform>()->Place(
          kit::kCenter, {0, 30}, {160, 32});
      label->fontSize = 22;
      label->color = kit::kBlush;
    } else {
      menu.btnImg.emplace_back(face);
      // The entry's picture is tinted white or gray; its label stays readable on both.
      label->color = kit::kInk;
    }
    button.onClick.AddListener(&menu, [&menu, scene] { menu.MoveScene(scene); });
    // A screen this build does not have keeps its entry disabled: a press would hide the story
    // buttons and move the highlight without any scene to show.
    button.interactable = app.scenes().Has(scene);
  }
  auto& story =
      kit::PushButton(root, "StoryView", Ui("menu.story"), {0.5f, 1}, {-150, -190}, {260, 90});
  auto& prologue =
      kit::PushButton(root, "Prologue", Ui("menu.prologue"), {0.5f, 1}, {150, -190}, {260, 90});
  menu.storyViewObj = &story.object();
  menu.prologueObj = &prologue.object();
  menu.onPrologue = [&app] { StartNewGame(app); };
  prologue.onClick.AddListener(&menu, [&menu] { menu.ShowPrologue(); });
  menu.ChangeMenuColor("Main");
  root->SetActive(false);  // the main screen shows it
  if (Object* gm = EnsureGameManager(app))
    if (auto* state = gm->GetComponent<GameManager>()) state->mainMenu = &menu;
  return root;
}

}  // namespace game
