/*
 * Turns outlines into antialiased pixels in three stages. Paths flatten curves into short straight
 * segments; Field measures, for each pixel near a path, the signed distance to its edge, negative
 * inside; Canvas turns that distance into coverage and blends a Paint through it. Canvas pixels
 * are premultiplied floats until Crop converts them to plain 8-bit RGBA. Distances are capped at a
 * field's reach, which limits how far a shape can later be grown or shrunk.
 */
#include "tools/puppetgen/Raster.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace puppetgen {
namespace {

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

float Length(P a) {
  return std::sqrt(a.x * a.x + a.y * a.y);
}

// Distance from p to segment ab, and where along ab (0..1) the nearest point lies.
float SegmentDistance(P p, P a, P b, float& t) {
  P ab = b - a, ap = p - a;
  float len2 = ab.x * ab.x + ab.y * ab.y;
  // A segment of no length counts as its start point, which avoids dividing by zero.
  t = len2 > 0 ? Clamp01((ap.x * ab.x + ap.y * ab.y) / len2) : 0;
  P nearest = a + ab * t;
  return Length(p - nearest);
}

// One step for about three units of length, so 90 units give 30 steps. The limits keep tiny curves
// round and long ones affordable.
int Steps(float length) {
  return std::clamp(static_cast<int>(length / 3), 4, 64);
}

}  // namespace

P Lerp(P a, P b, float t) {
  return a + (b - a) * t;
}

Color Hex(std::uint32_t rgb, float alpha) {
  return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f,
          alpha};
}

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// Up to 1 the factor darkens by multiplying; above 1 it mixes towards white, so 1.1 means a tenth
// white and 2 or more is pure white. Alpha is kept.
Color Shade(Color c, float factor) {
  if (factor <= 1) return {c.r * factor, c.g * factor, c.b * factor, c.a};
  return Mix(c, Color{1, 1, 1, c.a}, Clamp01(factor - 1));
}

Color WithAlpha(Color c, float alpha) {
  return {c.r, c.g, c.b, alpha};
}

// `contours_` and `closed_` grow together, because the closed flag is looked up by contour index.
Path& Path::MoveTo(P p) {
  contours_.push_back({p});
  closed_.push_back(false);
  return *this;
}

Path& Path::LineTo(P p) {
  if (contours_.empty()) return MoveTo(p);
  contours_.back().push_back(p);
  return *this;
}

Path& Path::QuadTo(P c, P e) {
  // Without a current point the curve starts at its first control point, so there is always a last
  // point to read.
  if (contours_.empty()) MoveTo(c);
  P s = contours_.back().back();
  // The control polygon is never shorter than the curve, so the step count errs on the fine side.
  int n = Steps(Length(c - s) + Length(e - c));
  // Starts at 1 since the start point is already stored; the last step has t = 1 and lands on the
  // end point.
  for (int i = 1; i <= n; ++i) {
    float t = static_cast<float>(i) / n;
    contours_.back().push_back(Lerp(Lerp(s, c, t), Lerp(c, e, t), t));
  }
  return *this;
}

Path& Path::CubicTo(P c1, P c2, P e) {
  if (contours_.empty()) MoveTo(c1);
  P s = contours_.back().back();
  int n = Steps(Length(c1 - s) + Length(c2 - c1) + Length(e - c2));
  for (int i = 1; i <= n; ++i) {
    float t = static_cast<float>(i) / n;
    P a = Lerp(s, c1, t), b = Lerp(c1, c2, t), c = Lerp(c2, e, t);
    contours_.back().push_back(Lerp(Lerp(a, b, t), Lerp(b, c, t), t));
  }
  return *this;
}

Path& Path::Close() {
  // Only sets a flag. The first point isn't repeated; ForEachSegment adds the joining segment.
  if (!closed_.empty()) closed_.back() = true;
  return *this;
}

Path Path::Translated(P by) const {
  Path out = *this;
  for (auto& contour : out.contours_)
    for (P& p : contour) p = p + by;
  return out;
}

Path Ellipse(P centre, float rx, float ry, float degrees) {
  float rad = degrees * std::numbers::pi_v<float> / 180;
  float cs = std::cos(rad), sn = std::sin(rad);
  // Larger ellipses get more points, within limits: radii of 9 give 14, raised to 24, and radii of
  // 104 give 166, cut to 160.
  int n = std::clamp(static_cast<int>((rx + ry) * 0.8f), 24, 160);
  Path path;
  for (int i = 0; i < n; ++i) {
    float a = 2 * std::numbers::pi_v<float> * i / n;
    float x = rx * std::cos(a), y = ry * std::sin(a);
    P p{centre.x + x * cs - y * sn, centre.y + x * sn + y * cs};
    if (i == 0)
      path.MoveTo(p);
    else
      path.LineTo(p);
  }
  return path.Close();
}

Path Polygon(const std::vector<P>& points) {
  Path path;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i == 0)
      path.MoveTo(points[i]);
    else
      path.LineTo(points[i]);
  }
  return path.Close();
}

// Draws a closed curve through all the points. Fewer than three can't enclose anything smooth and
// fall back to straight lines.
Path SmoothClosed(const std::vector<P>& p) {
  Path path;
  std::size_t n = p.size();
  if (n < 3) return Polygon(p);
  path.MoveTo(p[0]);
  for (std::size_t i = 0; i < n; ++i) {
    P p0 = p[(i + n - 1) % n], p1 = p[i], p2 = p[(i + 1) % n], p3 = p[(i + 2) % n];
    // The handles are a sixth of the line between a point's two neighbours, the usual conversion
    // from Catmull-Rom to Bezier. Adjoining pieces share that direction, so no kink appears.
    path.CubicTo(p1 + (p2 - p0) * (1.0f / 6), p2 - (p3 - p1) * (1.0f / 6), p2);
  }
  return path.Close();
}

Path SmoothOpen(const std::vector<P>& p) {
  Path path;
  std::size_t n = p.size();
  if (n == 0) return path;
  path.MoveTo(p[0]);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    // At the ends the missing neighbour is replaced by the end point itself.
    P p0 = p[i == 0 ? 0 : i - 1], p1 = p[i], p2 = p[i + 1], p3 = p[std::min(i + 2, n - 1)];
    path.CubicTo(p1 + (p2 - p0) * (1.0f / 6), p2 - (p3 - p1) * (1.0f / 6), p2);
  }
  return path;
}

// Like the smooth curves above, but a point marked sharp becomes a corner.
Path Shape(const std::vector<K>& k, bool closed) {
  Path path;
  std::size_t n = k.size();
  if (n == 0) return path;
  auto at = [&](std::ptrdiff_t i) -> const K& {
    // Adding n before the second remainder makes negative indices wrap: in a ring of 12, -1
    // becomes 11. Open shapes repeat their end points instead.
    if (closed) return k[static_cast<std::size_t>((i % static_cast<std::ptrdiff_t>(n) + n) % n)];
    return k[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(i, 0, n - 1))];
  };
  path.MoveTo({k[0].x, k[0].y});
  std::size_t segments = closed ? n : n - 1;
  for (std::size_t s = 0; s < segments; ++s) {
    auto i = static_cast<std::ptrdiff_t>(s);
    const K &k0 = at(i - 1), &k1 = at(i), &k2 = at(i + 1), &k3 = at(i + 2);
    P p0{k0.x, k0.y}, p1{k1.x, k1.y}, p2{k2.x, k2.y}, p3{k3.x, k3.y};
    // A sharp point gets no handle on either side, so the curve no longer has to pass through it
    // in one shared direction.
    P c1 = k1.sharp ? p1 : p1 + (p2 - p0) * (1.0f / 6);
    P c2 = k2.sharp ? p2 : p2 - (p3 - p1) * (1.0f / 6);
    path.CubicTo(c1, c2, p2);
  }
  if (closed) path.Close();
  return path;
}

// The smaller of two signed distances is negative wherever either shape is, which makes it the
// merged shape. The box is widened to hold both fields.
Field Field::Union(const Field& a, const Field& b) {
  // A field without pixels adds nothing, and its zero box would only stretch the result towards
  // the origin.
  if (a.w_ == 0 || a.h_ == 0) return b;
  if (b.w_ == 0 || b.h_ == 0) return a;
  Field f;
  f.reach_ = std::max(a.reach_, b.reach_);
  f.x0_ = std::min(a.x0_, b.x0_);
  f.y0_ = std::min(a.y0_, b.y0_);
  f.w_ = std::max(a.x0_ + a.w_, b.x0_ + b.w_) - f.x0_;
  f.h_ = std::max(a.y0_ + a.h_, b.y0_ + b.h_) - f.y0_;
  f.d_.resize(static_cast<std::size_t>(f.w_) * f.h_);
  for (int y = 0; y < f.h_; ++y)
    for (int x = 0; x < f.w_; ++x)
      f.d_[static_cast<std::size_t>(y) * f.w_ + x] =
          std::min(a.At(f.x0_ + x, f.y0_ + y), b.At(f.x0_ + x, f.y0_ + y));
  return f;
}

float Field::At(int x, int y) const {
  int lx = x - x0_, ly = y - y0_;
  // Anything beyond the stored box counts as far outside, so callers needn't check the bounds.
  if (lx < 0 || ly < 0 || lx >= w_ || ly >= h_) return reach_;
  return d_[static_cast<std::size_t>(ly) * w_ + lx];
}

namespace {

struct Box {
  int x0, y0, x1, y1;
};

// Expects at least one point, which the callers check first; the starting extremes would otherwise
// survive.
Box BoxAround(const Path& path, float grow, int canvasW, int canvasH) {
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (const auto& contour : path.Contours()) {
    for (P p : contour) {
      minX = std::min(minX, p.x);
      minY = std::min(minY, p.y);
      maxX = std::max(maxX, p.x);
      maxY = std::max(maxY, p.y);
    }
  }
  Box box{static_cast<int>(std::floor(minX - grow)), static_cast<int>(std::floor(minY - grow)),
          static_cast<int>(std::ceil(maxX + grow)), static_cast<int>(std::ceil(maxY + grow))};
  box.x0 = std::clamp(box.x0, 0, canvasW);
  box.y0 = std::clamp(box.y0, 0, canvasH);
  // Using x0 as the lower limit keeps the width from going negative: a path wholly off the canvas
  // gives an empty box.
  box.x1 = std::clamp(box.x1, box.x0, canvasW);
  box.y1 = std::clamp(box.y1, box.y0, canvasH);
  return box;
}

// Visits the straight pieces of each contour. With `closeAll` even open contours are joined up, as
// filling needs; stroking passes false and respects the flag.
template <class Visit>
void ForEachSegment(const Path& path, bool closeAll, Visit visit) {
  for (std::size_t c = 0; c < path.Contours().size(); ++c) {
    const auto& pts = path.Contours()[c];
    std::size_t n = pts.size();
    if (n < 2) continue;
    bool closed = closeAll || path.IsClosed(c);
    std::size_t segments = closed ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) visit(c, i, pts[i], pts[(i + 1) % n]);
  }
}

}  // namespace

// Works in two passes: the first marks each pixel as deep inside or outside, the second replaces
// those values with real distances near the edges. The second relies on the signs set by the
// first.
Field Field::Fill(int canvasW, int canvasH, const Path& path, float reach) {
  Field f;
  f.reach_ = reach;
  if (path.Empty()) return f;
  Box box = BoxAround(path, reach + 2, canvasW, canvasH);
  f.x0_ = box.x0;
  f.y0_ = box.y0;
  f.w_ = box.x1 - box.x0;
  f.h_ = box.y1 - box.y0;
  f.d_.assign(static_cast<std::size_t>(f.w_) * f.h_, reach);

  // Inside test per pixel centre: non-zero winding along each row.
  std::vector<std::pair<float, int>> crossings;
  for (int j = 0; j < f.h_; ++j) {
    float y = f.y0_ + j + 0.5f;
    crossings.clear();
    ForEachSegment(path, true, [&](std::size_t, std::size_t, P a, P b) {
      // Counting one end of the edge and not the other means a vertex on the row is counted once
      // where the outline passes through it. Level edges never match, so the division below can't
      // be by zero.
      if ((a.y <= y && b.y > y) || (b.y <= y && a.y > y)) {
        float x = a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x);
        crossings.emplace_back(x, b.y > a.y ? 1 : -1);
      }
    });
    std::sort(crossings.begin(), crossings.end());
    int winding = 0;
    for (std::size_t k = 0; k + 1 < crossings.size(); ++k) {
      winding += crossings[k].second;
      if (winding == 0) continue;
      // Finds the first pixel whose centre is at or right of the crossing: 10.2 gives pixel 10,
      // with its centre at 10.5, while 10.6 gives 11.
      int from = std::max(0, static_cast<int>(std::ceil(crossings[k].first - 0.5f)) - f.x0_);
      int to = std::min(f.w_, static_cast<int>(std::ceil(crossings[k + 1].first - 0.5f)) - f.x0_);
      for (int i = from; i < to; ++i) f.d_[static_cast<std::size_t>(j) * f.w_ + i] = -reach;
    }
  }

  // Exact distances near the edges.
  ForEachSegment(path, true, [&](std::size_t, std::size_t, P a, P b) {
    // Pixels further than `reach` from the segment can't change, so only its widened bounds are
    // visited.
    int sx0 = std::max(f.x0_, static_cast<int>(std::floor(std::min(a.x, b.x) - reach)));
    int sy0 = std::max(f.y0_, static_cast<int>(std::floor(std::min(a.y, b.y) - reach)));
    int sx1 = std::min(f.x0_ + f.w_, static_cast<int>(std::ceil(std::max(a.x, b.x) + reach)));
    int sy1 = std::min(f.y0_ + f.h_, static_cast<int>(std::ceil(std::max(a.y, b.y) + reach)));
    for (int y = sy0; y < sy1; ++y) {
      for (int x = sx0; x < sx1; ++x) {
        float t;
        float dist = SegmentDistance({x + 0.5f, y + 0.5f}, a, b, t);
        float& d = f.d_[static_cast<std::size_t>(y - f.y0_) * f.w_ + (x - f.x0_)];
        // The nearest edge wins, and only the size changes; the sign from the winding pass stays.
        if (dist < std::fabs(d)) d = d < 0 ? -dist : dist;
      }
    }
  });
  return f;
}

// Builds a line whose width runs from `width` to `endWidth` along each contour. Measuring to the
// nearest point of a segment rounds the ends and joints without extra work.
Field Field::Stroke(int canvasW, int canvasH, const Path& path, float width, float endWidth,
                    float reach) {
  Field f;
  f.reach_ = reach;
  if (path.Empty()) return f;
  float maxRadius = std::max(width, endWidth) / 2;
  Box box = BoxAround(path, maxRadius + reach + 2, canvasW, canvasH);
  f.x0_ = box.x0;
  f.y0_ = box.y0;
  f.w_ = box.x1 - box.x0;
  f.h_ = box.y1 - box.y0;
  f.d_.assign(static_cast<std::size_t>(f.w_) * f.h_, reach);

  // Arc length of each contour, for the taper.
  std::vector<float> total(path.Contours().size(), 0);
  // The full lengths must be known first, because the taper depends on the fraction covered so
  // far.
  ForEachSegment(path, false,
                 [&](std::size_t c, std::size_t, P a, P b) { total[c] += Length(b - a); });
  std::size_t lastContour = static_cast<std::size_t>(-1);
  float along = 0;
  ForEachSegment(path, false, [&](std::size_t c, std::size_t, P a, P b) {
    // Each contour tapers from its own start.
    if (c != lastContour) {
      lastContour = c;
      along = 0;
    }
    float len = Length(b - a);
    float grow = maxRadius + reach;
    int sx0 = std::max(f.x0_, static_cast<int>(std::floor(std::min(a.x, b.x) - grow)));
    int sy0 = std::max(f.y0_, static_cast<int>(std::floor(std::min(a.y, b.y) - grow)));
    int sx1 = std::min(f.x0_ + f.w_, static_cast<int>(std::ceil(std::max(a.x, b.x) + grow)));
    int sy1 = std::min(f.y0_ + f.h_, static_cast<int>(std::ceil(std::max(a.y, b.y) + grow)));
    for (int y = sy0; y < sy1; ++y) {
      for (int x = sx0; x < sx1; ++x) {
        float t;
        float dist = SegmentDistance({x + 0.5f, y + 0.5f}, a, b, t);
        // Halfway along a stroke going from 6 to 2, u is 0.5, the width 4 and the radius 2.
        float u = total[c] > 0 ? (along + t * len) / total[c] : 0;
        float radius = (width + (endWidth - width) * u) / 2;
        float& d = f.d_[static_cast<std::size_t>(y - f.y0_) * f.w_ + (x - f.x0_)];
        // Taking the smallest value merges overlapping segments into one stroke with no seams.
        d = std::min(d, dist - radius);
      }
    }
    // Must follow the pixel loop, which needs the length before this segment.
    along += len;
  });
  return f;
}

// Colours past either end of a gradient hold the end colour, as t is clamped. Gradients of no
// length return the first colour.
Color Paint::At(float x, float y) const {
  switch (kind) {
    case Kind::Solid:
      return c0;
    case Kind::Linear: {
      P d = p1 - p0;
      float len2 = d.x * d.x + d.y * d.y;
      // Projects the point onto the gradient line: from (0, 100) to (0, 200), any point at y 150
      // gives 0.5.
      float t = len2 > 0 ? ((x - p0.x) * d.x + (y - p0.y) * d.y) / len2 : 0;
      return Mix(c0, c1, Clamp01(t));
    }
    case Kind::Radial: {
      // A radial paint keeps its radius in p1.x and its centre in p0.
      float t = p1.x > 0 ? Length(P{x, y} - p0) / p1.x : 0;
      return Mix(c0, c1, Clamp01(t));
    }
  }
  return c0;
}

// Four floats per pixel, all zero, so a new canvas is fully transparent.
Canvas::Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h * 4, 0.0f) {}

void Canvas::Clear(Color c) {
  for (std::size_t i = 0; i < px_.size(); i += 4) {
    px_[i] = c.r * c.a;
    px_[i + 1] = c.g * c.a;
    px_[i + 2] = c.b * c.a;
    px_[i + 3] = c.a;
  }
}

// `grow` moves the shape's edge outwards, or inwards when negative, and `clipGrow` does the same
// for the clip. Both need to stay at least half a unit within the field's reach, since stored
// distances stop there.
void Canvas::Draw(const Field& shape, const Paint& paint, float grow, const Field* clip,
                  float clipGrow) {
  int x0 = std::max(0, shape.X0()), y0 = std::max(0, shape.Y0());
  int x1 = std::min(w_, shape.X0() + shape.W()), y1 = std::min(h_, shape.Y0() + shape.H());
  if (clip) {
    x0 = std::max(x0, clip->X0());
    y0 = std::max(y0, clip->Y0());
    x1 = std::min(x1, clip->X0() + clip->W());
    y1 = std::min(y1, clip->Y0() + clip->H());
  }
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      // Gives a one pixel soft edge: a distance of -0.5 is fully covered, 0 is half and 0.5 is
      // none.
      float cover = Clamp01(0.5f - (shape.At(x, y) - grow));
      // Multiplying the coverages keeps the edge soft where the shape and clip meet.
      if (clip) cover *= Clamp01(0.5f - (clip->At(x, y) - clipGrow));
      if (cover <= 0) continue;
      Color c = paint.At(x + 0.5f, y + 0.5f);
      float a = c.a * cover;
      float* d = Pixel(x, y);
      float keep = 1 - a;
      // The paint isn't premultiplied, so it is scaled by alpha here; the canvas already is, and
      // only fades by `keep`.
      d[0] = c.r * a + d[0] * keep;
      d[1] = c.g * a + d[1] * keep;
      d[2] = c.b * a + d[2] * keep;
      d[3] = a + d[3] * keep;
    }
  }
}

// Paints the whole shape in the outline colour, then the fill shrunk by `width`. The line thus
// lies inside the shape's edge, and a translucent fill would let the outline colour show through.
void Canvas::Outlined(const Field& shape, const Paint& fill, Color outline, float width) {
  Draw(shape, Paint::Solid(outline));
  Draw(shape, fill, -width);
}

// Expects `top` to have the same size, as both are walked with one index.
void Canvas::Over(const Canvas& top) {
  for (std::size_t i = 0; i < px_.size(); i += 4) {
    float keep = 1 - top.px_[i + 3];
    for (int k = 0; k < 4; ++k) px_[i + k] = top.px_[i + k] + px_[i + k] * keep;
  }
}

bool Canvas::Bounds(int margin, int& x0, int& y0, int& x1, int& y1) const {
  // Starts with an inside-out box, which stays that way if no pixel is found and so signals an
  // empty canvas.
  x0 = w_, y0 = h_, x1 = 0, y1 = 0;
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      // Skips alpha that would round to 0 in 8 bits, so invisible traces don't enlarge the box.
      if (px_[(static_cast<std::size_t>(y) * w_ + x) * 4 + 3] * 255 < 0.5f) continue;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      // The right and bottom limits are exclusive, so x1 - x0 is the width.
      x1 = std::max(x1, x + 1);
      y1 = std::max(y1, y + 1);
    }
  }
  if (x1 <= x0) return false;
  x0 = std::max(0, x0 - margin);
  y0 = std::max(0, y0 - margin);
  x1 = std::min(w_, x1 + margin);
  y1 = std::min(h_, y1 + margin);
  return true;
}

// The box must lie within the canvas, as Bounds guarantees; pixels are read without a check.
std::shared_ptr<engine::Picture> Canvas::Crop(int x0, int y0, int x1, int y1) const {
  int w = x1 - x0, h = y1 - y0;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float* s = &px_[(static_cast<std::size_t>(y + y0) * w_ + (x + x0)) * 4];
      std::uint8_t* d = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
      float a = Clamp01(s[3]);
      for (int k = 0; k < 3; ++k) {
        // Divides the alpha back out, since the picture stores plain colour. Fully transparent
        // pixels become black instead of dividing by zero.
        float v = a > 0 ? Clamp01(s[k] / a) : 0;
        d[k] = static_cast<std::uint8_t>(std::lround(v * 255));
      }
      d[3] = static_cast<std::uint8_t>(std::lround(a * 255));
    }
  }
  return engine::MakePicture(w, h, std::move(rgba));
}

}  // namespace puppetgen
