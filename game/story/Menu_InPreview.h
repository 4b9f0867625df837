#pragma once
// The preview screen's small menu between episodes: home (offering to save first) and save.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
}

namespace game {

class Menu_InPreview : public engine::Behaviour {
 public:
  engine::Ref<engine::Object> Menulist, bg2, MenuBtn, PuppetBox, previewPopup;
  bool toggleShow = false;

  void ShowMenuList();
  void ClickMenu(const std::string& name);  // "Home" or "Save"

 protected:
  void Start() override;
};

}  // namespace game
