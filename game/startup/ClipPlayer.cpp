/*
 * Advances a clock while playing, maps it to a frame and fires an event when the length is
 * reached.
 */
#include "game/startup/ClipPlayer.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace game {

void ClipPlayer::OnEnable() {
  if (playOnAwake && !playing_ && time_ == 0) Play();
}

void ClipPlayer::Play() {
  time_ = 0;
  playing_ = true;
  ShowFrame();
}

void ClipPlayer::Stop() {
  playing_ = false;
}

void ClipPlayer::ShowFrame() {
  if (frames.empty() || length <= 0) return;
  auto* image = object().GetComponent<engine::Image>();
  if (!image) return;
  // At 1.6 of 3 seconds with 4 frames this gives 2; at the full length it gives 4, which the min
  // below holds to 3.
  size_t index = static_cast<size_t>(time_ / length * static_cast<double>(frames.size()));
  image->sprite = frames[std::min(index, frames.size() - 1)];
}

void ClipPlayer::Update() {
  if (!playing_) return;
  time_ += app().clock().deltaTime;
  ShowFrame();
  if (time_ < length) return;
  // Cleared before the event, so a listener may call Play again.
  playing_ = false;
  loopPointReached.Invoke();
}

}  // namespace game
