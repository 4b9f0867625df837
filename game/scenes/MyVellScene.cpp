/*
 * Assembles the wardrobe from a stage canvas, an interface canvas and the SelectVell controller.
 * The controller exists before the panels because their buttons bind to its address. The four
 * panel builders then fill one widget set, which is moved into the controller by Bind as the last
 * step; anything written to the set afterwards would not reach it.
 */
#include "game/scenes/MyVellScene.h"

#include "engine/core/App.h"
#include "engine/ui/Canvas.h"
#include "game/common/SceneKit.h"
#include "game/scenes/KeepGoingObject.h"
#include "game/scenes/MyVellPanels.h"
#include "game/scenes/Survivors.h"
#include "game/story/FadeAni.h"
#include "game/wardrobe/DefaultBackground.h"
#include "game/wardrobe/SelectVell.h"
#include "game/wardrobe/WardrobeWidgets.h"

namespace game {

using engine::Color;
using engine::Object;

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

  // The higher sorting order draws the interface over the stage, which has 0.
  Object* ui = kit::CanvasRoot(app, "MyVellUI", 2);
  auto& vell = app.CreateObject("SelectVell")->AddComponent<SelectVell>();
  // Where the puppets go, the notice for placing them and their scale are set before Bind.
  vell.parent = puppets;
  vell.loding = placing;
  vell.size = {0.52f, 0.52f};

  WardrobeWidgets widgets;
  widgets.BackgroundImg = background->GetComponent<engine::Image>();
  widgets.b_0 = DefaultBackground(app);
  BuildWardrobeCharacters(ui, vell, widgets);
  BuildWardrobeTools(ui, vell, widgets);
  BuildWardrobeItemPanel(ui, vell, widgets);
  BuildWardrobePopups(ui, vell, widgets);
  vell.Bind(std::move(widgets));
}

}  // namespace game
