#pragma once
// A decoded picture: 8-bit RGBA pixels, rows top to bottom.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/Serial.h"

namespace engine {

// Largest width or height we accept from outside bytes (and build ourselves).
inline constexpr int kMaxPictureSide = 8192;

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
  // Lets a renderer cache its texture per picture. A copy keeps the serial; whoever changes a
  // copy's pixels gives it a NewMediaSerial().
  std::uint64_t serial = NewMediaSerial();
};

// Decodes PNG or JPEG bytes into RGBA. nullptr for anything that is not a picture we can decode,
// including pictures wider or taller than kMaxPictureSide.
std::shared_ptr<Picture> DecodeImage(std::string_view bytes);

// A picture from raw RGBA; nullptr unless rgba holds exactly width * height * 4 bytes and both
// sides are within 1..kMaxPictureSide.
std::shared_ptr<Picture> MakePicture(int width, int height, std::vector<std::uint8_t> rgba);

// PNG file bytes of the picture; empty if the picture is not well-formed.
std::string EncodePng(const Picture& picture);

}  // namespace engine
