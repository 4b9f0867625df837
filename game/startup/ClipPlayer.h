#pragma once
// Plays a clip as a timed sequence of frames on the object's image and reports its end.
// The intro has no codec to need: a few drawn frames and a fixed length are its clip.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {
struct Sprite;
}

namespace game {

class ClipPlayer : public engine::Behaviour {
 public:
  double length = 3;                                    // seconds of game time
  std::vector<std::shared_ptr<engine::Sprite>> frames;  // spread evenly over the length
  bool playOnAwake = true;
  engine::Event<> loopPointReached;  // the end of the clip

  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  double time() const { return time_; }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void ShowFrame();
  double time_ = 0;
  bool playing_ = false;
};

}  // namespace game
