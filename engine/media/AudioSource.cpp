#include "engine/media/AudioSource.h"

#include <algorithm>

#include "engine/core/App.h"

namespace engine {

AudioSource::AudioSource(const AudioSource& other)
    : Cloneable<AudioSource>(other),
      clip(other.clip),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      channel(other.channel),
      volume_(other.volume_),
      mute_(other.mute_) {}

AudioDevice* AudioSource::device() const {
  return app().services().Get<AudioDevice>();
}

float AudioSource::Effective(float scale) const {
  return mute_ ? 0 : std::clamp(volume_ * scale, 0.f, 1.f);
}

void AudioSource::ApplyVolume() {
  AudioDevice* d = device();
  if (!d) return;
  if (voice_ != kNoVoice) d->SetVolume(voice_, Effective());
  for (const Shot& s : shots_) d->SetVolume(s.voice, Effective(s.scale));
}

void AudioSource::SetVolume(float volume) {
  volume_ = volume > 0 ? std::min(volume, 1.f) : 0;  // NaN gives 0
  ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  ApplyVolume();
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::Play() {
  AudioDevice* d = device();
  if (!d || !clip) return;
  if (voice_ != kNoVoice) d->Stop(voice_);
  voice_ = d->Play(clip, loop, Effective(), channel);
}

void AudioSource::Stop() {
  AudioDevice* d = device();
  if (d && voice_ != kNoVoice) d->Stop(voice_);
  if (d)
    for (const Shot& s : shots_) d->Stop(s.voice);
  voice_ = kNoVoice;
  shots_.clear();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale) {
  AudioDevice* d = device();
  if (!d || !shot) return;
  std::erase_if(shots_, [d](const Shot& s) { return !d->IsPlaying(s.voice); });
  float scale = volumeScale > 0 ? volumeScale : 0;
  int voice = d->Play(shot, false, Effective(scale), kEffectChannel);
  if (voice != kNoVoice) shots_.push_back({voice, scale});
}

bool AudioSource::isPlaying() const {
  AudioDevice* d = device();
  return d && voice_ != kNoVoice && d->IsPlaying(voice_);
}

}  // namespace engine
