// The browser build carries its one font in the page's files: the default family cut down to
// the characters the game shows (Latin, Hangul, CJK punctuation). Its bold is drawn from it.
#include <system_error>

#include "engine/render/FontLocator.h"

namespace engine {

namespace {

constexpr const char* kPageFont = "/fonts/velmora-kr.otf";

}  // namespace

std::optional<FontFile> LocateFont(const std::string&, bool bold) {
  std::error_code ec;
  if (bold || !std::filesystem::is_regular_file(kPageFont, ec)) return std::nullopt;
  return FontFile{kPageFont, 0};
}

// There is no fontconfig in a page.
std::optional<FontFile> LocateFontThroughFontconfig(const std::string&, bool) {
  return std::nullopt;
}

}  // namespace engine
