#include "game/story/StartNewGame.h"

#include <string>

#include "engine/core/App.h"
#include "game/story/GetScript.h"
#include "game/story/ScriptSpeed.h"
#include "game/story/StoryManager.h"

namespace game {

void StartNewGame(engine::App& app) {
  NewStart() = true;
  // Moved in rather than assigned from literals: GCC 12 warns falsely (-Wrestrict) on those.
  StoryManager::story = std::string("prologue");
  StoryManager::ch = std::string("0");
  StoryManager::ep = std::string("0");
  StoryManager::assetUrl = std::string("prologue");
  GetScript::curLine = 0;
  app.scenes().Load("Story");
}

}  // namespace game
