#pragma once
// Plays a clip as a timed sequence of frames on the object's image and reports its end.
// A clip needs no codec: drawn frames spread over a fixed length (the intro is one).
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {

struct Sprite;

class VideoPlayer : public Behaviour {
 public:
  double length = 3;                            // seconds of game time
  std::vector<std::shared_ptr<Sprite>> frames;  // spread evenly over the length
  bool playOnAwake = true;
  Event<> loopPointReached;  // the end of the clip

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

}  // namespace engine
