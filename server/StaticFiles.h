#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

struct StaticFile {
  int status = 200;  // 200, 400 (a path that would leave the folder), 404
  std::string body;
  std::string contentType;
};

// Percent-decoding; nothing when a '%' is not followed by two hex digits.
std::optional<std::string> PercentDecode(std::string_view raw);

// The file at rawPath (still percent-encoded, relative to folder) inside folder. A path
// with empty, "." or ".." segments (also when encoded), an encoded separator, a backslash
// or NUL is refused with 400, and so is any path whose real location (after symbolic
// links) is outside folder.
StaticFile ServeStatic(const std::string& folder, std::string_view rawPath);

}  // namespace server
