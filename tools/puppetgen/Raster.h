#pragma once
// A small anti-aliased rasterizer for the generated puppet art: paths flattened to polygons,
// signed distance fields near their edges, and premultiplied RGBA compositing.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/media/Picture.h"

namespace puppetgen {

struct P {
  float x = 0, y = 0;
};
inline P operator+(P a, P b) {
  return {a.x + b.x, a.y + b.y};
}
inline P operator-(P a, P b) {
  return {a.x - b.x, a.y - b.y};
}
inline P operator*(P a, float s) {
  return {a.x * s, a.y * s};
}
P Lerp(P a, P b, float t);

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
};
Color Hex(std::uint32_t rgb, float alpha = 1);
Color Mix(Color a, Color b, float t);
Color Shade(Color c, float factor);  // < 1 darker, > 1 lighter (towards white)
Color WithAlpha(Color c, float alpha);

// Outlines made of straight segments; curves are flattened as they are added.
class Path {
 public:
  Path& MoveTo(P p);
  Path& LineTo(P p);
  Path& QuadTo(P control, P end);
  Path& CubicTo(P c1, P c2, P end);
  Path& Close();

  const std::vector<std::vector<P>>& Contours() const { return contours_; }
  bool IsClosed(std::size_t contour) const { return closed_[contour]; }
  bool Empty() const { return contours_.empty(); }
  Path Translated(P by) const;

 private:
  std::vector<std::vector<P>> contours_;
  std::vector<bool> closed_;
};

Path Ellipse(P centre, float rx, float ry, float degrees = 0);
Path Polygon(const std::vector<P>& points);
// A closed path through the points with smooth (Catmull-Rom) curves.
Path SmoothClosed(const std::vector<P>& points);
// An open smooth curve through the points.
Path SmoothOpen(const std::vector<P>& points);

// A point of a shape outline; sharp points are corners, the others are passed smoothly.
struct K {
  float x = 0, y = 0;
  bool sharp = false;
};
Path Shape(const std::vector<K>& points, bool closed = true);

// Signed distance to a shape (negative inside), exact up to `reach` pixels from its edge and
// clamped beyond. Stored for a box around the shape only.
class Field {
 public:
  // The filled interior of the closed contours (non-zero winding).
  static Field Fill(int canvasW, int canvasH, const Path& path, float reach = 6);
  // A stroke along every contour, `width` at the start tapering to `endWidth` at the end.
  static Field Stroke(int canvasW, int canvasH, const Path& path, float width, float endWidth,
                      float reach = 4);

  // Both shapes as one, without a seam where they overlap.
  static Field Union(const Field& a, const Field& b);

  float At(int x, int y) const;
  int X0() const { return x0_; }
  int Y0() const { return y0_; }
  int W() const { return w_; }
  int H() const { return h_; }

 private:
  int x0_ = 0, y0_ = 0, w_ = 0, h_ = 0;
  float reach_ = 1;
  std::vector<float> d_;
};

struct Paint {
  enum class Kind { Solid, Linear, Radial };
  Kind kind = Kind::Solid;
  Color c0, c1;
  P p0, p1;  // linear: from p0 (c0) to p1 (c1); radial: centre p0, p1.x = radius

  static Paint Solid(Color c) { return {Kind::Solid, c, c, {}, {}}; }
  static Paint Linear(P from, Color a, P to, Color b) { return {Kind::Linear, a, b, from, to}; }
  static Paint Radial(P centre, float radius, Color inner, Color outer) {
    return {Kind::Radial, inner, outer, centre, {radius, 0}};
  }
  Color At(float x, float y) const;
};

class Canvas {
 public:
  Canvas(int w, int h);
  int W() const { return w_; }
  int H() const { return h_; }

  // Paints the shape grown by `grow` pixels (negative shrinks), optionally only where `clip`
  // (grown by clipGrow) covers.
  void Draw(const Field& shape, const Paint& paint, float grow = 0, const Field* clip = nullptr,
            float clipGrow = 0);
  // Paint with an outline: the outline colour over the whole shape, the fill inset by `width`.
  void Outlined(const Field& shape, const Paint& fill, Color outline, float width);
  // Composites another canvas of the same size over this one.
  void Over(const Canvas& top);

  // Bounding box of the pixels with any coverage, grown by `margin`; false when empty.
  bool Bounds(int margin, int& x0, int& y0, int& x1, int& y1) const;
  // Straight-alpha 8-bit picture of a region.
  std::shared_ptr<engine::Picture> Crop(int x0, int y0, int x1, int y1) const;
  std::shared_ptr<engine::Picture> ToPicture() const { return Crop(0, 0, w_, h_); }

  // Premultiplied RGBA pixel access, for the preview compositor.
  float* Pixel(int x, int y) { return &px_[(static_cast<std::size_t>(y) * w_ + x) * 4]; }
  void Clear(Color c);

 private:
  int w_, h_;
  std::vector<float> px_;
};

}  // namespace puppetgen
