/*
 * Draws UTF-8 text onto a canvas with one Korean-capable font, which the constructor finds through
 * Fontconfig and loads into memory. Measuring and drawing walk the same code points and add up the
 * same advances, so centred text matches its measured width. Without a font, widths are 0 and
 * drawing does nothing, so callers still get their pictures.
 */
#include "tools/contentgen/TextPainter.h"

#include <fontconfig/fontconfig.h>
#include <stb_truetype.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "engine/core/Files.h"

namespace contentgen {
namespace {

// Decodes one code point and advances i; U+FFFD for a broken sequence.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  const auto c = static_cast<unsigned char>(s[i]);
  const int extra = c < 0x80             ? 0
                    : (c & 0xE0) == 0xC0 ? 1
                    : (c & 0xF0) == 0xE0 ? 2
                    : (c & 0xF8) == 0xF0 ? 3
                                         : -1;
  // A bad lead byte or a sequence cut off by the end of the text uses up one byte, so decoding
  // always advances and can pick up again at the next valid character.
  if (extra < 0 || i + extra >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
  // following bytes. EA B0 80 starts as 0x0A, becomes 0x2B0, then 0xAC00.
  char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
  for (int k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(s[i + k]);
    if ((next & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  i += extra + 1;
  return cp;
}

std::vector<char32_t> CodePoints(std::string_view text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) out.push_back(NextCodePoint(text, i));
  return out;
}

}  // namespace

// The stbtt_fontinfo points into data, so the bytes must stay unchanged and alive as long as info
// is used.
struct TextPainter::Font {
  std::string file;
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
};

TextPainter::TextPainter() {
  // A Korean-capable sans face; the first match that stb_truetype can open wins.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=ko"));
  // Fontconfig expects both substitutions to be done before matching.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  if (match) {
    FcChar8* file = nullptr;
    // Selects the face within a collection file; stays 0 if the match names none.
    int index = 0;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
      auto font = std::make_unique<Font>();
      // The string belongs to the match pattern, so it is copied before that is destroyed.
      font->file = reinterpret_cast<const char*>(file);
      const std::string bytes = engine::ReadFile(font->file).value_or("");
      font->data.assign(bytes.begin(), bytes.end());
      const int offset =
          font->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(font->data.data(), index);
      // Fontconfig returns its closest font even if the language isn't covered, so a real Hangul
      // glyph is required; index 0 means the glyph is missing.
      if (offset >= 0 && stbtt_InitFont(&font->info, font->data.data(), offset) &&
          stbtt_FindGlyphIndex(&font->info, U'가') != 0) {
        font_ = std::move(font);
      }
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  if (!font_) std::cerr << "contentgen: no font with Hangul found; pictures get no text\n";
}

TextPainter::~TextPainter() = default;

bool TextPainter::HasFont() const {
  return font_ != nullptr;
}
std::string TextPainter::FontFile() const {
  return font_ ? font_->file : std::string();
}

// Sums advance widths only, without kerning, and treats the text as a single line.
float TextPainter::Measure(std::string_view text, float size) const {
  if (!font_) return 0;
  const float scale = stbtt_ScaleForPixelHeight(&font_->info, size);
  float width = 0;
  const std::vector<char32_t> cps = CodePoints(text);
  for (std::size_t i = 0; i < cps.size(); ++i) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&font_->info, static_cast<int>(cps[i]), &advance, &bearing);
    width += advance * scale;
  }
  return width;
}

float TextPainter::FitSize(std::string_view text, float maxSize, float maxWidth) const {
  const float width = Measure(text, maxSize);
  if (width <= maxWidth || width <= 0) return maxSize;
  // Width grows linearly with size, so one division is enough: 500 pixels wide at size 40 with 250
  // allowed gives 20. The floor of 8 keeps text legible, but very long text can still exceed
  // maxWidth.
  return std::max(8.0f, maxSize * maxWidth / width);
}

void TextPainter::DrawCentred(Canvas& canvas, std::string_view text, float centreX, float baselineY,
                              float size, const Color& color) const {
  if (!font_) return;
  const float scale = stbtt_ScaleForPixelHeight(&font_->info, size);
  float x = centreX - Measure(text, size) / 2;
  for (char32_t cp : CodePoints(text)) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&font_->info, static_cast<int>(cp), &advance, &bearing);
    // The fractional part of the pen position is rendered into the glyph and the whole part is
    // added when placing it: x = 10.4 gives a shift of 0.4 and column 10.
    const float shift = x - std::floor(x);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBoxSubpixel(&font_->info, static_cast<int>(cp), scale, scale, shift, 0,
                                        &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    // Spaces have an empty box but still advance the pen.
    if (w > 0 && h > 0) {
      std::vector<unsigned char> glyph(static_cast<std::size_t>(w) * h);
      stbtt_MakeCodepointBitmapSubpixel(&font_->info, glyph.data(), w, h, w, scale, scale, shift, 0,
                                        static_cast<int>(cp));
      const int ox = static_cast<int>(std::floor(x)) + x0;
      const int oy = static_cast<int>(std::lround(baselineY)) + y0;
      for (int gy = 0; gy < h; ++gy) {
        for (int gx = 0; gx < w; ++gx) {
          const unsigned char v = glyph[static_cast<std::size_t>(gy) * w + gx];
          // Glyph coverage serves as opacity, which gives smooth edges.
          if (v) canvas.Blend(ox + gx, oy + gy, color, v / 255.0f);
        }
      }
    }
    // The pen stays fractional, so rounding errors don't build up along the line.
    x += advance * scale;
  }
}

}  // namespace contentgen
