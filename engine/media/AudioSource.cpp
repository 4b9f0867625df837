/*
 * Turns clip, volume and mute settings into calls on the App's audio device, and keeps the handles
 * it returns: one main voice and a list of one-shots. The device is looked up anew in each
 * operation, which does without it when there is none. Setters store their value first and then
 * push the result to the voices held.
 */
#include "engine/media/AudioSource.h"

#include <algorithm>

#include "engine/core/App.h"

namespace engine {

AudioDevice* AudioSource::device() const {
  return app().services().Get<AudioDevice>();
}

// With volume 0.5, a scale of 3 gives 1.5, which is clamped to 1.
float AudioSource::Effective(float scale) const {
  return mute_ ? 0 : std::clamp(volume_ * scale, 0.f, 1.f);
}

void AudioSource::ApplyVolume() {
  AudioDevice* d = device();
  if (!d) return;
  if (voices_->main != kNoVoice) d->SetVolume(voices_->main, Effective());
  for (const Shot& s : voices_->shots) d->SetVolume(s.voice, Effective(s.scale));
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
  // On kEffectChannel the device would let the old voice play on, and its handle is overwritten
  // next.
  if (voices_->main != kNoVoice) d->Stop(voices_->main);
  voices_->main = d->Play(clip, loop, Effective(), channel);
}

void AudioSource::Stop() {
  AudioDevice* d = device();
  if (d && voices_->main != kNoVoice) d->Stop(voices_->main);
  if (d)
    for (const Shot& s : voices_->shots) d->Stop(s.voice);
  voices_->main = kNoVoice;
  voices_->shots.clear();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale) {
  AudioDevice* d = device();
  if (!d || !shot) return;
  // Ended one-shots are pruned only here and in Stop, which keeps the list short.
  std::erase_if(voices_->shots, [d](const Shot& s) { return !d->IsPlaying(s.voice); });
  float scale = volumeScale > 0 ? volumeScale : 0;
  int voice = d->Play(shot, false, Effective(scale), kEffectChannel);
  // The scale is stored apart from the volume so that ApplyVolume can recompute the product later.
  if (voice != kNoVoice) voices_->shots.push_back({voice, scale});
}

bool AudioSource::isPlaying() const {
  AudioDevice* d = device();
  return d && voices_->main != kNoVoice && d->IsPlaying(voices_->main);
}

}  // namespace engine
