// The preferences file lies in the player's data folder, where anything may have written it.
// Each input is the whole file; the store is read, used and saved again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Prefs.h"

namespace {
// In memory where the system offers it: every save syncs the file to the disk.
const std::filesystem::path& Folder() {
  static const std::filesystem::path folder =
      (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                 : std::filesystem::temp_directory_path()) /
      ("velmora-fuzz-prefs-" + std::to_string(getpid()));
  return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::error_code ec;
  std::filesystem::remove_all(Folder(), ec);  // a file set aside last time, a temp file
  std::filesystem::create_directories(Folder(), ec);
  const auto file = Folder() / "prefs.json";
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  engine::Prefs prefs(file);
  for (const char* key : {"lang", "backvol", "LOGIN", "clothes_1"}) {
    prefs.GetString(key);
    prefs.GetFloat(key);
    prefs.GetInt(key);
  }
  prefs.SetString("lang", "ko");
  if (!prefs.Save()) __builtin_trap();  // a store that read must write again
  return 0;
}
