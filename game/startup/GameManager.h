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
