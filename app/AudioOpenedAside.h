#pragma once
// The window's sound output, opened on a thread of its own: opening a device can take from a
// few milliseconds (a sound server) to a tenth of a second (ALSA giving up on a missing card),
// and the first frame need not wait for it. The first sound waits for the opening if it is not
// done by then; a device that cannot open plays silently, as the headless one does.
#include <future>
#include <memory>

#include "engine/media/AudioDevice.h"

namespace velmora {

class AudioOpenedAside final : public engine::AudioDevice {
 public:
  // Starts opening the device now. SDL's video must already be set up (on this thread).
  AudioOpenedAside();
  ~AudioOpenedAside() override;

  int Play(const std::shared_ptr<engine::AudioClip>& clip, bool loop, float volume,
           int channelHint) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;

 private:
  engine::AudioDevice& Device();

  std::future<std::unique_ptr<engine::AudioDevice>> opening_;
  std::unique_ptr<engine::AudioDevice> device_;  // set by the first Play
};

}  // namespace velmora
