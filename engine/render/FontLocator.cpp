/*
 * Finds the font file and face index for a family and weight, accepting only a face that has both
 * Hangul and Latin glyphs. A short table of fixed paths is tried first, and Fontconfig is asked
 * only when that gives nothing. Both routes release their library objects before returning.
 */
#include "engine/render/FontLocator.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string_view>

namespace engine {

namespace {

// `index` picks the face inside a collection file, where one path holds several fonts.
struct KnownFont {
  std::string_view family;
  bool bold;
  const char* path;
  int index;
};

// Where the distribution's CJK font package puts the default family (a collection of ten faces;
// the Korean one is the second).
constexpr KnownFont kKnownFonts[] = {
    {"Noto Sans CJK KR", false, "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 1},
    {"Noto Sans CJK KR", true, "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 1},
};

// Probes one character of each script: U+AC00, the first Hangul syllable, and 'A'. FreeType
// returns glyph index 0 for a character the face lacks.
bool CoversHangulAndLatin(FT_Face face) {
  return FT_Get_Char_Index(face, 0xAC00) != 0 && FT_Get_Char_Index(face, 'A') != 0;
}

// The face at the known place, if it is there and is what it should be.
std::optional<FontFile> KnownFontFile(const std::string& family, bool bold) {
  for (const KnownFont& known : kKnownFonts) {
    if (known.family != family || known.bold != bold) continue;
    // Taking an error code keeps a failed file check from throwing; it then counts as not found
    // and the Fontconfig route follows.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(known.path, ec)) return std::nullopt;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return std::nullopt;
    std::optional<FontFile> found;
    FT_Face face = nullptr;
    if (FT_New_Face(library, known.path, known.index, &face) == 0) {
      const bool isBold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
      // The path and index alone do not prove which face was opened, so its own name, weight and
      // coverage must agree with the request.
      if (face->family_name && face->family_name == family && isBold == bold &&
          CoversHangulAndLatin(face))
        found = FontFile{known.path, known.index};
      FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return found;
  }
  return std::nullopt;
}

}  // namespace

std::optional<FontFile> LocateFont(const std::string& family, bool bold) {
  if (auto known = KnownFontFile(family, bold)) return known;
  return LocateFontThroughFontconfig(family, bold);
}

std::optional<FontFile> LocateFontThroughFontconfig(const std::string& family, bool bold) {
  // A private configuration, destroyed after the lookup: the shared one is never released.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ko"));
  // Both substitutions must run before FcFontMatch: they apply the configuration's rules and fill
  // in defaults for what the pattern leaves out.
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
  // Fontconfig returns the closest font, not necessarily the requested family, so the match counts
  // only if it can show the needed scripts.
  bool coversHangul = FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch &&
                      FcCharSetHasChar(charset, 0xAC00) && FcCharSetHasChar(charset, 'A');
  if (coversHangul && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    // Stays 0, the first face, when the match carries no index.
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    found = FontFile{reinterpret_cast<const char*>(file), index};
  }
  // `file` and `charset` point into memory owned by the match, so it is destroyed only after the
  // result has been built from them.
  FcPatternDestroy(match);
  FcConfigDestroy(config);
  return found;
}

}  // namespace engine
