#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/media/Picture.h"
#include "engine/media/Sprite.h"

namespace engine {
namespace {

// A 3 x 2 picture with a distinct colour and alpha in every pixel.
std::shared_ptr<Picture> Sample() {
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < 6; ++i) {
    rgba.insert(rgba.end(),
                {static_cast<std::uint8_t>(40 * i), static_cast<std::uint8_t>(200 - i),
                 static_cast<std::uint8_t>(7 * i), static_cast<std::uint8_t>(255 - 30 * i)});
  }
  return MakePicture(3, 2, std::move(rgba));
}

TEST(Picture, PngRoundTripKeepsEveryPixel) {
  auto original = Sample();
  ASSERT_TRUE(original);
  const std::string png = EncodePng(*original);
  ASSERT_EQ(png.substr(1, 3), "PNG");

  auto decoded = DecodeImage(png);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 3);
  EXPECT_EQ(decoded->height, 2);
  EXPECT_EQ(decoded->rgba, original->rgba);
  EXPECT_NE(decoded->serial, original->serial);
}

// A grey 16 x 8 baseline JPEG.
std::string Jpeg() {
  std::vector<std::uint8_t> grey(16 * 8 * 3, 128);
  std::string jpeg;
  stbi_write_jpg_to_func(
      [](void* out, void* data, int size) {
        static_cast<std::string*>(out)->append(static_cast<char*>(data), size);
      },
      &jpeg, 16, 8, 3, grey.data(), 90);
  return jpeg;
}

TEST(Picture, DecodesJpegToOpaqueRgba) {
  auto decoded = DecodeImage(Jpeg());
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 16);
  EXPECT_EQ(decoded->height, 8);
  ASSERT_EQ(decoded->rgba.size(), 16u * 8 * 4);
  EXPECT_NEAR(decoded->rgba[0], 128, 3);
  EXPECT_EQ(decoded->rgba[3], 255);
}

// A PNG header claiming the given size (no pixel data behind it).
std::string PngHeaderClaiming(std::uint32_t width, std::uint32_t height) {
  std::string png = EncodePng(*Sample());
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
    png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
  }
  return png;
}

// A JPEG whose first Huffman table claims 512 symbols (a table holds at most 256).
std::string JpegWithOversizedHuffmanTable() {
  std::string jpeg = Jpeg();
  const size_t dht = jpeg.find("\xFF\xC4");
  for (size_t i = 0; i < 16; ++i) jpeg[dht + 5 + i] = 0x20;
  return jpeg;
}

TEST(Picture, UndecodableBytesGiveNothing) {
  const std::string png = EncodePng(*Sample());
  const std::vector<std::string> cases = {
      "",
      "not a picture at all",
      std::string("\x89PNG\r\n\x1a\n", 8),
      png.substr(0, png.size() / 2),
      PngHeaderClaiming(100000, 10),
      PngHeaderClaiming(10, 8193),
      std::string("\xFF\xD8\xFF\xE0garbage", 11),
      JpegWithOversizedHuffmanTable(),
      "\xFF\xFF" + JpegWithOversizedHuffmanTable().substr(1),  // fill bytes before the start
      Jpeg().substr(0, 300),
      std::string("GIF89a\x01\x00\x01\x00", 10),
  };
  for (const std::string& bytes : cases) {
    EXPECT_EQ(DecodeImage(bytes), nullptr) << "case of " << bytes.size() << " bytes";
  }
}

std::string TestFile(const std::string& name) {
  return engine::ReadFile(std::string(VELMORA_MEDIA_TEST_DATA) + "/" + name).value_or("");
}

// A header, an IDAT of length 0, then a good IDAT: the decoder would copy zero bytes to a null
// buffer. The file is refused before decoding, and the same picture without the empty chunk
// still decodes.
TEST(Picture, AnEmptyFirstIdatIsRefused) {
  const std::string png = TestFile("empty-first-idat.png");
  ASSERT_EQ(png.substr(1, 3), "PNG");
  EXPECT_EQ(DecodeImage(png), nullptr);

  const size_t emptyIdat = png.find(std::string("\0\0\0\0IDAT", 8));
  ASSERT_NE(emptyIdat, std::string::npos);
  std::string repaired = png;
  repaired.erase(emptyIdat, 12);
  auto decoded = DecodeImage(repaired);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 2);
  EXPECT_EQ(decoded->rgba[0], 255);
}

// A scan that decodes with Huffman tables the file never defined: the decoder would read
// whatever memory those tables hold (the fuzzer's file below stopped on the decoder's own
// assertion, depending on what ran before it). Refused before decoding.
TEST(Picture, AScanWithAnUndefinedHuffmanTableIsRefused) {
  EXPECT_EQ(DecodeImage(TestFile("undefined-huffman-table.jpg")), nullptr);
  std::string jpeg = Jpeg();
  const size_t sos = jpeg.find("\xFF\xDA");
  ASSERT_NE(sos, std::string::npos);
  ASSERT_TRUE(DecodeImage(jpeg));
  jpeg[sos + 6] = 0x22;  // the first component's tables: DC 2 and AC 2, never defined
  EXPECT_EQ(DecodeImage(jpeg), nullptr);
}

// A JPEG without its quantization table gives nothing, never a picture made of whatever
// memory the missing table would have held.
TEST(Picture, AJpegWithoutItsQuantizationTableIsRefused) {
  std::string jpeg = Jpeg();
  ASSERT_TRUE(DecodeImage(jpeg));
  const size_t dqt = jpeg.find("\xFF\xDB");
  ASSERT_NE(dqt, std::string::npos);
  const size_t length =
      static_cast<unsigned char>(jpeg[dqt + 2]) << 8 | static_cast<unsigned char>(jpeg[dqt + 3]);
  jpeg.erase(dqt, 2 + length);
  EXPECT_EQ(DecodeImage(jpeg), nullptr);
}

// Pictures of every kind a PNG file can hold come out as 8-bit RGBA.
TEST(Picture, PngsOfOtherPixelFormatsDecodeToRgba) {
  struct Case {
    int channels;
    std::vector<std::uint8_t> pixels;  // 2 x 1
    std::vector<std::uint8_t> rgba;
  } cases[] = {
      {1, {0, 200}, {0, 0, 0, 255, 200, 200, 200, 255}},
      {2, {10, 20, 30, 40}, {10, 10, 10, 20, 30, 30, 30, 40}},
      {3, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 255, 4, 5, 6, 255}},
  };
  for (const auto& c : cases) {
    std::string png;
    stbi_write_png_to_func(
        [](void* out, void* data, int size) {
          static_cast<std::string*>(out)->append(static_cast<char*>(data), size);
        },
        &png, 2, 1, c.channels, c.pixels.data(), 2 * c.channels);
    auto decoded = DecodeImage(png);
    ASSERT_TRUE(decoded) << c.channels;
    EXPECT_EQ(decoded->rgba, c.rgba) << c.channels;
  }
}

TEST(Picture, MakePictureWantsMatchingPixels) {
  EXPECT_EQ(MakePicture(2, 2, std::vector<std::uint8_t>(15)), nullptr);
  EXPECT_EQ(MakePicture(0, 0, {}), nullptr);
  EXPECT_EQ(
      MakePicture(kMaxPictureSide + 1, 1, std::vector<std::uint8_t>((kMaxPictureSide + 1) * 4)),
      nullptr);
  EXPECT_TRUE(EncodePng(Picture{}).empty());
  auto a = MakePicture(1, 1, {1, 2, 3, 4});
  auto b = MakePicture(1, 1, {1, 2, 3, 4});
  ASSERT_TRUE(a && b);
  EXPECT_NE(a->serial, b->serial);
}

TEST(Sprite, CoversTheWholePictureAroundItsCentre) {
  auto picture = Sample();
  auto sprite = SpriteFromPicture(picture, "bg_room");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->name, "bg_room");
  EXPECT_EQ(sprite->picture, picture);
  EXPECT_EQ(sprite->rect.width, 3);
  EXPECT_EQ(sprite->rect.height, 2);
  EXPECT_EQ(sprite->pivot.x, 0.5f);
  EXPECT_EQ(sprite->pivot.y, 0.5f);
  EXPECT_EQ(sprite->pixelsPerUnit, 100);
  EXPECT_EQ(SpriteFromPicture(nullptr), nullptr);
}

}  // namespace
}  // namespace engine
