#pragma once
// A sound as it came from a bundle: the encoded file (WAV or OGG Vorbis) and its length.
// Decoding for playback is the audio device's business.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/media/Serial.h"

namespace engine {

struct AudioClip {
  std::string name;
  std::string bytes;  // encoded WAV or OGG
  double lengthSeconds = 0;
  std::uint64_t serial = NewMediaSerial();  // lets a device cache its decoded copy
};

// A clip from WAV or OGG Vorbis bytes, its length read from the stream; nullptr for anything
// else.
std::shared_ptr<AudioClip> AudioClipFromBytes(std::string name, std::string bytes);

}  // namespace engine
