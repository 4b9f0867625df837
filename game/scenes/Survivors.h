#pragma once
// The objects that outlive scene changes besides the popup layer. Each Ensure* builds its
// object once and returns the existing one afterwards, so any scene may call it.
namespace engine {
class App;
class Object;
}  // namespace engine

namespace game {

engine::Object* EnsureGameManager(engine::App& app);  // "GameManager"
engine::Object* EnsureMenuBar(engine::App& app);      // "MenuBar" (MainMenu), hidden at first
engine::Object* EnsurePuppetDown(engine::App& app);   // "Puppet_Down"
engine::Object* EnsurePushManager(engine::App& app);  // "PushManager"

}  // namespace game
