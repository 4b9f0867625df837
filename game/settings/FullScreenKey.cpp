/*
 * Hooks the input step to flip the display's mode on each press, asking the display for its
 * current mode instead of keeping a copy; a switch that does not succeed writes no transcript
 * line.
 */
#include "game/settings/FullScreenKey.h"

#include "engine/core/App.h"
#include "engine/core/Display.h"

namespace game {

void InstallFullScreenKey(engine::App& app) {
  app.AddHook(engine::App::Hook::Input, [](engine::App& a) {
    if (!a.input().Pressed(engine::InputKey::FullScreen)) return;
    engine::Display* display = a.services().Get<engine::Display>();
    if (!display) return;
    const bool on = !display->fullScreen();
    if (display->SetFullScreen(on)) a.transcript().Write("fullscreen", on ? "on" : "off");
  });
}

}  // namespace game
