#include "engine/render/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;

int MixVolume(float volume) {
  if (!(volume > 0)) return 0;  // also NaN
  return static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
}

SDL_RWops* ReadClip(const AudioClip& clip) {
  if (clip.bytes.empty() || clip.bytes.size() > static_cast<size_t>(INT_MAX)) return nullptr;
  return SDL_RWFromConstMem(clip.bytes.data(), static_cast<int>(clip.bytes.size()));
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(Cat("audio: no audio subsystem: ", SDL_GetError()));
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Warning(Cat("audio: no output: ", Mix_GetError()));
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
  device->channels_.resize(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)));
  Log::Info(
      Cat("audio: output on ", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?"));
  return device;
}

SdlAudioDevice::~SdlAudioDevice() {
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  for (auto& [serial, cached] : chunks_) Mix_FreeChunk(cached.chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioDevice::Chunk(const std::shared_ptr<AudioClip>& clip) {
  auto it = chunks_.find(clip->serial);
  if (it != chunks_.end()) return it->second.chunk;
  SDL_RWops* rw = ReadClip(*clip);
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) {
    Log::Warning(Cat("audio: cannot decode \"", clip->name, "\": ", Mix_GetError()));
    return nullptr;
  }
  chunks_[clip->serial] = {chunk, clip};
  return chunk;
}

void SdlAudioDevice::DropUnusedChunks() {
  for (auto it = chunks_.begin(); it != chunks_.end();) {
    bool inUse = false;
    for (size_t ch = 0; ch < channels_.size() && !inUse; ++ch)
      inUse = channels_[ch].clip == it->first && Mix_Playing(static_cast<int>(ch));
    if (!inUse && it->second.clip.expired()) {
      Mix_FreeChunk(it->second.chunk);
      it = chunks_.erase(it);
    } else {
      ++it;
    }
  }
}

int SdlAudioDevice::FreeEffectChannel() {
  for (size_t ch = 0; ch < channels_.size(); ++ch) {
    bool reserved = false;
    for (auto& [hint, mixer] : exclusive_) reserved = reserved || mixer == static_cast<int>(ch);
    if (!reserved && !Mix_Playing(static_cast<int>(ch))) return static_cast<int>(ch);
  }
  if (channels_.size() >= kMaxChannels) return -1;
  int grown = Mix_AllocateChannels(static_cast<int>(channels_.size() * 2));
  int first = static_cast<int>(channels_.size());
  channels_.resize(static_cast<size_t>(grown));
  return grown > first ? first : -1;
}

int SdlAudioDevice::Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume,
                         int channelHint) {
  if (!clip) return kNoVoice;
  DropUnusedChunks();
  if (channelHint == kMusicChannel) {
    SDL_RWops* rw = ReadClip(*clip);
    Mix_Music* music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!music) {
      Log::Warning(Cat("audio: cannot decode music \"", clip->name, "\": ", Mix_GetError()));
      return kNoVoice;
    }
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = music;
    musicClip_ = clip;
    Mix_VolumeMusic(MixVolume(volume));
    if (Mix_PlayMusic(music_, loop ? -1 : 0) != 0) {
      Log::Warning(Cat("audio: cannot play music \"", clip->name, "\": ", Mix_GetError()));
      musicVoice_ = kNoVoice;
      return kNoVoice;
    }
    musicVoice_ = nextVoice_++;
    return musicVoice_;
  }
  Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) return kNoVoice;
  int channel = -1;
  if (channelHint > 0) {
    auto it = exclusive_.find(channelHint);
    if (it != exclusive_.end()) {
      channel = it->second;
      Mix_HaltChannel(channel);
    } else {
      channel = FreeEffectChannel();
      if (channel >= 0) exclusive_[channelHint] = channel;
    }
  } else {
    channel = FreeEffectChannel();
  }
  if (channel < 0) {
    Log::Warning("audio: every channel is busy");
    return kNoVoice;
  }
  Mix_Volume(channel, MixVolume(volume));
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    Log::Warning(Cat("audio: cannot play \"", clip->name, "\": ", Mix_GetError()));
    return kNoVoice;
  }
  int voice = nextVoice_++;
  channels_[static_cast<size_t>(channel)] = {voice, clip->serial};
  return voice;
}

void SdlAudioDevice::Stop(int voice) {
  if (voice == kNoVoice) return;
  if (voice == musicVoice_) {
    Mix_HaltMusic();
    musicVoice_ = kNoVoice;
    return;
  }
  for (size_t ch = 0; ch < channels_.size(); ++ch)
    if (channels_[ch].voice == voice) {
      Mix_HaltChannel(static_cast<int>(ch));
      channels_[ch].voice = kNoVoice;
    }
}

void SdlAudioDevice::SetVolume(int voice, float volume) {
  if (voice == kNoVoice) return;
  if (voice == musicVoice_) {
    Mix_VolumeMusic(MixVolume(volume));
    return;
  }
  for (size_t ch = 0; ch < channels_.size(); ++ch)
    if (channels_[ch].voice == voice) Mix_Volume(static_cast<int>(ch), MixVolume(volume));
}

bool SdlAudioDevice::IsPlaying(int voice) const {
  if (voice == kNoVoice) return false;
  if (voice == musicVoice_) return Mix_PlayingMusic() != 0;
  for (size_t ch = 0; ch < channels_.size(); ++ch)
    if (channels_[ch].voice == voice) return Mix_Playing(static_cast<int>(ch)) != 0;
  return false;
}

}  // namespace engine
