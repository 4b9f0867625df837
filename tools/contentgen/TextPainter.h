#pragma once
// Draws UTF-8 text onto a Canvas with a system font that covers Hangul, found through fontconfig.
// Without such a font the painter draws nothing and says so once; the art stays usable.
#include <memory>
#include <string>
#include <string_view>

#include "tools/contentgen/Canvas.h"

namespace contentgen {

class TextPainter {
 public:
  TextPainter();
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  bool HasFont() const;
  std::string FontFile() const;

  // Width in pixels of `text` at `size` pixels (line height).
  float Measure(std::string_view text, float size) const;
  // Draws one line with its horizontal centre at centreX and its baseline at baselineY.
  void DrawCentred(Canvas& canvas, std::string_view text, float centreX, float baselineY,
                   float size, const Color& color) const;
  // Largest size up to maxSize at which text fits in maxWidth.
  float FitSize(std::string_view text, float maxSize, float maxWidth) const;

 private:
  struct Font;
  std::unique_ptr<Font> font_;
};

}  // namespace contentgen
