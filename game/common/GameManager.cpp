#include "game/common/GameManager.h"

#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "game/common/ServerTool.h"
#include "game/common/UiText.h"

namespace game {

void GameManager::Awake() {
  if (ins) return;
  ins = this;
  Lang = StartLanguage(app());
  // What was built before this woke (the start-up screen, the popup layer) read the home
  // language's words: it takes the words of the language the launch starts in.
  RedrawTexts(app());
}

std::string GameManager::ChosenLanguage(engine::App& app) {
  if (const std::string& given = ServerTool::settings().lang; !given.empty()) return given;
  return app.prefs().GetString("lang", "");
}

std::string GameManager::StartLanguage(engine::App& app) {
  std::string chosen = ChosenLanguage(app);
  return chosen.empty() ? std::string("ko") : chosen;
}

std::string GameManager::CurrentLang() {
  return ins ? ins->Lang : std::string("ko");
}

void DontDestroy::Awake() {
  app().DontDestroyOnLoad(&object());
}

}  // namespace game
