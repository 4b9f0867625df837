#pragma once
// The menu bar that survives scene changes: scene navigation with the current entry
// highlighted, and the story and prologue buttons.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class App;
class Image;
class Object;
}  // namespace engine

namespace game {

class MainMenu : public engine::Behaviour {
 public:
  engine::Ref<engine::Object> storyViewObj;
  engine::Ref<engine::Object> prologueObj;
  std::vector<engine::Ref<engine::Image>> btnImg;  // one per menu entry, as menuName
  std::vector<std::string> menuName = {"Main", "Gallery", "MyVell", "Shop"};
  // What the prologue button starts; the scene builder gives it (a new game, in story/).
  std::function<void()> onPrologue;

  // Loads the scene unless it is the one shown, hiding the story buttons and highlighting it.
  void MoveScene(const std::string& sceneName);
  void ChangeMenuColor(const std::string& name);
  void OnOffBtns(bool state);
  // Starts the prologue as a new game.
  void ShowPrologue();
};

}  // namespace game
