// AudioSource drives the App's audio device: music and effect players, volumes at once, and
// silence when its object goes away.
#include "engine/media/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/media/NullAudioDevice.h"
#include "engine/media/Wav.h"
#include "tests/harness/Harness.h"

namespace engine {
namespace {

// A constant signal at 8000 Hz, so 3 s is 24000 samples. The tests look at the voices the device
// lists, not at the sound.
std::shared_ptr<AudioClip> Clip(const char* name, double seconds) {
  std::vector<std::int16_t> samples(static_cast<size_t>(8000 * seconds), 100);
  return AudioClipFromBytes(name, EncodeWav16(8000, 1, samples));
}

class AudioSourceTest : public testing::Test {
 protected:
  // Sources find the device through the App's services, so it is provided before a test creates
  // one. The fixture keeps its own pointer to look at the voices.
  void SetUp() override { h.app().services().Provide<AudioDevice>(device); }
  // The source belongs to the new object in the App's tree; the reference is valid only while that
  // object lives.
  AudioSource& Player(const char* name, int channel) {
    auto& source = h.app().CreateObject(name)->AddComponent<AudioSource>();
    source.channel = channel;
    return source;
  }
  harness::Harness h;
  std::shared_ptr<NullAudioDevice> device = std::make_shared<NullAudioDevice>();
};

TEST_F(AudioSourceTest, MusicPlayerReplacesItsPieceAndAppliesVolumeAtOnce) {
  AudioSource& music = Player("Music", kMusicChannel);
  music.loop = true;
  music.clip = Clip("theme", 3);
  // Set before Play, so the voice must start at this volume.
  music.SetVolume(0.4f);
  music.Play();
  ASSERT_TRUE(music.isPlaying());
  auto voice = device->OnChannel(kMusicChannel);
  ASSERT_TRUE(voice);
  EXPECT_EQ(voice->clip, "theme");
  EXPECT_TRUE(voice->loop);
  EXPECT_FLOAT_EQ(voice->volume, 0.4f);

  music.SetVolume(0.9f);
  EXPECT_FLOAT_EQ(device->OnChannel(kMusicChannel)->volume, 0.9f);
  // Muting sets the running voice to 0 and does not stop it: the channel still has a voice to ask.
  music.SetMute(true);
  EXPECT_FLOAT_EQ(device->OnChannel(kMusicChannel)->volume, 0);
  music.SetMute(false);
  music.SetVolume(7);  // clamped
  EXPECT_FLOAT_EQ(device->OnChannel(kMusicChannel)->volume, 1);

  music.clip = Clip("battle", 3);
  music.Play();
  // Exactly one voice remains, because the new piece took the place of the old one on the music
  // channel.
  EXPECT_EQ(device->Playing().size(), 1u);
  EXPECT_EQ(device->OnChannel(kMusicChannel)->clip, "battle");
}

TEST_F(AudioSourceTest, EffectsOverlapAndStopWithTheirObject) {
  AudioSource& effects = Player("Effects", kEffectChannel);
  effects.SetVolume(0.5f);
  effects.PlayOneShot(Clip("door", 1));
  // The one-shot's own scale multiplies the source's volume: 0.5 * 0.5 = 0.25. The scale is kept
  // with the voice, so raising the source to 1 later gives 1 for the door and 0.5 for the step.
  effects.PlayOneShot(Clip("step", 1), 0.5f);
  ASSERT_EQ(device->Playing().size(), 2u);
  EXPECT_FLOAT_EQ(device->Playing()[1].volume, 0.25f);
  effects.SetVolume(1);
  EXPECT_FLOAT_EQ(device->Playing()[0].volume, 1);
  EXPECT_FLOAT_EQ(device->Playing()[1].volume, 0.5f);
  // Deactivating the object silences both effects at once, with no step in between.
  effects.object().SetActive(false);
  EXPECT_TRUE(device->Playing().empty());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenShown) {
  Object* holder = h.app().CreateObject("Ambience");
  // The object is inactive before the source is added, so clip and playOnAwake can be set before
  // it wakes. Activating it then starts the clip without a call to Play.
  holder->SetActive(false);
  auto& source = holder->AddComponent<AudioSource>();
  source.clip = Clip("rain", 2);
  source.playOnAwake = true;
  EXPECT_TRUE(device->Playing().empty());
  holder->SetActive(true);
  EXPECT_TRUE(source.isPlaying());
  Destroy(holder);
  // Destroy gets one step before the silence is checked.
  h.Step();
  EXPECT_TRUE(device->Playing().empty());
}

// No device is provided here. Playing must do nothing and do no harm, and the volume is still
// remembered because the source itself holds it.
TEST(AudioSourceSilent, WithoutADeviceNothingPlays) {
  harness::Harness h;
  auto& source = h.app().CreateObject("Music")->AddComponent<AudioSource>();
  source.clip = Clip("theme", 1);
  source.Play();
  source.PlayOneShot(source.clip);
  source.SetVolume(0.3f);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_FLOAT_EQ(source.volume(), 0.3f);
}

}  // namespace
}  // namespace engine
