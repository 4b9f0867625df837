/*
 * Builds a clip from a sound file's bytes, which it keeps as they came, working out only the
 * length. WAV is tried first, then Ogg Vorbis. Bytes that neither reader can measure give a null
 * pointer, so a clip made here has a finite, non-negative length.
 */
#include "engine/media/AudioClip.h"

#include <climits>
#include <cmath>
#include <optional>

#include "engine/media/Wav.h"

#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>

namespace engine {

namespace {

std::optional<double> OggVorbisLength(const std::string& bytes) {
  if (bytes.size() < 4 || bytes.compare(0, 4, "OggS") != 0) return std::nullopt;
  // The decoder takes the size as an int, and the cast below would not preserve a larger one.
  if (bytes.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
  int error = 0;
  stb_vorbis* vorbis = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                              static_cast<int>(bytes.size()), &error, nullptr);
  if (vorbis == nullptr) return std::nullopt;
  // The length comes from the last page's granule position: no audio is decoded here.
  const unsigned int samples = stb_vorbis_stream_length_in_samples(vorbis);
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
  stb_vorbis_close(vorbis);
  if (info.sample_rate == 0) return std::nullopt;
  // The count is per channel, so stereo needs no halving: 88200 samples at 44100 Hz last 2
  // seconds.
  return static_cast<double>(samples) / info.sample_rate;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClipFromBytes(std::string name, std::string bytes) {
  std::optional<double> length;
  if (auto wav = ReadWavInfo(bytes)) {
    length = wav->lengthSeconds;
  } else {
    length = OggVorbisLength(bytes);
  }
  if (!length || !std::isfinite(*length) || *length < 0) return nullptr;
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->bytes = std::move(bytes);
  clip->lengthSeconds = *length;
  return clip;
}

}  // namespace engine
