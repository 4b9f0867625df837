#pragma once
// The story screen's one back-key handler. One press does one thing, the first that applies:
// the popup layer closes its newest popup (it hands the press on only when none is open);
// close the history panel; close a load popup; close the save or buy popup or the
// screen's two-button popup; close the save panel or the settings panel (as their back
// buttons do); close the load panel; on the preview screen, ask whether to save and leave;
// otherwise open or close the menu list of the story kind.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
}

namespace game {

class EscapeController : public engine::Behaviour {
 public:
  engine::Ref<engine::Object> savePanel, loadPanel, loadPopup1, loadPopup2, preview;
  engine::Ref<engine::Object> buyPopup;

  void HandleBackKey();

 protected:
  void Awake() override;
};

}  // namespace game
