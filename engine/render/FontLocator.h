#pragma once
// Finds font files: the default family at its known place first, else through fontconfig.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct FontFile {
  std::filesystem::path path;
  int index = 0;  // face index inside a collection (.ttc)
  bool operator==(const FontFile&) const = default;
};

inline constexpr const char* kDefaultFontFamily = "Noto Sans CJK KR";

// The best installed match for the family (and weight). A match that does not cover Hangul is
// refused, so Korean text never shows as boxes. A family with a known file (the default one, as
// the distribution installs it) is taken from there when that face is the family and weight
// asked for, without fontconfig, which reads its whole configuration and every font folder's
// cache (a few milliseconds at each start).
std::optional<FontFile> LocateFont(const std::string& family, bool bold);

// The same question put to fontconfig alone.
std::optional<FontFile> LocateFontThroughFontconfig(const std::string& family, bool bold);

}  // namespace engine
