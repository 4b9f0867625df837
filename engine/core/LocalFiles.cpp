/*
 * Moves an unreadable file out of the way and strips group and other access, with filesystem
 * failures reported through the return value.
 */
#include "engine/core/LocalFiles.h"

#include <chrono>
#include <string>

namespace engine {

namespace fs = std::filesystem;

fs::path SetAsideCorrupt(const fs::path& file) {
  const auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
  auto aside = file;
  aside += ".corrupt-" + std::to_string(stamp);
  std::error_code ec;
  fs::rename(file, aside, ec);
  return ec ? fs::path() : aside;
}

bool RestrictToOwner(const fs::path& file) {
  std::error_code ec;
  const fs::perms others = fs::perms::group_all | fs::perms::others_all;
  const fs::perms now = fs::status(file, ec).permissions();
  // A failed status gives false, while 0600 gives true untouched; 0644 has 0044 in common with the
  // mask, so it goes on.
  if (ec || (now & others) == fs::perms::none) return !ec;
  fs::permissions(file, others, fs::perm_options::remove, ec);
  return !ec;
}

}  // namespace engine
