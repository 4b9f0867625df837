#pragma once
// The app's two sound players, background music and effects. Every screen plays sound through
// it, so the two stored volumes apply everywhere. It lives on a surviving object.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/media/AudioClip.h"

namespace engine {
class App;
class AudioDevice;
}  // namespace engine

namespace game {

class SoundManager : public engine::Behaviour {
 public:
  // One audio source: at most one current clip, played on its own channel of the device.
  struct Player {
    std::shared_ptr<engine::AudioClip> clip;
    float volume = 1;
    bool loop = false;
    int channel = 0;
    int voice = 0;
  };

  static inline engine::Ref<SoundManager> ins;  // the first live instance

  Player bgmPlayer;
  Player effectPlayer;

  // Makes the surviving "SoundManager" object unless a live one is registered.
  static SoundManager& Ensure(engine::App& app);

  void ChangeBGMValue(float volume);
  void ChangeEffectalue(float volume);
  // Plays the clip from the start, unless it is the current clip and still playing.
  void PlayBGM(std::shared_ptr<engine::AudioClip> clip);
  void PlayEffect(std::shared_ptr<engine::AudioClip> clip);
  // Stops both players and lets their clips go (a stopped clip only ever plays again from its
  // start, so nothing of it is needed: the last episode's music is not held into the next).
  void PlayerStop();

  bool IsPlaying(const Player& player) const;

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::AudioDevice* device() const;
  void Play(Player& player, std::shared_ptr<engine::AudioClip> clip, const char* word);
  void SetVolume(Player& player, float volume);
};

}  // namespace game
