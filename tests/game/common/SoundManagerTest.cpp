// The sound players: what reaches the audio device, at which volume.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/media/AudioClip.h"
#include "engine/media/NullAudioDevice.h"
#include "engine/media/Wav.h"
#include "game/ResetProcessState.h"
#include "game/common/SoundManager.h"
#include "tests/harness/Harness.h"

namespace {

using game::SoundManager;

// Goes through real WAV bytes so that the clip is decoded as a game file would be. At 8000 mono
// samples per second, the default 0.5 seconds gives 4000 samples.
std::shared_ptr<engine::AudioClip> Clip(const std::string& name, double seconds = 0.5) {
  std::vector<std::int16_t> samples(static_cast<size_t>(8000 * seconds), 1000);
  return engine::AudioClipFromBytes(name, engine::EncodeWav16(8000, 1, samples));
}

class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::ResetProcessState();
    device = std::make_shared<engine::NullAudioDevice>();
    // Provided before any test creates the manager, so that its players reach this recording
    // device.
    h.app().services().Provide<engine::AudioDevice>(device);
  }
  // Volumes set in the preferences must be stored before this call, since the step inside it reads
  // them.
  SoundManager& Start() {
    SoundManager& sound = SoundManager::Ensure(h.app());
    h.Step();  // its first frame reads the stored volumes
    return sound;
  }
  // Lists every start in order, including sounds that have since ended or been stopped; Playing()
  // covers only the current ones.
  std::vector<std::string> Started() const {
    std::vector<std::string> names;
    for (const auto& v : device->Started()) names.push_back(v.clip);
    return names;
  }

  harness::Harness h;
  std::shared_ptr<engine::NullAudioDevice> device;
};

TEST_F(SoundManagerTest, PlayingMusicIsLeftAloneAndStoppedMusicComesBack) {
  SoundManager& sound = Start();
  auto road = Clip("bgm_road");
  sound.PlayBGM(road);
  sound.PlayBGM(road);  // it plays: no restart
  EXPECT_EQ(Started(), (std::vector<std::string>{"bgm_road"}));
  ASSERT_TRUE(device->OnChannel(engine::kMusicChannel));
  EXPECT_TRUE(device->OnChannel(engine::kMusicChannel)->loop);
  sound.PlayerStop();
  EXPECT_FALSE(device->OnChannel(engine::kMusicChannel));
  // Being the current clip is not enough to be skipped; it must also be sounding. The second
  // "bgm_road" in the lists below comes from here.
  sound.PlayBGM(road);  // current but silent: it plays again from the start
  ASSERT_TRUE(device->OnChannel(engine::kMusicChannel));
  EXPECT_EQ(device->OnChannel(engine::kMusicChannel)->position, 0);
  auto manor = Clip("bgm_manor");
  sound.PlayBGM(manor);
  EXPECT_EQ(Started(), (std::vector<std::string>{"bgm_road", "bgm_road", "bgm_manor"}));
  // The new track replaces the old one instead of playing over it.
  EXPECT_EQ(device->Playing().size(), 1u);
  EXPECT_EQ(h.app().transcript().Lines(),
            (std::vector<std::string>{"music bgm_road", "music bgm_road", "music bgm_manor"}));
}

TEST_F(SoundManagerTest, StoppedPlayersHoldNoClip) {
  SoundManager& sound = Start();
  // The clips are passed as temporaries, so the test keeps no reference and the weak pointers
  // below show whether anything else still owns them after the stop.
  sound.PlayBGM(Clip("bgm_night", 2));
  sound.PlayEffect(Clip("se_door", 0.1));
  std::weak_ptr<engine::AudioClip> music = sound.bgmPlayer.clip;
  std::weak_ptr<engine::AudioClip> effect = sound.effectPlayer.clip;
  EXPECT_FALSE(music.expired());  // the players hold what they play
  EXPECT_FALSE(effect.expired());
  sound.PlayerStop();
  EXPECT_TRUE(music.expired());
  EXPECT_TRUE(effect.expired());
}

TEST_F(SoundManagerTest, ARepeatedEffectPlaysTwice) {
  SoundManager& sound = Start();
  auto door = Clip("se_door", 0.1);
  auto page = Clip("se_page", 0.1);
  sound.PlayEffect(door);
  // Moves the device's clock well past the 0.1 second clip, so the next call finds the same effect
  // current but finished.
  device->Advance(1.0);  // it has ended
  sound.PlayEffect(door);
  sound.PlayEffect(door);  // the second one still plays: left alone
  sound.PlayEffect(page);
  sound.PlayEffect(door);
  // Five calls give four starts: only the repeat during playback is dropped. The last "se_door"
  // starts again because "se_page" had become the current effect.
  EXPECT_EQ(Started(), (std::vector<std::string>{"se_door", "se_door", "se_page", "se_door"}));
  EXPECT_FALSE(device->Started().back().loop);
}

TEST_F(SoundManagerTest, StoredVolumesApplyFromTheFirstFrameAndTheSlidersChangeThem) {
  // A stored 0 must count as a real setting, unlike the missing effect volume, which falls back to
  // 1.
  h.app().prefs().SetFloat("backvol", 0);
  SoundManager& sound = Start();
  sound.PlayBGM(Clip("bgm_road"));
  sound.PlayEffect(Clip("se_door"));
  EXPECT_EQ(device->OnChannel(engine::kMusicChannel)->volume, 0.0f);
  EXPECT_EQ(device->Started().back().volume, 1.0f);  // no stored "effectvol"
  sound.ChangeBGMValue(0.5f);
  sound.ChangeEffectalue(0.25f);
  // The slider reaches the music already playing, with no restart needed.
  EXPECT_EQ(device->OnChannel(engine::kMusicChannel)->volume, 0.5f);
  EXPECT_EQ(device->Playing().back().volume, 0.25f);
}

TEST_F(SoundManagerTest, TheManagerSurvivesSceneChanges) {
  h.app().scenes().Register("Other", [](engine::App& app) { app.CreateObject("Screen"); });
  SoundManager& sound = Start();
  h.app().scenes().Load("Other");
  h.Step();
  EXPECT_EQ(SoundManager::ins.get(), &sound);
  // Ensure hands back the existing manager after the scene change instead of creating a second
  // one.
  EXPECT_EQ(&SoundManager::Ensure(h.app()), &sound);
  EXPECT_TRUE(h.Find("SoundManager"));
}

}  // namespace
