#pragma once
// The audio device on SDL_mixer: the music channel is the mixer's music voice (streamed from the
// clip's bytes), every other exclusive channel and each effect voice is a mixer channel playing
// a decoded chunk. Volumes apply at once. Works on SDL's dummy driver when no device exists.
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/media/AudioDevice.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;  // NOLINT(bugprone-reserved-identifier): SDL_mixer's name

namespace engine {

struct SdlMixerLibrary;  // SDL_mixer's functions, loaded when an output is first opened

class SdlAudioDevice final : public AudioDevice {
 public:
  // Opens the output; null (logged) if SDL has no audio device at all.
  static std::unique_ptr<SdlAudioDevice> Open();
  ~SdlAudioDevice() override;

  int Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume,
           int channelHint) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;

 private:
  explicit SdlAudioDevice(const SdlMixerLibrary& mix) : mix_(mix) {}
  Mix_Chunk* Chunk(const std::shared_ptr<AudioClip>& clip);
  int FreeEffectChannel();
  void DropUnusedChunks();

  struct ChannelVoice {
    int voice = kNoVoice;
    std::uint64_t clip = 0;  // serial of the clip it plays
  };
  struct CachedChunk {
    Mix_Chunk* chunk = nullptr;
    std::weak_ptr<AudioClip> clip;
  };
  const SdlMixerLibrary& mix_;
  // Music: the stream reads the clip's bytes while it plays, so the clip is kept alive.
  Mix_Music* music_ = nullptr;
  std::shared_ptr<AudioClip> musicClip_;
  int musicVoice_ = kNoVoice;
  std::vector<ChannelVoice> channels_;  // by mixer channel
  std::map<int, int> exclusive_;        // channel hint -> mixer channel
  std::unordered_map<std::uint64_t, CachedChunk> chunks_;
  int nextVoice_ = kNoVoice + 1;
};

}  // namespace engine
