/*
 * Checks asset kinds and archive paths, and folds names for lookups that ignore case.
 */
#include "engine/bundle/BundleFormat.h"

#include <algorithm>
#include <cctype>

namespace engine {

bool IsAssetKind(std::string_view kind) {
  return std::find(kAssetKinds.begin(), kAssetKinds.end(), kind) != kAssetKinds.end();
}

bool IsSafeEntryPath(std::string_view path) {
  if (path.empty() || path.size() > 1024 || path.front() == '/') return false;
  for (char c : path) {
    // Without the cast, UTF-8 bytes would be negative where char is signed and be refused as
    // control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == 0x7F) return false;
  }
  if (path.size() >= 2 && path[1] == ':') return false;  // "C:..."
  size_t start = 0;
  // The bound is inclusive so that a closing slash counts: "a/" reaches start 2, yields an empty
  // part and is refused.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string FoldCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace engine
