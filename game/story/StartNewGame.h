#pragma once

namespace engine {
class App;
}

namespace game {

// A new game: the prologue from its first line, opened as a new start.
void StartNewGame(engine::App& app);

}  // namespace game
