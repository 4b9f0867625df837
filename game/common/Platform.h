#pragma once
// The platform services as the game reaches them (App::services()); absent ones are answered
// the safe way (no network, nothing opened).
#include <string_view>

namespace engine {
class App;
class Device;
}  // namespace engine

namespace game {

engine::Device* GetDevice(engine::App& app);
bool IsInternetReachable(engine::App& app);
// http/https links only, never through a shell (the device refuses anything else).
bool OpenLink(engine::App& app, std::string_view url);
// Asks the device to quit and ends the frame loop.
void QuitApp(engine::App& app);

}  // namespace game
