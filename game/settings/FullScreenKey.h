#pragma once
// F11 and Alt+Enter (InputKey::FullScreen) toggle full screen on every screen, through the
// app's Display service (none: the key does nothing). Transcript: `fullscreen on|off`.
namespace engine {
class App;
}

namespace game {

void InstallFullScreenKey(engine::App& app);

}  // namespace game
