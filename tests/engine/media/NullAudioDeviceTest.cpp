/*
 * Plays clips on a device whose time moves when the test calls Advance, so ends and loop positions
 * are exact. Effects may overlap on their channel, while the music channel holds one voice at a
 * time. Play returns a handle that the later queries, volume changes and stops use, and that stays
 * harmless after its voice has ended.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/media/NullAudioDevice.h"
#include "engine/media/Wav.h"

namespace engine {
namespace {

// At 1000 Hz one sample is one millisecond, so 0.5 s becomes 500 silent samples.
std::shared_ptr<AudioClip> Clip(const char* name, double seconds) {
  const int rate = 1000;
  return AudioClipFromBytes(
      name, EncodeWav16(rate, 1, std::vector<std::int16_t>(static_cast<size_t>(seconds * rate))));
}

TEST(NullAudioDevice, EffectsOverlapAndEndWithTheirClip) {
  NullAudioDevice device;
  const int door = device.Play(Clip("door", 0.5), false, 1.0f, kEffectChannel);
  const int bell = device.Play(Clip("bell", 2.0), false, 0.8f, kEffectChannel);
  ASSERT_NE(door, kNoVoice);
  EXPECT_NE(door, bell);
  EXPECT_TRUE(device.IsPlaying(door));
  EXPECT_TRUE(device.IsPlaying(bell));

  device.Advance(0.4);
  EXPECT_TRUE(device.IsPlaying(door));
  // Now at 0.6 s, past the end of the 0.5 s door but well inside the 2 s bell.
  device.Advance(0.2);
  EXPECT_FALSE(device.IsPlaying(door));
  EXPECT_TRUE(device.IsPlaying(bell));
  device.Advance(2.0);
  EXPECT_TRUE(device.Playing().empty());
  // Started is a history in play order, and keeps voices that have already ended.
  ASSERT_EQ(device.Started().size(), 2u);
  EXPECT_EQ(device.Started()[0].clip, "door");
  EXPECT_EQ(device.Started()[1].clip, "bell");
}

TEST(NullAudioDevice, MusicLoopsUntilStoppedOrReplaced) {
  NullAudioDevice device;
  const int theme = device.Play(Clip("theme", 1.0), true, 0.5f, kMusicChannel);
  device.Advance(10.25);
  ASSERT_TRUE(device.IsPlaying(theme));
  // A single Advance may cross many loops: 10.25 s over a 1 s clip leaves position 0.25.
  EXPECT_NEAR(device.Find(theme)->position, 0.25, 1e-9);

  const int rain = device.Play(Clip("rain", 1.0), true, 0.7f, kMusicChannel);
  EXPECT_FALSE(device.IsPlaying(theme));
  ASSERT_TRUE(device.OnChannel(kMusicChannel));
  EXPECT_EQ(device.OnChannel(kMusicChannel)->clip, "rain");
  EXPECT_TRUE(device.OnChannel(kMusicChannel)->loop);

  // Volume is capped at 1, so 3.0 is stored as 1.0.
  device.SetVolume(rain, 3.0f);
  EXPECT_EQ(device.Find(rain)->volume, 1.0f);
  device.SetVolume(rain, 0.25f);
  EXPECT_EQ(device.Find(rain)->volume, 0.25f);

  device.Stop(theme);  // an old handle touches nothing
  EXPECT_TRUE(device.IsPlaying(rain));
  device.Stop(rain);
  EXPECT_FALSE(device.IsPlaying(rain));
  EXPECT_FALSE(device.OnChannel(kMusicChannel));
}

TEST(NullAudioDevice, NoClipPlaysNothing) {
  NullAudioDevice device;
  // A null clip yields kNoVoice and leaves no entry in the history.
  EXPECT_EQ(device.Play(nullptr, false, 1.0f, kEffectChannel), kNoVoice);
  EXPECT_FALSE(device.IsPlaying(kNoVoice));
  EXPECT_TRUE(device.Started().empty());
}

}  // namespace
}  // namespace engine
