#pragma once
// RIFF/WAVE: reading the header of a clip, and writing 16-bit PCM for generated sounds.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

struct WavInfo {
  int format = 0;  // 1 = PCM, 3 = float, 0xFFFE = extensible, ...
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  std::uint64_t dataBytes = 0;  // what the file really holds, even if the header claims more
  double lengthSeconds = 0;
};

// The header of a WAV file; nullopt if the bytes are not one (no RIFF/WAVE, no fmt or data
// chunk, a zero rate).
std::optional<WavInfo> ReadWavInfo(std::string_view bytes);

// A WAV file of interleaved 16-bit samples (samples.size() must be a multiple of channels).
// Empty on bad arguments.
std::string EncodeWav16(int sampleRate, int channels, std::span<const std::int16_t> samples);

}  // namespace engine
