/*
 * Makes the test fixtures in memory: small encoded pictures, silent sounds and zip archives
 * written directly with libzip. RawZip does not go through BundleWriter, so it can produce
 * archives the writer would refuse, and SetDeclaredSize edits the finished bytes in place to make
 * the headers lie. Both throw when they cannot do their work, so a broken fixture is not taken for
 * a test result.
 */
#include "tests/engine/bundle/TestBundles.h"

#include <zip.h>

#include <stdexcept>

#include "engine/media/Picture.h"
#include "engine/media/Wav.h"

namespace engine::test {

std::string Png(int width, int height, std::uint32_t rgba) {
  std::vector<std::uint8_t> pixels;
  for (int i = 0; i < width * height; ++i) {
    // The colour is split from the highest byte down: 0x336699FF becomes 33 66 99 FF, in the order
    // red, green, blue, alpha.
    pixels.insert(pixels.end(),
                  {static_cast<std::uint8_t>(rgba >> 24), static_cast<std::uint8_t>(rgba >> 16),
                   static_cast<std::uint8_t>(rgba >> 8), static_cast<std::uint8_t>(rgba)});
  }
  return EncodePng(*MakePicture(width, height, std::move(pixels)));
}

std::string Wav(double seconds) {
  // One sample per millisecond, all zero; a fraction of a sample is cut off. Wav(0.25) has 250
  // samples.
  return EncodeWav16(1000, 1, std::vector<std::int16_t>(static_cast<size_t>(seconds * 1000), 0));
}

std::string RawZip(const std::vector<std::pair<std::string, std::string>>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* zip = zip_open_from_source(target, ZIP_TRUNCATE, &error);
  // zip_close gives up the archive's reference to its source. This extra one keeps the buffer
  // alive so that the result can be read afterwards.
  zip_source_keep(target);
  for (const auto& [name, bytes] : entries) {
    // The last argument 0 leaves ownership with the caller and nothing is copied. The bytes must
    // therefore stay valid until zip_close, which is when libzip reads and compresses them;
    // entries outlives that call.
    zip_source_t* data = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    if (zip_file_add(zip, name.c_str(), data, ZIP_FL_ENC_UTF_8) < 0) {
      throw std::runtime_error("libzip refused entry " + name);
    }
  }
  if (zip_close(zip) != 0) throw std::runtime_error("libzip could not write the test archive");
  zip_source_open(target);
  // Seeking to the end and asking for the position gives the size for the string; the second seek
  // goes back to read from the start.
  zip_source_seek(target, 0, SEEK_END);
  std::string out(static_cast<size_t>(zip_source_tell(target)), '\0');
  zip_source_seek(target, 0, SEEK_SET);
  zip_source_read(target, out.data(), out.size());
  zip_source_close(target);
  zip_source_free(target);
  zip_error_fini(&error);
  return out;
}

void SetDeclaredSize(std::string& zip, const std::string& entry, std::uint32_t size) {
  // Zip headers store numbers with the lowest byte first, which this reads and put32 writes.
  auto u16 = [&](size_t at) {
    return static_cast<size_t>(static_cast<unsigned char>(zip[at]) |
                               static_cast<unsigned char>(zip[at + 1]) << 8);
  };
  auto put32 = [&](size_t at) {
    for (int i = 0; i < 4; ++i) zip[at + i] = static_cast<char>(size >> (8 * i));
  };
  int patched = 0;
  // A central header has 46 fixed bytes before the name and a local one 30, so this bound keeps
  // the fixed fields of both inside the string.
  for (size_t at = 0; at + 46 <= zip.size(); ++at) {
    // The name length is compared too, so that "b" does not match an entry called "bomb.bin".
    if (zip.compare(at, 4, "PK\x03\x04") == 0 && zip.compare(at + 30, entry.size(), entry) == 0 &&
        u16(at + 26) == entry.size()) {
      put32(at + 22);
      ++patched;
    } else if (zip.compare(at, 4, "PK\x01\x02") == 0 &&
               zip.compare(at + 46, entry.size(), entry) == 0 && u16(at + 28) == entry.size()) {
      put32(at + 24);
      ++patched;
    }
  }
  // An entry has one local and one central header. Any other count means that the name is absent
  // or that the pattern also turned up elsewhere.
  if (patched != 2) throw std::runtime_error("entry headers not found: " + entry);
}

}  // namespace engine::test
