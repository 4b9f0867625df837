#include "engine/media/Picture.h"

#include <stb_image_write.h>

#include <climits>
#include <cstring>

#include "engine/media/PictureDecoders.h"

namespace engine {

namespace {

bool SizeFits(int width, int height) {
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide;
}

void AppendToString(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                             static_cast<size_t>(size));
}

// Two things about a JPEG's Huffman tables that a file can break and that decoders have got
// wrong: that a table holds at most 256 symbols, and that a scan uses only tables defined
// before it (a decoder may fall back on tables of its own, or on whatever memory an undefined
// table holds). No encoder writes either; walk the marker segments and refuse such a file
// before any decoder sees it.
bool JpegHuffmanTablesFit(std::string_view b) {
  // The decoder reads zeros past the end of the data; so do we.
  auto byte = [&](size_t at) -> unsigned {
    return at < b.size() ? static_cast<unsigned char>(b[at]) : 0;
  };
  // Start of image: 0xFF, any number of 0xFF fill bytes, then 0xD8 (the decoder takes fill
  // bytes before any marker, the first one too).
  size_t at = 0;
  while (at < b.size() && byte(at) == 0xFF) ++at;
  if (at == 0 || at >= b.size() || byte(at) != 0xD8) return true;  // not a JPEG
  ++at;
  bool defined[2][4] = {};  // [DC, AC][table id]
  bool progressive = false;
  while (at < b.size()) {
    if (byte(at) != 0xFF) {  // entropy-coded data between markers
      ++at;
      continue;
    }
    while (at < b.size() && byte(at) == 0xFF) ++at;  // fill bytes
    if (at >= b.size()) break;
    const unsigned marker = byte(at++);
    // Stuffed zero, restart markers, TEM and SOI carry no segment.
    if (marker == 0x00 || marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) {
      continue;
    }
    if (marker == 0xD9) break;  // end of image
    const size_t length = byte(at) << 8 | byte(at + 1);
    if (marker == 0xC2) progressive = true;
    if (marker == 0xC4) {
      long left = static_cast<long>(length) - 2;
      size_t table = at + 2;
      while (left > 0) {
        const unsigned kind = byte(table) >> 4, id = byte(table) & 15;
        if (kind <= 1 && id <= 3) defined[kind][id] = true;  // others the decoder refuses
        unsigned symbols = 0;
        for (size_t i = 0; i < 16; ++i) symbols += byte(table + 1 + i);
        if (symbols > 256) return false;
        table += 17 + symbols;
        left -= 17 + static_cast<long>(symbols);
      }
    }
    if (marker == 0xDA) {  // start of scan: the tables each component decodes with
      const size_t components = byte(at + 2);
      const size_t spectrum = at + 3 + 2 * components;
      const bool dcScan = byte(spectrum) == 0, refining = (byte(spectrum + 2) >> 4) != 0;
      // A progressive scan decodes DC or AC, and a DC refinement needs no table at all.
      const bool usesDc = !progressive || (dcScan && !refining);
      const bool usesAc = !progressive || !dcScan;
      for (size_t c = 0; c < components; ++c) {
        const unsigned dc = byte(at + 4 + 2 * c) >> 4, ac = byte(at + 4 + 2 * c) & 15;
        if ((usesDc && (dc > 3 || !defined[0][dc])) || (usesAc && (ac > 3 || !defined[1][ac])))
          return false;
      }
    }
    at += length;
  }
  return true;
}

// A PNG whose chunk data runs past its end, or whose first IDAT is empty: decoders that take a
// chunk's length at its word have reserved gigabytes for a few bytes, or copied to a null
// buffer. No encoder writes either; refuse such a file before any decoder sees it.
bool PngChunksFit(std::string_view b) {
  static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
  if (!b.starts_with(kSignature)) return true;  // not a PNG
  auto word = [&](size_t at) -> std::uint32_t {
    std::uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(b[at + i]);
    return value;
  };
  bool seenIdat = false;
  size_t at = kSignature.size();
  while (at + 8 <= b.size()) {
    const std::uint32_t length = word(at);
    const std::string_view type = b.substr(at + 4, 4);
    if (length > b.size() - at - 8) return false;  // the data is not there
    if (type == "IDAT") {
      if (!seenIdat && length == 0) return false;
      seenIdat = true;
    }
    if (type == "IEND") break;
    at += 12 + static_cast<size_t>(length);  // length, type, data, CRC
  }
  return true;  // the decoder refuses a file without IDAT or IEND on its own
}

}  // namespace

std::shared_ptr<Picture> DecodeImage(std::string_view bytes) {
  if (bytes.empty() || !JpegHuffmanTablesFit(bytes) || !PngChunksFit(bytes)) return nullptr;
  if (LooksLikePng(bytes)) return DecodePng(bytes);
  if (LooksLikeJpeg(bytes)) return DecodeJpeg(bytes);
  return nullptr;
}

std::shared_ptr<Picture> MakePicture(int width, int height, std::vector<std::uint8_t> rgba) {
  if (!SizeFits(width, height)) return nullptr;
  if (rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return nullptr;
  auto picture = std::make_shared<Picture>();
  picture->width = width;
  picture->height = height;
  picture->rgba = std::move(rgba);
  return picture;
}

std::string EncodePng(const Picture& picture) {
  if (!SizeFits(picture.width, picture.height)) return {};
  if (picture.rgba.size() !=
      static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4) {
    return {};
  }
  std::string out;
  if (!stbi_write_png_to_func(AppendToString, &out, picture.width, picture.height, 4,
                              picture.rgba.data(), picture.width * 4)) {
    return {};
  }
  return out;
}

}  // namespace engine
