// The SDL_mixer device on SDL's dummy driver: music and effects from clip bytes, exclusive
// channels, volumes, stopping, and clips that end.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/media/Wav.h"
#include "engine/render/SdlAudioDevice.h"

namespace engine {
namespace {

// A 440 Hz sine as a mono 16-bit WAV. The amplitude of 8000 is about a quarter of full scale.
std::shared_ptr<AudioClip> Tone(const char* name, double seconds) {
  const int rate = 22050;
  // The cast drops a fraction of a sample: 0.05 s is 1102.5 samples and becomes 1102.
  std::vector<std::int16_t> samples(static_cast<size_t>(rate * seconds));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate));
  return AudioClipFromBytes(name, EncodeWav16(rate, 1, samples));
}

class SdlAudio : public testing::Test {
 protected:
  void SetUp() override {
    // This must come before Open, because SDL picks its driver when audio starts. The last
    // argument replaces a value already in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    device = SdlAudioDevice::Open();
    ASSERT_TRUE(device);
  }
  std::unique_ptr<SdlAudioDevice> device;
};

TEST_F(SdlAudio, PlaysMusicAndEffectsFromClipBytes) {
  // Five seconds outlast the checks, so a voice that has gone silent was stopped or replaced and
  // did not simply end.
  auto song = Tone("song", 5), click = Tone("click", 5);
  ASSERT_TRUE(song && click);
  int music = device->Play(song, true, 0.5f, kMusicChannel);
  int effect = device->Play(click, false, 1.0f, kEffectChannel);
  int second = device->Play(click, false, 1.0f, kEffectChannel);
  EXPECT_NE(music, kNoVoice);
  EXPECT_NE(effect, kNoVoice);
  // The same clip may sound twice on the effect channel. Each start gets its own voice, so
  // stopping one leaves the other playing.
  EXPECT_NE(second, effect);
  EXPECT_TRUE(device->IsPlaying(music));
  EXPECT_TRUE(device->IsPlaying(effect));
  EXPECT_TRUE(device->IsPlaying(second));
  device->SetVolume(effect, 0.2f);
  device->Stop(effect);
  EXPECT_FALSE(device->IsPlaying(effect));
  EXPECT_TRUE(device->IsPlaying(second));
  // New music replaces the old.
  int next = device->Play(Tone("next", 5), false, 1, kMusicChannel);
  EXPECT_TRUE(device->IsPlaying(next));
  EXPECT_FALSE(device->IsPlaying(music));
  device->Stop(next);
  EXPECT_FALSE(device->IsPlaying(next));
}

// The second clip on channel 3 ends the first, while channel 4 is independent and plays on beside
// it.
TEST_F(SdlAudio, AnExclusiveChannelPlaysOneClipAtATime) {
  int first = device->Play(Tone("voice-1", 5), false, 1, 3);
  int second = device->Play(Tone("voice-2", 5), false, 1, 3);
  int other = device->Play(Tone("other", 5), false, 1, 4);
  EXPECT_FALSE(device->IsPlaying(first));
  EXPECT_TRUE(device->IsPlaying(second));
  EXPECT_TRUE(device->IsPlaying(other));
}

TEST_F(SdlAudio, AShortEffectEndsByItself) {
  int voice = device->Play(Tone("blip", 0.05), false, 1, kEffectChannel);
  ASSERT_NE(voice, kNoVoice);
  // The clip ends in real time, so the test polls for it. The deadline turns a voice that never
  // ends into a failure instead of a hang.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (device->IsPlaying(voice) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(device->IsPlaying(voice));
}

// The bytes begin like a WAV file but hold no valid one. Effects and music must both refuse them
// when Play is called, as must a null clip.
TEST_F(SdlAudio, RefusesWhatIsNotSound) {
  auto junk = std::make_shared<AudioClip>();
  junk->name = "junk";
  junk->bytes = "RIFF not really a wave file";
  EXPECT_EQ(device->Play(junk, false, 1, kEffectChannel), kNoVoice);
  EXPECT_EQ(device->Play(junk, false, 1, kMusicChannel), kNoVoice);
  EXPECT_EQ(device->Play(nullptr, false, 1, kEffectChannel), kNoVoice);
  device->Stop(12345);  // unknown voices are ignored
  EXPECT_FALSE(device->IsPlaying(12345));
}

}  // namespace
}  // namespace engine
