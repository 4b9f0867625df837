#pragma once
// An RGBA drawing surface with the few anti-aliased shapes the generated art is made of.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/media/Picture.h"

namespace contentgen {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;  // 0..1, straight alpha

  // "#rrggbb" or "#rrggbbaa"; opaque black for anything else.
  static Color Hex(std::string_view text);
  Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // Mixes towards `other` by t (0 keeps this colour).
  Color Mix(const Color& other, float t) const;
  Color Lighter(float t) const { return Mix({1, 1, 1, a}, t); }
  Color Darker(float t) const { return Mix({0, 0, 0, a}, t); }
};

struct Point {
  float x = 0, y = 0;
};

class Canvas {
 public:
  Canvas(int width, int height);  // fully transparent

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Vertical gradient over the whole canvas through evenly spaced stops.
  void VerticalGradient(const std::vector<Color>& stops);
  // A soft round light: full colour at the centre fading to nothing at `radius`.
  void Glow(Point centre, float radius, const Color& color);
  void FillRect(float x, float y, float w, float h, const Color& color);
  void FillRoundRect(float x, float y, float w, float h, float radius, const Color& color);
  void FillEllipse(Point centre, float rx, float ry, const Color& color);
  void FillCircle(Point centre, float r, const Color& color) { FillEllipse(centre, r, r, color); }
  void FillPolygon(const std::vector<Point>& points, const Color& color);
  void Line(Point a, Point b, float width, const Color& color);
  // Blends one pixel with coverage 0..1.
  void Blend(int x, int y, const Color& color, float coverage);
  // Multiplies alpha of everything drawn so far by a radial falloff towards the edges.
  void Vignette(float strength);

  engine::Picture ToPicture() const;
  // r, g, b, a per pixel, rows from the top: for filters that work on the whole picture.
  std::vector<float>& Pixels() { return px_; }

 private:
  int width_, height_;
  std::vector<float> px_;  // r, g, b, a per pixel, straight alpha
};

}  // namespace contentgen
