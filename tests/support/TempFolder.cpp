/*
 * Makes a uniquely named folder under the system temp folder, lets a test write files into it, and
 * removes the folder when the TempFolder goes away.
 */
#include "tests/support/TempFolder.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <random>

namespace test_support {
namespace fs = std::filesystem;

fs::path MakeUniqueTempFolder(std::string_view prefix) {
  // Atomic, so threads calling at once take different numbers; a name already taken sends the loop
  // on to the next one.
  static std::atomic<unsigned> counter{0};
  static const unsigned salt = std::random_device{}();
  for (;;) {
    fs::path dir =
        fs::temp_directory_path() / (std::string(prefix) + "-" + std::to_string(::getpid()) + "-" +
                                     std::to_string(counter++) + "-" + std::to_string(salt));
    std::error_code ec;
    if (fs::create_directories(dir, ec)) return dir;  // false: it was there already
    if (ec) return dir;  // no temp folder to write in: the test's own writes will say so
  }
}

TempFolder::TempFolder(std::string_view prefix) : path_(MakeUniqueTempFolder(prefix)) {}

TempFolder::~TempFolder() {
  std::error_code ec;
  // This overload puts a filesystem failure in ec instead of throwing out of the destructor.
  fs::remove_all(path_, ec);
}

void TempFolder::Write(const std::string& relative, const std::string& bytes) const {
  const fs::path file = path_ / relative;
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace test_support
