// The window's sound output opened on a thread of its own plays like the device it opened, and
// silently when no device opens.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "app/AudioOpenedAside.h"
#include "engine/media/Wav.h"

namespace velmora {
namespace {

std::shared_ptr<engine::AudioClip> Tone(double seconds) {
  const int rate = 22050;
  std::vector<std::int16_t> samples(static_cast<size_t>(rate * seconds));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate));
  return engine::AudioClipFromBytes("tone", engine::EncodeWav16(rate, 1, samples));
}

TEST(AudioOpenedAside, PlaysOnTheDeviceItOpened) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioOpenedAside audio;
  EXPECT_FALSE(audio.IsPlaying(1));
  int music = audio.Play(Tone(5), true, 0.5f, engine::kMusicChannel);
  ASSERT_NE(music, engine::kNoVoice);
  EXPECT_TRUE(audio.IsPlaying(music));
  audio.SetVolume(music, 0.2f);
  audio.Stop(music);
  EXPECT_FALSE(audio.IsPlaying(music));
}

TEST(AudioOpenedAside, WithoutADeviceTheGamePlaysOnSilently) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  AudioOpenedAside audio;
  int effect = audio.Play(Tone(1), false, 1, engine::kEffectChannel);
  EXPECT_NE(effect, engine::kNoVoice);
  audio.Stop(effect);
  EXPECT_FALSE(audio.IsPlaying(effect));
}

}  // namespace
}  // namespace velmora
