#pragma once
// Fades the image on its own object in (transparent to opaque) or out (opaque to transparent,
// then hidden). A request while a fade runs is ignored, not queued.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"

namespace engine {
class Image;
class Object;
}  // namespace engine

namespace game {

class FadeAni : public engine::Behaviour {
 public:
  float animTime = 1;
  float start = 0;
  float end = 1;
  float time = 0;
  float time2 = 1;
  bool isPlaying = false;
  engine::Ref<engine::Image> fadeImage;  // default: the image on this object
  engine::Ref<engine::Object> fadeobj;   // default: this object

  void StartFadeAnim();
  void StartFadeOutAnim();

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  engine::Task<> FadeIn();
  engine::Task<> FadeOut();
};

}  // namespace game
