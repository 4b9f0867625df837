/*
 * Plays one music clip and one effect at a time, each through a Player holding its clip, volume,
 * channel and current device voice. Ensure finds or makes the shared instance, Awake sets up the
 * two players, and Start applies the stored volumes. Clips and volume changes go through the
 * private Play and SetVolume, which keep the player's state up to date even when there is no audio
 * device.
 */
#include "game/common/SoundManager.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/media/AudioDevice.h"

namespace game {

namespace {
// Effects get an exclusive channel of their own: a new effect replaces the one playing.
constexpr int kEffectPlayerChannel = 1;
}  // namespace

SoundManager& SoundManager::Ensure(engine::App& app) {
  if (SoundManager* live = ins.get()) return *live;
  engine::Object* object = app.CreateObject("SoundManager");
  app.DontDestroyOnLoad(object);
  SoundManager& manager = object->AddComponent<SoundManager>();
  if (!ins) ins = &manager;  // outside a scene build, Awake has already run
  return manager;
}

void SoundManager::Awake() {
  // A later instance does not replace a live one that is already registered.
  if (!ins) ins = this;
  bgmPlayer.loop = true;
  bgmPlayer.channel = engine::kMusicChannel;
  effectPlayer.loop = false;
  effectPlayer.channel = kEffectPlayerChannel;
}

void SoundManager::Start() {
  engine::Prefs& prefs = app().prefs();
  // With nothing stored, both players start at full volume.
  SetVolume(bgmPlayer, prefs.HasKey("backvol") ? prefs.GetFloat("backvol", 1) : 1);
  SetVolume(effectPlayer, prefs.HasKey("effectvol") ? prefs.GetFloat("effectvol", 1) : 1);
}

engine::AudioDevice* SoundManager::device() const {
  return app().services().Get<engine::AudioDevice>();
}

void SoundManager::ChangeBGMValue(float volume) {
  SetVolume(bgmPlayer, volume);
}

void SoundManager::ChangeEffectalue(float volume) {
  SetVolume(effectPlayer, volume);
}

void SoundManager::PlayBGM(std::shared_ptr<engine::AudioClip> clip) {
  Play(bgmPlayer, std::move(clip), "music");
}

void SoundManager::PlayEffect(std::shared_ptr<engine::AudioClip> clip) {
  Play(effectPlayer, std::move(clip), "effect");
}

void SoundManager::PlayerStop() {
  if (engine::AudioDevice* d = device()) {
    // The voices must be stopped before they are reset below, as the voice number is the only
    // handle the device is given.
    d->Stop(bgmPlayer.voice);
    d->Stop(effectPlayer.voice);
  }
  bgmPlayer.voice = effectPlayer.voice = engine::kNoVoice;
  bgmPlayer.clip.reset();
  effectPlayer.clip.reset();
}

bool SoundManager::IsPlaying(const Player& player) const {
  engine::AudioDevice* d = device();
  return d && player.voice != engine::kNoVoice && d->IsPlaying(player.voice);
}

void SoundManager::Play(Player& player, std::shared_ptr<engine::AudioClip> clip, const char* word) {
  if (!clip) return;
  // The current clip is left alone only while it plays: an effect that has ended and music
  // that PlayerStop silenced start again from the beginning.
  if (clip == player.clip && IsPlaying(player)) return;
  player.clip = std::move(clip);
  if (engine::AudioDevice* d = device()) {
    // The old voice is stopped before its number is overwritten; otherwise nothing here could stop
    // it any more.
    d->Stop(player.voice);
    player.voice = d->Play(player.clip, player.loop, player.volume, player.channel);
  }
  // Written without a device as well, so the transcript shows what was asked for and not only what
  // was heard.
  app().transcript().Write(word, player.clip->name);
}

void SoundManager::SetVolume(Player& player, float volume) {
  // Kept in the player after clamping, so 1.7 becomes 1 and the next clip starts at that volume
  // even if nothing is playing now.
  player.volume = std::clamp(volume, 0.0f, 1.0f);
  if (engine::AudioDevice* d = device()) d->SetVolume(player.voice, player.volume);
}

}  // namespace game
