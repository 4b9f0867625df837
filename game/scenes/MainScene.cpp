#include "game/scenes/MainScene.h"

#include "engine/core/App.h"
#include "game/scenes/KeepGoingObject.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/Survivors.h"

namespace game {

void BuildMainScene(engine::App& app, const Settings&) {
  EnsureGameManager(app);
  EnsureKeepGoingObject(app);
  engine::Object* menu = EnsureMenuBar(app);
  engine::Object* root = kit::CanvasRoot(app, "Main");
  kit::Fill(root, "Background", engine::Color::Rgb(236, 220, 228));
  kit::Label(root, "Title", "Velmora", {0.5f, 0.3f}, {0, 0}, {600, 100}, 56);
  menu->SetActive(true);
}

}  // namespace game
