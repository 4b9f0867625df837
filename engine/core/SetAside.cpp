/*
 * Appends the system clock's tick count to tell copies apart; rename reports failure through ec,
 * giving an empty path, not an exception.
 */
#include "engine/core/SetAside.h"

#include <chrono>
#include <string>

namespace engine {

std::filesystem::path SetAsideCorrupt(const std::filesystem::path& file) {
  const auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
  auto aside = file;
  aside += ".corrupt-" + std::to_string(stamp);
  std::error_code ec;
  std::filesystem::rename(file, aside, ec);
  return ec ? std::filesystem::path() : aside;
}

}  // namespace engine
