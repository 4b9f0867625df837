/*
 * Supplies two helpers for devices: an identifier that is read back from a folder or made and
 * saved there, and a strict test for web links. Trouble with the identifier file is logged, and
 * the caller gets a usable identifier either way.
 */
#include "engine/platform/Device.h"

#include <cstdint>
#include <random>

#include "engine/core/Files.h"
#include "engine/core/LocalFiles.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

bool IsIdentifier(std::string_view text) {
  return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::string RandomIdentifier() {
  std::random_device rd;
  std::string id;
  static constexpr char kHex[] = "0123456789abcdef";
  // Each 32-bit word gives eight digits, lowest four bits first, so four words make the 32 that
  // IsIdentifier demands.
  for (int i = 0; i < 4; ++i)
    for (std::uint32_t word = rd(), n = 0; n < 8; ++n, word >>= 4) id += kHex[word & 0xF];
  return id;
}

}  // namespace

std::string KeptDeviceIdentifier(const std::filesystem::path& folder) {
  const auto file = folder / kDeviceIdFile;
  LocalFileRead read = ReadLocalFile(file, kIdentityFileLimit);
  if (read.state == LocalFileRead::State::Read) {
    std::string_view id(read.bytes);
    // The file is written with one trailing newline, which must go before the exact length test.
    if (id.ends_with('\n')) id.remove_suffix(1);
    if (IsIdentifier(id)) {
      // Older builds wrote it readable by all.
      if (!RestrictToOwner(file))
        Log::Warning("the device identifier file stays readable by others");
      return std::string(id);
    }
    Log::Warning("the device identifier file holds no identifier; a new one is made");
  } else if (read.state == LocalFileRead::State::Unusable) {
    const auto aside = SetAsideCorrupt(file);
    Log::Warning(
        Cat("the device identifier file is unusable; kept aside as ",
            aside.empty() ? std::string("(could not be moved)") : aside.filename().string()));
  }
  std::string id = RandomIdentifier();
  // A failed write still returns the new identifier, but it then holds for this run alone.
  if (auto kept = WriteFileAtomically(file, id + "\n", kOwnerOnly); !kept)
    Log::Warning(Cat("the device identifier is not kept: ", kept.error()));
  return id;
}

bool IsWebLink(std::string_view url) {
  std::string_view rest;
  if (url.starts_with("https://"))
    rest = url.substr(8);
  else if (url.starts_with("http://"))
    rest = url.substr(7);
  else
    return false;
  if (rest.empty() || rest.front() == '/') return false;  // no host
  // Unsigned, so that UTF-8 bytes above 0x7F do not turn negative and fail the test.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

}  // namespace engine
