/*
 * Encodes small WAV files in memory and checks the length read from them, including files with
 * extra chunks or missing samples. Bytes that cannot be measured must give a null clip.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/media/AudioClip.h"
#include "engine/media/Wav.h"

namespace engine {
namespace {

TEST(AudioClip, LengthComesFromTheWavHeader) {
  struct Case {
    int rate, channels, frames;
    double seconds;
  };
  for (const Case& c :
       {Case{8000, 1, 4000, 0.5}, Case{44100, 2, 88200, 2.0}, Case{22050, 1, 0, 0.0}}) {
    // Samples are interleaved, so the count is frames times channels: 88200 frames in stereo are
    // 176400 samples, yet last 88200 / 44100 = 2 s. Zero frames still give a clip, of length 0.
    std::vector<std::int16_t> samples(static_cast<size_t>(c.frames * c.channels), 100);
    auto clip = AudioClipFromBytes("door", EncodeWav16(c.rate, c.channels, samples));
    ASSERT_TRUE(clip) << c.rate;
    EXPECT_EQ(clip->name, "door");
    EXPECT_DOUBLE_EQ(clip->lengthSeconds, c.seconds) << c.rate;
  }
}

TEST(AudioClip, WavWithExtraChunksAndShortDataIsMeasuredByWhatItHolds) {
  std::string wav = EncodeWav16(1000, 1, std::vector<std::int16_t>(1000, 0));  // 1 s
  // Put an odd-sized LIST chunk (padded to even) before "data".
  const std::string list = std::string(
      "LIST\x03\x00\x00\x00"
      "abc\x00",
      12);
  // Offset 36 is where the "data" chunk starts, after the 12-byte RIFF header and the 24-byte
  // format chunk.
  wav.insert(36, list);
  // Then cut the file to 0.25 s of samples, as a recorder that died would leave it.
  wav.resize(44 + list.size() + 500);
  // The data header still claims 2000 bytes, but 500 remain: 250 samples of 2 bytes at 1000 Hz
  // make 0.25 s.
  auto info = ReadWavInfo(wav);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->sampleRate, 1000);
  EXPECT_EQ(info->dataBytes, 500u);
  EXPECT_DOUBLE_EQ(info->lengthSeconds, 0.25);
}

TEST(AudioClip, BytesThatAreNoSoundGiveNothing) {
  const std::string wav = EncodeWav16(8000, 1, std::vector<std::int16_t>(10, 0));
  std::string zeroRate = wav;
  // Bytes 24 to 27 hold the sample rate. At zero no length can be computed.
  zeroRate.replace(24, 4, std::string(4, '\0'));
  const std::vector<std::string> cases = {
      "",
      "RIFF",
      std::string("RIFF\x10\x00\x00\x00WAVE", 12),
      wav.substr(0, 30),
      zeroRate,
      "OggS this is not a vorbis stream",
      std::string(64, '\0'),
  };
  for (const std::string& bytes : cases) {
    EXPECT_EQ(AudioClipFromBytes("x", bytes), nullptr) << "case of " << bytes.size() << " bytes";
  }
}

}  // namespace
}  // namespace engine
