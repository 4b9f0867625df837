#pragma once
// The sound output the engine's audio sources drive. Two uses: one music voice that a new piece
// of music replaces, and any number of overlapping effect voices.
#include <memory>

#include "engine/media/AudioClip.h"

namespace engine {

// A voice handle that names nothing; Play returns it when nothing could be played.
inline constexpr int kNoVoice = 0;

// Channel hints for Play. A hint >= 0 names an exclusive channel: starting a clip there first
// stops what the channel was playing. kMusicChannel is the music channel; other non-negative
// numbers are further exclusive channels. kEffectChannel starts a voice beside all others.
inline constexpr int kEffectChannel = -1;
inline constexpr int kMusicChannel = 0;

class AudioDevice {
 public:
  virtual ~AudioDevice();

  // Starts the clip at volume 0..1 (clamped), from its beginning, once or looping. Returns a new
  // voice handle (> 0, never reused) or kNoVoice.
  virtual int Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume,
                   int channelHint) = 0;
  // Handles of voices that have ended or been replaced are ignored.
  virtual void Stop(int voice) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  // True from Play until Stop, until its channel is taken over, or until a non-looping clip has
  // played to its end.
  virtual bool IsPlaying(int voice) const = 0;
};

}  // namespace engine
