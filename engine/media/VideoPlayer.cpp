/*
 * Maps elapsed game time to a frame and puts it on the object's Image. Play rewinds, and Update
 * advances the time until the length is reached, then fires the end event.
 */
#include "engine/media/VideoPlayer.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace engine {

void VideoPlayer::OnEnable() {
  // A clip stopped part way keeps its time and is not restarted by enabling.
  if (playOnAwake && !playing_ && time_ == 0) Play();
}

void VideoPlayer::Play() {
  time_ = 0;
  playing_ = true;
  ShowFrame();
}

void VideoPlayer::Stop() {
  playing_ = false;
}

void VideoPlayer::ShowFrame() {
  if (frames.empty() || length <= 0) return;
  auto* image = object().GetComponent<Image>();
  if (!image) return;
  // With 6 frames over 3 seconds, time 1.6 gives 3.2, so index 3; time 3 gives 6, held to 5 below.
  size_t index = static_cast<size_t>(time_ / length * static_cast<double>(frames.size()));
  image->sprite = frames[std::min(index, frames.size() - 1)];
}

void VideoPlayer::Update() {
  if (!playing_) return;
  time_ += app().clock().deltaTime;
  ShowFrame();
  if (time_ < length) return;
  // Cleared before the event so that a handler may call Play again.
  playing_ = false;
  loopPointReached.Invoke();
}

}  // namespace engine
