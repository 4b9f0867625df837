#pragma once
// The app-wide state of the lobby and story scenes: the selected route and the content
// language. It lives on a surviving object; the first live instance is the registered one.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class MainMenu;

class GameManager : public engine::Behaviour {
 public:
  static inline engine::Ref<GameManager> ins;

  engine::Ref<MainMenu> mainMenu;  // the menu bar used to change scenes
  int mainSelChar = 1;             // the selected character route, 1 to 5
  std::string Lang = "ko";         // content language; anything but "ko" is "global"

  // The language a launch starts in: the one given in the settings (the command line), else
  // the one the player chose on the settings screen, else "ko".
  static std::string StartLanguage(engine::App& app);
  // The language chosen for this run without the list (the settings'), else the stored choice;
  // "" when there is none.
  static std::string ChosenLanguage(engine::App& app);

  // The registered instance's language, "ko" while none is registered.
  static std::string CurrentLang();
  static bool IsGlobal() { return CurrentLang() != "ko"; }

 protected:
  void Awake() override;
};

// Makes the object that carries it survive every later scene load.
class DontDestroy : public engine::Behaviour {
 protected:
  void Awake() override;
};

}  // namespace game
