#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace server {

// A canned reply that replaces the server's own for one path (optionally only for one value
// of "mode"), so that a test can stage any fault a client must survive.
struct Override {
  std::string path;                 // full path or endpoint name (see Journal::FullPath)
  std::optional<std::string> mode;  // only requests with this decoded "mode"; none: all
  int status = 200;
  std::string body;
  std::string contentType = "text/plain; charset=utf-8";
  int times = -1;                      // how many requests it answers; -1: until cleared
  std::chrono::milliseconds delay{0};  // wait before answering
  size_t dripBytesPerSecond = 0;       // sends the body this slowly, in tenths; 0: at once
};

class OverrideTable {
 public:
  void Set(Override o);
  void Clear();
  // The override that answers this request, if any: one for the request's mode wins over
  // one for the whole path; a newer one wins over an older one.
  std::optional<Override> Take(const std::string& path, const std::string& mode);

 private:
  std::mutex mutex_;
  std::vector<Override> overrides_;
};

}  // namespace server
