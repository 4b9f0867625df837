#include "engine/render/FontLocator.h"

#include <fontconfig/fontconfig.h>

namespace engine {

std::optional<FontFile> LocateFont(const std::string& family, bool bold) {
  // A private configuration, destroyed after the lookup: the shared one is never released.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ko"));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) {
    FcConfigDestroy(config);
    return std::nullopt;
  }
  std::optional<FontFile> found;
  FcChar8* file = nullptr;
  int index = 0;
  FcCharSet* charset = nullptr;
  bool coversHangul = FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch &&
                      FcCharSetHasChar(charset, 0xAC00) && FcCharSetHasChar(charset, 'A');
  if (coversHangul && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    found = FontFile{reinterpret_cast<const char*>(file), index};
  }
  FcPatternDestroy(match);
  FcConfigDestroy(config);
  return found;
}

}  // namespace engine
