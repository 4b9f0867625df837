/*
 * Turns a request path into a file's bytes, a content type and a status. ServeStatic decodes the
 * path once, checks it segment by segment, resolves it on disk and only then asks the cache for
 * the bytes. The cache checks the file's size and modification time on each read, so an edited
 * file is picked up without a restart. Its map and byte count share one mutex, which is not held
 * during disk access.
 */
#include "server/StaticFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Files.h"

namespace server {

namespace fs = std::filesystem;

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string ContentType(const fs::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  if (ext == ".json") return "application/json";
  if (ext == ".txt") return "text/plain; charset=utf-8";
  return "application/octet-stream";
}

// Compares whole path components, so with folder "/a/b" the path "/a/b/c" is inside but "/a/bc" is
// not. Both paths must already be canonical, since ".." and links are not resolved here.
bool IsInside(const fs::path& folder, const fs::path& path) {
  auto [f, p] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return f == folder.end();
}

StaticFile Refused() {
  return StaticFile{400, std::make_shared<const std::string>("bad path"),
                    "text/plain; charset=utf-8"};
}
StaticFile Missing() {
  return StaticFile{404, std::make_shared<const std::string>("not found"),
                    "text/plain; charset=utf-8"};
}

}  // namespace

std::optional<std::string> PercentDecode(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '%') {
      out += raw[i];
      continue;
    }
    if (i + 2 >= raw.size()) return std::nullopt;
    int hi = HexValue(raw[i + 1]);
    int lo = HexValue(raw[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // For "%2e" this gives 2 * 16 + 14 = 46, a '.', which is why ServeStatic checks segments after
    // decoding.
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

std::shared_ptr<const std::string> StaticFileCache::Read(const std::string& realPath) {
  struct stat info {};
  if (::stat(realPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
  long long modified =
      static_cast<long long>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
  long long size = static_cast<long long>(info.st_size);
  {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(realPath);
    if (it != entries_.end() && it->second.size == size && it->second.modified == modified) {
      return it->second.bytes;
    }
  }
  // With the lock released, two threads may read the same file at once; the later one replaces the
  // earlier entry.
  auto read = engine::ReadFile(realPath);
  if (!read) return nullptr;
  auto bytes = std::make_shared<const std::string>(std::move(*read));
  // A file that changed while it was read is served as read but not kept.
  if (static_cast<long long>(bytes->size()) != size || bytes->size() > maxBytes_ / 4) {
    return bytes;
  }
  std::lock_guard lock(mutex_);
  auto& entry = entries_[realPath];
  // Takes off the size of the entry about to be replaced, so a reloaded file isn't counted twice;
  // a new entry has no bytes yet.
  heldBytes_ -= entry.bytes ? entry.bytes->size() : 0;
  if (heldBytes_ + bytes->size() > maxBytes_) {
    // Dropping everything is crude but rare: the asset tree is far smaller than the limit.
    entries_.clear();
    heldBytes_ = 0;
  }
  // Looks the key up again because clear() above may have left the entry reference dangling.
  // Replies still holding dropped bytes keep them alive through their shared_ptr.
  entries_[realPath] = Entry{size, modified, bytes};
  heldBytes_ += bytes->size();
  return bytes;
}

StaticFile ServeStatic(const std::string& folder, std::string_view rawPath,
                       StaticFileCache& cache) {
  auto decoded = PercentDecode(rawPath);
  if (!decoded || decoded->empty()) return Refused();
  // An encoded separator would let one segment hide a path; nothing legitimate needs it.
  std::string lowered(rawPath);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // This has to look at the raw text, as a decoded "%2f" can't be told from a real '/'.
  if (lowered.find("%2f") != std::string::npos || lowered.find("%5c") != std::string::npos) {
    return Refused();
  }
  fs::path relative;
  std::string_view rest = *decoded;
  while (true) {
    size_t slash = rest.find('/');
    std::string_view segment = rest.substr(0, slash);
    // A leading, doubled or trailing '/' yields an empty segment, so "a/" is refused too.
    if (segment.empty() || segment == "." || segment == ".." ||
        segment.find('\\') != std::string_view::npos ||
        segment.find('\0') != std::string_view::npos) {
      return Refused();
    }
    relative /= std::string(segment);
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  std::error_code ec;
  fs::path root = fs::canonical(folder, ec);
  if (ec) return Missing();
  fs::path target = root / relative;
  if (!fs::exists(target, ec)) return Missing();
  fs::path real = fs::canonical(target, ec);
  if (ec) return Missing();
  // The segment checks can't see symbolic links, so the resolved location is compared as well.
  if (!IsInside(root, real)) return Refused();
  auto bytes = cache.Read(real.string());
  if (!bytes) return Missing();
  return StaticFile{200, std::move(bytes), ContentType(real)};
}

}  // namespace server
