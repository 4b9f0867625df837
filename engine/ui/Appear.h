#pragma once
// Brings a panel in when it opens: it fades up from clear while its contents rise the last
// few canvas units into place. It runs on the real clock, so a popup over a paused game still
// comes in. Only the drawing moves: touches land where the panel stands once still, so a press
// during the motion goes where it would a moment later.
#include "engine/core/Behaviour.h"

namespace engine {

class Appear : public Cloneable<Appear> {
 public:
  static constexpr float kSeconds = 0.18f;
  static constexpr float kRise = 24;  // canvas units

  float seconds = kSeconds;
  float rise = kRise;
  // The object's own picture (a dimming over the whole screen) fades in place; only what is
  // on it rises.
  bool holdSelf = false;

  // How far it has come, 0 (just opened) to 1 (in place).
  float Progress() const;
  float Alpha() const;
  float Offset() const;  // canvas units below its place, for its contents
  bool Settled() const { return Progress() >= 1; }

 protected:
  void OnEnable() override { elapsed_ = 0; }
  void Update() override;

 private:
  float elapsed_ = 0;
};

}  // namespace engine
