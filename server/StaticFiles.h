#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace server {

struct StaticFile {
  int status = 200;  // 200, 400 (a path that would leave the folder), 404
  // The file's bytes, shared with the cache (never changed once made); the reason otherwise.
  std::shared_ptr<const std::string> body;
  std::string contentType;
};

// The asset tree's files as last read, so a bundle asked for by every player is read from
// disk once. An entry is used only while the file keeps its size and modification time, and
// the cache holds at most maxBytes (files over a quarter of it are never kept). Safe to use
// from any thread.
class StaticFileCache {
 public:
  explicit StaticFileCache(size_t maxBytes = size_t{256} << 20) : maxBytes_(maxBytes) {}

  // The bytes of the regular file at realPath, from memory when they are still current.
  std::shared_ptr<const std::string> Read(const std::string& realPath);

 private:
  struct Entry {
    long long size = 0;
    long long modified = 0;  // nanoseconds
    std::shared_ptr<const std::string> bytes;
  };
  const size_t maxBytes_;
  std::mutex mutex_;
  std::unordered_map<std::string, Entry> entries_;
  size_t heldBytes_ = 0;
};

// Percent-decoding; nothing when a '%' is not followed by two hex digits.
std::optional<std::string> PercentDecode(std::string_view raw);

// The file at rawPath (still percent-encoded, relative to folder) inside folder. A path
// with empty, "." or ".." segments (also when encoded), an encoded separator, a backslash
// or NUL is refused with 400, and so is any path whose real location (after symbolic
// links) is outside folder.
StaticFile ServeStatic(const std::string& folder, std::string_view rawPath, StaticFileCache& cache);

}  // namespace server
