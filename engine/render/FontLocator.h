#pragma once
// Finds font files through fontconfig.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct FontFile {
  std::filesystem::path path;
  int index = 0;  // face index inside a collection (.ttc)
};

inline constexpr const char* kDefaultFontFamily = "Noto Sans CJK KR";

// The best installed match for the family (and weight), if fontconfig knows a file for it.
// A match that does not cover Hangul is refused, so Korean text never shows as boxes.
std::optional<FontFile> LocateFont(const std::string& family, bool bold);

}  // namespace engine
