/*
 * Makes sure the shared managers, popup layer and menu bar exist, then draws the shop on a new
 * canvas, with the background made first so it lies behind.
 */
#include "game/scenes/ShopScene.h"

#include "engine/core/App.h"
#include "game/common/SceneKit.h"
#include "game/scenes/KeepGoingObject.h"
#include "game/scenes/ShopPanel.h"
#include "game/scenes/Survivors.h"

namespace game {

void BuildShopScene(engine::App& app, const Settings&) {
  EnsureGameManager(app);
  EnsureKeepGoingObject(app);
  EnsureMenuBar(app);
  engine::Object* root = kit::CanvasRoot(app, "Shop");
  kit::Fill(root, "Background", engine::Color::Rgb(240, 226, 232));
  BuildShopPanel(root);
}

}  // namespace game
