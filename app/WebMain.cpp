// The game in a web browser. The page (web/index.html) loads this module with the built-in
// puppet and the font in its files, and the player's data folder already read back from
// IndexedDB. The game talks to the velmora-server that served the page: every base is on the
// page's own origin. No server runs in the page.
#include <SDL.h>
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "engine/core/App.h"
#include "engine/core/Display.h"
#include "engine/core/Log.h"
#include "engine/media/NullAudioDevice.h"
#include "engine/platform/WebStorage.h"
#include "engine/render/SdlClipboard.h"
#include "engine/render/SdlDisplay.h"
#include "engine/render/SdlInput.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TouchButton.h"
#include "engine/render/WebFrameLoop.h"

namespace {

constexpr const char* kDataFolder = "/data";         // kept in IndexedDB by the page
constexpr const char* kBuiltInPuppet = "/assets/w";  // b_0.png beside it

// Everything the page runs on; made once and kept until the tab closes.
struct WebGame {
  std::unique_ptr<engine::SdlRenderer> renderer;
  std::unique_ptr<engine::App> app;
  engine::SdlInput input;
};
WebGame* gGame = nullptr;

std::string PageOrigin() {
  char origin[512] = {};
  EM_ASM({ stringToUTF8(window.location.origin + "/", $0, $1); }, origin, sizeof origin);
  return origin;
}

int PageSize(bool height) {
  return EM_ASM_INT({ return $0 ? window.innerHeight : window.innerWidth; }, height ? 1 : 0);
}

}  // namespace

// The browser's back button (the page turns it into this call): the game's back key.
extern "C" EMSCRIPTEN_KEEPALIVE void velmora_back_key() {
  if (!gGame) return;
  gGame->app->QueueInput({engine::InputEvent::Kind::BackPress});
  gGame->app->QueueInput({engine::InputEvent::Kind::BackRelease});
}

// Where a touch lands on the control that reads `label`, in page pixels (CSS), for a player
// scripted from outside (the browser test): 1 and the point in xy[0..1], or 0 when no such
// control is on screen.
extern "C" EMSCRIPTEN_KEEPALIVE int velmora_control_point(const char* label, float* xy) {
  if (!gGame || !label || !xy) return 0;
  auto target = engine::FindLabelledControl(*gGame->app, label);
  if (!target) return 0;
  engine::Vec2 point =
      gGame->renderer->EventLetterbox(*gGame->app).ToWindow(target->point.x, target->point.y);
  xy[0] = point.x;
  xy[1] = point.y;
  return 1;
}

int main() {
  engine::Log::SetStderr(true);
  engine::KeepFilesInBrowserStorage();

  gGame = new WebGame;
  engine::SdlRenderer::Options options;
  options.width = PageSize(false);
  options.height = PageSize(true);
  gGame->renderer = engine::SdlRenderer::Create(options);
  if (!gGame->renderer) {
    engine::Log::Error("no canvas could be drawn on");
    return 1;
  }
  gGame->app = std::make_unique<engine::App>(engine::App::Options{kDataFolder});
  engine::App& app = *gGame->app;
  // The transcript goes to the page's console, where a test or a curious player reads it.
  app.transcript().SetPrinter([](const std::string& line) { std::cout << line << std::endl; });
  app.SetRenderer(gGame->renderer.get());

  const std::string origin = PageOrigin();
  velmora::GameSetup setup;
  setup.builtInPuppet = kBuiltInPuppet;
  setup.apiBase = origin + "_API/velmora/";
  setup.assetBase = origin + "starwick/admin/velmora/";
  setup.sisterBase = origin;
  setup.audio = std::make_shared<engine::NullAudioDevice>();
  setup.clipboard = engine::SetSdlClipboardText;
  setup.display = std::make_shared<engine::SdlDisplay>(gGame->renderer->window());
  engine::Log::Info(engine::Cat("game API ", setup.apiBase));
  velmora::InstallGame(app, setup);

  engine::RunBrowserFrameLoop(app, *gGame->renderer, gGame->input);
  return 0;
}
