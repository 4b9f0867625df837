#pragma once
// The popup layer "KeepGoingObject" (survives scene changes): PopUp/popup (the keep popup,
// OK "ok", extra buttons "left"/"right"), PopUp/CoinState, PopUp/Shop, PopUp/GameEnd.
// Every scene builder calls this; it builds the layer only when none exists yet.
namespace engine {
class App;
class Object;
}  // namespace engine

namespace game {

engine::Object* EnsureKeepGoingObject(engine::App& app);

}  // namespace game
