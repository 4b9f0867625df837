#pragma once
// The intro movie of the start-up screen. At the end of the clip, or at a touch on it, it
// deactivates its own object; the boot waits for that before opening "Main".
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class VideoPlayer;
}

namespace game {

class IntroVideo : public engine::Behaviour {
 public:
  engine::Ref<engine::VideoPlayer> m_VideoPlayer;

  void EndIntro();

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace game
