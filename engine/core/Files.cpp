#include "engine/core/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {
namespace fs = std::filesystem;

namespace {

std::string Why(const std::string& what, const fs::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}

// Unique per process and per call, so two writers of the same file (two threads, two test
// processes) never share a temporary file.
fs::path TemporaryBeside(const fs::path& path) {
  static std::atomic<unsigned> counter{0};
  fs::path temp = path;
  temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  return temp;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::function<void(const fs::path&)>& FileReplacedObserver() {
  static std::function<void(const fs::path&)> observer;
  return observer;
}

}  // namespace

void OnFileReplaced(std::function<void(const fs::path&)> observer) {
  FileReplacedObserver() = std::move(observer);
}

Result<std::string> ReadFile(const fs::path& path) {
  std::error_code ec;
  // A folder opens like a file on Linux and then reads as empty.
  if (fs::is_directory(path, ec)) return Error("cannot read " + path.string() + ": a folder");
  std::ifstream in(path, std::ios::binary);
  if (!in) return Error(Why("cannot open", path));
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // rdbuf() of an empty file sets failbit on the output; only a bad read is an error.
  if (in.bad()) return Error(Why("cannot read", path));
  return std::move(bytes).str();
}

Result<void> WriteFileAtomically(const fs::path& path, std::string_view bytes,
                                 fs::perms permissions) {
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  const fs::path temp = TemporaryBeside(path);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                  static_cast<mode_t>(permissions));
  if (fd < 0) return Error(Why("cannot create", temp));
  bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  std::string failure = written ? "" : Why("cannot write", temp);
  if (::close(fd) != 0 && written) {
    written = false;
    failure = Why("cannot write", temp);
  }
  if (written) {
    fs::rename(temp, path, ec);
    if (!ec) {
      if (const auto& observer = FileReplacedObserver()) observer(path);
      return Ok();
    }
    failure = "cannot replace " + path.string() + ": " + ec.message();
  }
  fs::remove(temp, ec);  // never leave a half file behind
  return Error(failure);
}

}  // namespace engine
