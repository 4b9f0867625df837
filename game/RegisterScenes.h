#pragma once
// Registers every scene builder of the game with the app, and configures the server access
// (ServerTool) from the settings. Call once, before loading "Init".
namespace engine {
class App;
}

namespace game {

struct Settings;
void RegisterScenes(engine::App& app, const Settings& settings);

}  // namespace game
