/*
 * Plays clips through an SDL_mixer that is loaded at run time. Open binds the library and opens
 * the output; Play then hands out voice numbers, by which Stop, SetVolume and IsPlaying find the
 * music or a mixer channel again. Effects are decoded once and cached by clip serial, while music
 * is streamed from the clip's bytes, which must therefore outlive the stream. channels_ is indexed
 * by mixer channel and has to grow together with the mixer's own channels.
 */
#include "engine/render/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <type_traits>

#include "engine/core/Log.h"

namespace engine {

// SDL_mixer is loaded when an output is first opened rather than linked: a linked SDL_mixer and
// the fourteen codec and synthesiser libraries it brings are loaded before main at every start
// (about 3 ms), also in the headless and offscreen runs, which never open an output.
struct SdlMixerLibrary {
  // decltype takes only the type from the SDL_mixer header, so these members make no link-time
  // reference to the library.
  decltype(&Mix_Init) Init = nullptr;
  decltype(&Mix_Quit) Quit = nullptr;
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&Mix_LoadMUS_RW) LoadMUS_RW = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_FreeMusic) FreeMusic = nullptr;
  decltype(&Mix_PlayChannel) PlayChannel = nullptr;
  decltype(&Mix_PlayMusic) PlayMusic = nullptr;
  decltype(&Mix_Volume) Volume = nullptr;
  decltype(&Mix_VolumeMusic) VolumeMusic = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_HaltMusic) HaltMusic = nullptr;
  decltype(&Mix_Playing) Playing = nullptr;
  decltype(&Mix_PlayingMusic) PlayingMusic = nullptr;
};

namespace {

// The library's functions, loaded once (and kept for the process); null when it is missing.
const SdlMixerLibrary* Mixer() {
  // The static runs the loader once and keeps its answer, null included, so a missing library is
  // tried and logged a single time.
  static const SdlMixerLibrary* loaded = []() -> const SdlMixerLibrary* {
    void* library = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      const char* why = dlerror();
      Log::Warning(Cat("audio: SDL_mixer cannot be loaded: ", why ? why : "?"));
      return nullptr;
    }
    static SdlMixerLibrary mix;
    // Binding goes on after a missing function, so the log names each one; a single gap makes the
    // whole library unusable, and callers need no null checks per function.
    bool complete = true;
    auto bind = [&](auto& function, const char* name) {
      function =
          reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
      if (!function) {
        Log::Warning(Cat("audio: SDL_mixer has no ", name));
        complete = false;
      }
    };
    bind(mix.Init, "Mix_Init");
    bind(mix.Quit, "Mix_Quit");
    bind(mix.OpenAudio, "Mix_OpenAudio");
    bind(mix.CloseAudio, "Mix_CloseAudio");
    bind(mix.AllocateChannels, "Mix_AllocateChannels");
    bind(mix.LoadWAV_RW, "Mix_LoadWAV_RW");
    bind(mix.LoadMUS_RW, "Mix_LoadMUS_RW");
    bind(mix.FreeChunk, "Mix_FreeChunk");
    bind(mix.FreeMusic, "Mix_FreeMusic");
    bind(mix.PlayChannel, "Mix_PlayChannel");
    bind(mix.PlayMusic, "Mix_PlayMusic");
    bind(mix.Volume, "Mix_Volume");
    bind(mix.VolumeMusic, "Mix_VolumeMusic");
    bind(mix.HaltChannel, "Mix_HaltChannel");
    bind(mix.HaltMusic, "Mix_HaltMusic");
    bind(mix.Playing, "Mix_Playing");
    bind(mix.PlayingMusic, "Mix_PlayingMusic");
    return complete ? &mix : nullptr;
  }();
  return loaded;
}

constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;

// Maps 0..1 to the mixer's 0..128, clamping outside it: 0.5 gives 64, and 1.5 gives 128.
int MixVolume(float volume) {
  if (!(volume > 0)) return 0;  // also NaN
  return static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
}

// SDL reads the clip's own memory without a copy, so the clip must stay alive as long as the
// stream is read. The size limit is there because SDL takes an int; an empty clip gives null,
// which callers treat as a failed decode.
SDL_RWops* ReadClip(const AudioClip& clip) {
  if (clip.bytes.empty() || clip.bytes.size() > static_cast<size_t>(INT_MAX)) return nullptr;
  return SDL_RWFromConstMem(clip.bytes.data(), static_cast<int>(clip.bytes.size()));
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
  const SdlMixerLibrary* mix = Mixer();
  if (!mix) return nullptr;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(Cat("audio: no audio subsystem: ", SDL_GetError()));
    return nullptr;
  }
  mix->Init(MIX_INIT_OGG);
  if (mix->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    // Mix_GetError is a macro for SDL_GetError, so it needs no entry in the function table.
    Log::Warning(Cat("audio: no output: ", Mix_GetError()));
    // Undoes the steps taken so far in reverse order; the destructor does the same for a device
    // that did open.
    mix->Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(*mix));
  // Sized by what the mixer granted, not by what was asked for.
  device->channels_.resize(static_cast<size_t>(mix->AllocateChannels(kInitialChannels)));
  Log::Info(
      Cat("audio: output on ", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?"));
  return device;
}

// Playback stops before the music and chunks are freed, and they are freed before the output
// closes. musicClip_ is a member and goes only after this body, so the bytes outlast the stream
// that reads them.
SdlAudioDevice::~SdlAudioDevice() {
  mix_.HaltChannel(-1);
  mix_.HaltMusic();
  if (music_) mix_.FreeMusic(music_);
  for (auto& [serial, cached] : chunks_) mix_.FreeChunk(cached.chunk);
  mix_.CloseAudio();
  mix_.Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Returns the decoded chunk for a clip, decoding it on first use. The cache owns the chunk but
// holds the clip weakly, so it does not keep clips alive. A failure is not cached: the next Play
// tries and logs again.
Mix_Chunk* SdlAudioDevice::Chunk(const std::shared_ptr<AudioClip>& clip) {
  auto it = chunks_.find(clip->serial);
  if (it != chunks_.end()) return it->second.chunk;
  SDL_RWops* rw = ReadClip(*clip);
  // The 1 makes the mixer close the stream itself, also when decoding fails.
  Mix_Chunk* chunk = rw ? mix_.LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) {
    Log::Warning(Cat("audio: cannot decode \"", clip->name, "\": ", Mix_GetError()));
    return nullptr;
  }
  chunks_[clip->serial] = {chunk, clip};
  return chunk;
}

// Frees chunks whose clip is gone and which no channel is still playing. The playing check is
// needed because a sound may outlast its clip, and freeing its chunk would cut it off. A channel's
// recorded serial stays after the sound ends, so it counts only together with Playing.
void SdlAudioDevice::DropUnusedChunks() {
  for (auto it = chunks_.begin(); it != chunks_.end();) {
    bool inUse = false;
    for (size_t ch = 0; ch < channels_.size() && !inUse; ++ch)
      inUse = channels_[ch].clip == it->first && mix_.Playing(static_cast<int>(ch));
    if (!inUse && it->second.clip.expired()) {
      mix_.FreeChunk(it->second.chunk);
      it = chunks_.erase(it);
    } else {
      ++it;
    }
  }
}

// Finds a silent channel for a sound, or -1. Channels held in exclusive_ are passed over even when
// silent, so an effect cannot occupy one that belongs to a hint.
int SdlAudioDevice::FreeEffectChannel() {
  for (size_t ch = 0; ch < channels_.size(); ++ch) {
    bool reserved = false;
    for (auto& [hint, mixer] : exclusive_) reserved = reserved || mixer == static_cast<int>(ch);
    if (!reserved && !mix_.Playing(static_cast<int>(ch))) return static_cast<int>(ch);
  }
  if (channels_.size() >= kMaxChannels) return -1;
  // All are busy or reserved: doubles the channels, 16 to 32 and so on up to 256, and returns the
  // first new one, here 16. If the mixer grants no more, the result is -1.
  int grown = mix_.AllocateChannels(static_cast<int>(channels_.size() * 2));
  int first = static_cast<int>(channels_.size());
  channels_.resize(static_cast<size_t>(grown));
  return grown > first ? first : -1;
}

// Returns a voice number, or kNoVoice on failure. The hint picks the route: the music channel, an
// exclusive channel for a positive hint, otherwise whichever channel is free.
int SdlAudioDevice::Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume,
                         int channelHint) {
  if (!clip) return kNoVoice;
  DropUnusedChunks();
  if (channelHint == kMusicChannel) {
    SDL_RWops* rw = ReadClip(*clip);
    Mix_Music* music = rw ? mix_.LoadMUS_RW(rw, 1) : nullptr;
    if (!music) {
      Log::Warning(Cat("audio: cannot decode music \"", clip->name, "\": ", Mix_GetError()));
      return kNoVoice;
    }
    // The new music is already decoded here, so a clip that fails to load leaves the current music
    // playing. The old stream must be freed before musicClip_ changes, since that may release the
    // bytes it reads.
    mix_.HaltMusic();
    if (music_) mix_.FreeMusic(music_);
    music_ = music;
    musicClip_ = clip;
    mix_.VolumeMusic(MixVolume(volume));
    if (mix_.PlayMusic(music_, loop ? -1 : 0) != 0) {
      Log::Warning(Cat("audio: cannot play music \"", clip->name, "\": ", Mix_GetError()));
      musicVoice_ = kNoVoice;
      return kNoVoice;
    }
    // Music and effects draw from one counter, so a number names one or the other, not both.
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
      // A new sound on an exclusive channel replaces the one before it.
      mix_.HaltChannel(channel);
    } else {
      channel = FreeEffectChannel();
      // The entry is not removed again: the hint keeps its mixer channel for the life of the
      // device.
      if (channel >= 0) exclusive_[channelHint] = channel;
    }
  } else {
    channel = FreeEffectChannel();
  }
  if (channel < 0) {
    Log::Warning("audio: every channel is busy");
    return kNoVoice;
  }
  // Set before the start, since the channel may still have the volume of an earlier sound.
  mix_.Volume(channel, MixVolume(volume));
  if (mix_.PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    Log::Warning(Cat("audio: cannot play \"", clip->name, "\": ", Mix_GetError()));
    return kNoVoice;
  }
  int voice = nextVoice_++;
  // Overwriting the entry retires the channel's former voice: later calls with the old number find
  // nothing and cannot touch the new sound.
  channels_[static_cast<size_t>(channel)] = {voice, clip->serial};
  return voice;
}

// A number that is no longer recorded matches no channel, so stopping a replaced voice does
// nothing.
void SdlAudioDevice::Stop(int voice) {
  if (voice == kNoVoice) return;
  if (voice == musicVoice_) {
    mix_.HaltMusic();
    musicVoice_ = kNoVoice;
    return;
  }
  for (size_t ch = 0; ch < channels_.size(); ++ch)
    if (channels_[ch].voice == voice) {
      mix_.HaltChannel(static_cast<int>(ch));
      channels_[ch].voice = kNoVoice;
    }
}

void SdlAudioDevice::SetVolume(int voice, float volume) {
  if (voice == kNoVoice) return;
  if (voice == musicVoice_) {
    mix_.VolumeMusic(MixVolume(volume));
    return;
  }
  for (size_t ch = 0; ch < channels_.size(); ++ch)
    if (channels_[ch].voice == voice) mix_.Volume(static_cast<int>(ch), MixVolume(volume));
}

// A sound that ended by itself keeps its number in channels_, so the mixer is asked whether the
// channel still plays. A number since replaced is not found and gives false.
bool SdlAudioDevice::IsPlaying(int voice) const {
  if (voice == kNoVoice) return false;
  if (voice == musicVoice_) return mix_.PlayingMusic() != 0;
  for (size_t ch = 0; ch < channels_.size(); ++ch)
    if (channels_[ch].voice == voice) return mix_.Playing(static_cast<int>(ch)) != 0;
  return false;
}

}  // namespace engine
