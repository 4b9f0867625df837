#pragma once
// The main screen's hand to the popup layer: popups shown through it are on the layer's
// stack, so the back key closes them.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
}

namespace game {

class Main_UIManager : public engine::Behaviour {
 public:
  void ShowPopUP(engine::Object* obj);
  void HidePopUP(engine::Object* obj);
};

}  // namespace game
