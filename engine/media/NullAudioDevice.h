#pragma once
// An audio device without sound output for headless runs and tests: it keeps track of what
// plays, and time passes only through Advance.
#include <optional>
#include <string>
#include <vector>

#include "engine/media/AudioDevice.h"

namespace engine {

class NullAudioDevice final : public AudioDevice {
 public:
  struct Voice {
    int id = kNoVoice;
    int channel = kEffectChannel;
    std::string clip;  // the clip's name
    bool loop = false;
    float volume = 1;
    double length = 0;    // seconds
    double position = 0;  // seconds into the clip
  };

  int Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume,
           int channelHint) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;

  // Lets playback time pass: non-looping voices that reach their clip's end stop.
  void Advance(double seconds);

  // What plays now, oldest first.
  const std::vector<Voice>& Playing() const { return playing_; }
  std::optional<Voice> Find(int voice) const;
  std::optional<Voice> OnChannel(int channel) const;
  // Every voice ever started, as it was at its start (short effects end before a test looks).
  const std::vector<Voice>& Started() const { return started_; }

 private:
  std::vector<Voice> playing_;
  std::vector<Voice> started_;
  int nextId_ = kNoVoice + 1;
};

}  // namespace engine
