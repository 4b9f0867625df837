/*
 * Wires the game into the app: configures server access, installs the full-screen key, then files
 * six scene builders under the names they are loaded by. Each builder is wrapped to match what the
 * scene registry expects.
 */
#include "game/RegisterScenes.h"

#include "engine/core/App.h"
#include "game/common/Endpoints.h"
#include "game/common/ServerTool.h"
#include "game/scenes/GalleryScene.h"
#include "game/scenes/InitScene.h"
#include "game/scenes/MainScene.h"
#include "game/scenes/MyVellScene.h"
#include "game/scenes/ShopScene.h"
#include "game/scenes/StoryScene.h"
#include "game/settings/FullScreenKey.h"

namespace game {

void RegisterScenes(engine::App& app, const Settings& settings) {
  ServerTool::Configure(app, settings);
  InstallFullScreenKey(app);
  // Builders copy the settings: the app may drop its own copy.
  auto scene = [settings](void (*build)(engine::App&, const Settings&)) {
    // Each registered closure owns a Settings copy, so it stays usable after this function
    // returns.
    return [build, settings](engine::App& a) { build(a, settings); };
  };
  app.scenes().Register("Init", scene(BuildInitScene));
  // Resource_Down::LeaveToMain loads this scene by the same string, so a rename must reach there
  // too.
  app.scenes().Register("Main", scene(BuildMainScene));
  app.scenes().Register("Story", scene(BuildStoryScene));
  app.scenes().Register("MyVell", scene(BuildMyVellScene));
  app.scenes().Register("Gallery", scene(BuildGalleryScene));
  app.scenes().Register("Shop", scene(BuildShopScene));
  // One line per scene: app.scenes().Register("Story", scene(BuildStoryScene));
}

}  // namespace game
