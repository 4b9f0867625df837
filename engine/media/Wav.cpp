/*
 * Reads and writes RIFF/WAVE data byte by byte in little-endian order, independent of the host's
 * own byte order. The reader walks the chunks from offset 12, takes the format from "fmt " and
 * finishes at the first "data" chunk, so the format has to come first. The writer emits a fixed
 * 44-byte header followed by the samples.
 */
#include "engine/media/Wav.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

// The caller must make sure that four bytes exist at this offset.
std::uint32_t Le32(std::string_view b, size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t Le16(std::string_view b, size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    static_cast<unsigned char>(b[at + 1]) << 8);
}

void Put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void Put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

}  // namespace

std::optional<WavInfo> ReadWavInfo(std::string_view bytes) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
    return std::nullopt;
  }
  WavInfo info;
  std::uint32_t byteRate = 0;
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string_view id = bytes.substr(at, 4);
    // Held in 64 bits so that adding a size near the 32-bit limit to an offset cannot wrap below.
    const std::uint64_t size = Le32(bytes, at + 4);
    const size_t body = at + 8;
    const std::uint64_t available = bytes.size() - body;
    if (id == "fmt ") {
      // Both the claimed and the real size must cover the 16 bytes read below; extra format bytes
      // are skipped.
      if (size < 16 || available < 16) return std::nullopt;
      info.format = Le16(bytes, body);
      info.channels = Le16(bytes, body + 2);
      // Rates beyond the range of int are capped instead of turning negative.
      info.sampleRate = static_cast<int>(std::min<std::uint32_t>(
          Le32(bytes, body + 4), static_cast<std::uint32_t>(std::numeric_limits<int>::max())));
      byteRate = Le32(bytes, body + 8);
      info.bitsPerSample = Le16(bytes, body + 14);
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat || info.channels == 0 || info.sampleRate == 0 || byteRate == 0) {
        return std::nullopt;
      }
      // A recorder that died mid-way leaves a header promising more than was written.
      info.dataBytes = std::min(size, available);
      // Dividing by the byte rate works whatever the sample format: 88200 bytes at 176400 per
      // second last 0.5 seconds.
      info.lengthSeconds = static_cast<double>(info.dataBytes) / byteRate;
      return info;
    }
    // A chunk of size 5 with its body at 20 is followed by one at 26, not 25.
    const std::uint64_t next = body + size + (size & 1);  // chunks are padded to even sizes
    if (next > bytes.size()) break;
    at = static_cast<size_t>(next);
  }
  return std::nullopt;
}

std::string EncodeWav16(int sampleRate, int channels, std::span<const std::int16_t> samples) {
  if (sampleRate <= 0 || channels <= 0 || channels > 16 || samples.size() % channels != 0) {
    return {};
  }
  const std::uint64_t dataBytes = samples.size() * 2;
  // The RIFF size field must hold 36 + dataBytes in 32 bits. The 36 are 4 bytes for "WAVE", 24 for
  // the format chunk and 8 for the data chunk's header.
  if (dataBytes > std::numeric_limits<std::uint32_t>::max() - 36) return {};
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  Put32(out, static_cast<std::uint32_t>(36 + dataBytes));
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, static_cast<std::uint16_t>(channels));
  Put32(out, static_cast<std::uint32_t>(sampleRate));
  // Bytes per second: 44100 Hz in stereo gives 44100 * 2 * 2 = 176400.
  Put32(out, static_cast<std::uint32_t>(sampleRate) * channels * 2);
  Put16(out, static_cast<std::uint16_t>(channels * 2));
  Put16(out, 16);
  out += "data";
  Put32(out, static_cast<std::uint32_t>(dataBytes));
  // The cast keeps the bit pattern, so -2 becomes 0xFFFE and is written as FE FF.
  for (std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
  return out;
}

}  // namespace engine
