#include "game/story/StartNewGame.h"

#include "engine/core/App.h"
#include "game/common/StorySession.h"

namespace game {

void StartNewGame(engine::App& app) {
  Session().NewGame();  // the same launch as every start: the stage starts empty too
  app.scenes().Load("Story");
}

}  // namespace game
