#pragma once
// A sound player on an object: the music player (channel kMusicChannel) or an effect player.
// It plays through the App's AudioDevice service; without one it stays silent and reports
// nothing playing. A volume change reaches the playing voice at once.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fresh.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioDevice.h"

namespace engine {

class AudioSource : public Cloneable<AudioSource> {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  bool playOnAwake = false;  // plays whenever the object becomes active
  // kMusicChannel: one piece of music at a time, replaced by the next; kEffectChannel: a voice
  // beside all others; another number: an exclusive channel of its own.
  int channel = kEffectChannel;

  float volume() const { return volume_; }
  void SetVolume(float volume);  // 0..1, clamped
  bool mute() const { return mute_; }
  void SetMute(bool mute);

  // Starts `clip` from its beginning, replacing what Play started before.
  void Play();
  void Stop();  // also ends the one-shots
  // Plays a clip once beside the main voice at volume * volumeScale.
  void PlayOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale = 1);
  bool isPlaying() const;

 protected:
  void OnEnable() override;
  void OnDisable() override { Stop(); }
  void OnDestroy() override { Stop(); }

 private:
  AudioDevice* device() const;
  float Effective(float scale = 1) const;
  void ApplyVolume();

  float volume_ = 1;
  bool mute_ = false;
  struct Shot {
    int voice;
    float scale;
  };
  // What plays now; a copy plays nothing.
  struct Voices {
    int main = kNoVoice;
    std::vector<Shot> shots;
  };
  Fresh<Voices> voices_;
};

}  // namespace engine
