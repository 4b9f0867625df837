/*
 * Simulates playback as plain bookkeeping: Play adds a voice record to the playing list and a copy
 * to the started list, and Stop, a channel takeover or Advance removes it from the first only. A
 * voice counts as playing exactly while its record is in that list.
 */
#include "engine/media/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float ClampVolume(float volume) {
  if (!(volume > 0)) return 0;  // also NaN
  return std::min(volume, 1.0f);
}

}  // namespace

int NullAudioDevice::Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume,
                          int channelHint) {
  // Returning before the channel is cleared means a null clip leaves the current music playing.
  if (!clip) return kNoVoice;
  // Every negative hint becomes kEffectChannel, so none of them displaces another voice.
  const int channel = channelHint < 0 ? kEffectChannel : channelHint;
  if (channel != kEffectChannel) {
    std::erase_if(playing_, [&](const Voice& v) { return v.channel == channel; });
  }
  Voice voice;
  voice.id = nextId_++;
  voice.channel = channel;
  voice.clip = clip->name;
  voice.loop = loop;
  voice.volume = ClampVolume(volume);
  voice.length = clip->lengthSeconds;
  playing_.push_back(voice);
  started_.push_back(voice);
  return voice.id;
}

void NullAudioDevice::Stop(int voice) {
  std::erase_if(playing_, [&](const Voice& v) { return v.id == voice; });
}

void NullAudioDevice::SetVolume(int voice, float volume) {
  for (Voice& v : playing_) {
    if (v.id == voice) v.volume = ClampVolume(volume);
  }
}

bool NullAudioDevice::IsPlaying(int voice) const {
  return Find(voice).has_value();
}

void NullAudioDevice::Advance(double seconds) {
  // Written this way round, the test also turns away NaN.
  if (!(seconds > 0)) return;
  for (Voice& v : playing_) {
    v.position += seconds;
    // A looping voice of length 2 at 1.5 that advances by 1 reaches 2.5 and wraps to 0.5. Length 0
    // is skipped because fmod by zero gives NaN.
    if (v.loop && v.length > 0) v.position = std::fmod(v.position, v.length);
  }
  // A non-looping clip of length 0 plays until the first positive Advance.
  std::erase_if(playing_, [](const Voice& v) { return !v.loop && v.position >= v.length; });
}

std::optional<NullAudioDevice::Voice> NullAudioDevice::Find(int voice) const {
  for (const Voice& v : playing_) {
    if (v.id == voice) return v;
  }
  return std::nullopt;
}

std::optional<NullAudioDevice::Voice> NullAudioDevice::OnChannel(int channel) const {
  for (const Voice& v : playing_) {
    if (v.channel == channel) return v;
  }
  return std::nullopt;
}

}  // namespace engine
