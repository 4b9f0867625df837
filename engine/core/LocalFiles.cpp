#include "engine/core/LocalFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

namespace engine {

namespace fs = std::filesystem;

namespace {

LocalFileRead Outcome(LocalFileRead::State state, std::string error) {
  LocalFileRead read;
  read.state = state;
  read.error = std::move(error);
  return read;
}

}  // namespace

LocalFileRead ReadLocalFile(const fs::path& file, size_t maxBytes) {
  using State = LocalFileRead::State;
  const std::string name = file.string();
  auto unusable = [&](const std::string& why) {
    return Outcome(State::Unusable, name + ": " + why);
  };
  struct stat info {};
  // Looked at before it is opened: opening a device or a FIFO may block or have effects.
  if (::stat(file.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return Outcome(State::Missing, name + ": no file");
    return Outcome(State::Unreadable, name + ": " + std::strerror(errno));
  }
  // A folder cannot be replaced by the next write either: it is left where it is, for its
  // owner to look at.
  if (S_ISDIR(info.st_mode)) return Outcome(State::Unreadable, name + ": a folder");
  if (!S_ISREG(info.st_mode)) return unusable("not a regular file");
  if (static_cast<uintmax_t>(info.st_size) > maxBytes)
    return unusable("larger than " + std::to_string(maxBytes) + " bytes");
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Outcome(State::Unreadable, name + ": " + std::strerror(errno));
  // It may have been replaced, or may grow, between the look and the read.
  LocalFileRead read;
  read.state = State::Read;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return unusable("not a regular file");
  }
  char buffer[16384];
  while (true) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      read = Outcome(State::Unreadable, name + ": " + std::strerror(errno));
      break;
    }
    if (n == 0) break;
    if (read.bytes.size() + static_cast<size_t>(n) > maxBytes) {
      read = unusable("larger than " + std::to_string(maxBytes) + " bytes");
      break;
    }
    read.bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return read;
}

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
