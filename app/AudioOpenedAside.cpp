#include "app/AudioOpenedAside.h"

#include <SDL.h>

#include "engine/media/NullAudioDevice.h"
#include "engine/render/SdlAudioDevice.h"

namespace velmora {

AudioOpenedAside::AudioOpenedAside()
    : opening_(std::async(std::launch::async, []() -> std::unique_ptr<engine::AudioDevice> {
        std::unique_ptr<engine::AudioDevice> device = engine::SdlAudioDevice::Open();
        if (!device) device = std::make_unique<engine::NullAudioDevice>();
        SDL_TLSCleanup();  // SDL's per-thread data (its error text) of a thread SDL did not make
        return device;
      })) {}

AudioOpenedAside::~AudioOpenedAside() = default;

engine::AudioDevice& AudioOpenedAside::Device() {
  if (!device_) device_ = opening_.get();
  return *device_;
}

int AudioOpenedAside::Play(const std::shared_ptr<engine::AudioClip>& clip, bool loop, float volume,
                           int channelHint) {
  return Device().Play(clip, loop, volume, channelHint);
}

// Voices come from Play alone: before the first Play there is none to stop, change or ask about.
void AudioOpenedAside::Stop(int voice) {
  if (device_) device_->Stop(voice);
}

void AudioOpenedAside::SetVolume(int voice, float volume) {
  if (device_) device_->SetVolume(voice, volume);
}

bool AudioOpenedAside::IsPlaying(int voice) const {
  return device_ && device_->IsPlaying(voice);
}

}  // namespace velmora
