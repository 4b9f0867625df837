/*
 * Rasterises simple shapes into a float RGBA buffer and turns the result into 8-bit pixels at the
 * end. The shape fills clip a bounding box to the canvas, measure how far a pixel centre lies from
 * the outline and pass the resulting coverage to Blend, which composites over what is already
 * stored. Vignette instead rescales the stored colours directly, so it affects what was drawn
 * before the call and nothing drawn after it. ToPicture copies the buffer without changing it.
 */
#include "tools/contentgen/Canvas.h"

#include <algorithm>
#include <cmath>

namespace contentgen {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

// Distance from p to the segment ab.
float SegmentDistance(Point p, Point a, Point b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float len2 = dx * dx + dy * dy;
  // A segment of zero length would divide by zero, so t becomes 0 and the result is the distance
  // to the point a.
  float t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
  t = Clamp01(t);
  const float cx = a.x + t * dx - p.x, cy = a.y + t * dy - p.y;
  return std::sqrt(cx * cx + cy * cy);
}

}  // namespace

Color Color::Hex(std::string_view text) {
  if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) return {};
  float channels[4] = {0, 0, 0, 1};
  // Reads pairs of digits after the '#': i = 0, 2, 4 fill r, g, b, and i = 6 is reached for the
  // nine-character form alone. Otherwise alpha keeps its preset 1.
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    const int hi = HexDigit(text[i + 1]);
    const int lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
    if (hi < 0 || lo < 0) return {};
    channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

Color Color::Mix(const Color& other, float t) const {
  return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t,
          a + (other.a - a) * t};
}

// The cast comes first so that the product is computed in size_t, not int. Neither dimension may
// be negative.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height), px_(static_cast<std::size_t>(width) * height * 4, 0.0f) {}

// Source-over compositing with straight alpha. Pixels outside the canvas are ignored, so callers
// may pass coordinates beyond the edge.
void Canvas::Blend(int x, int y, const Color& color, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const float sa = Clamp01(color.a * coverage);
  if (sa <= 0) return;
  float* p = &px_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  const float da = p[3];
  const float oa = sa + da * (1 - sa);
  if (oa <= 0) return;
  for (int c = 0; c < 3; ++c) {
    const float sc = c == 0 ? color.r : c == 1 ? color.g : color.b;
    // Dividing by the combined alpha keeps the colour unpremultiplied. Half-covered white on an
    // empty pixel stays white with alpha 0.5, while on opaque black it becomes mid grey with alpha
    // 1.
    p[c] = (sc * sa + p[c] * da * (1 - sa)) / oa;
  }
  p[3] = oa;
}

void Canvas::VerticalGradient(const std::vector<Color>& stops) {
  if (stops.empty()) return;
  for (int y = 0; y < height_; ++y) {
    const float t = height_ > 1 ? static_cast<float>(y) / (height_ - 1) : 0;
    Color c = stops.front();
    if (stops.size() > 1) {
      const float pos = t * (stops.size() - 1);
      // The last row lands exactly on the last stop, so i is capped to keep i + 1 in range. With
      // two stops, pos = 1 gives i = 0 and a mix of 1, which is the second stop.
      const std::size_t i = std::min(static_cast<std::size_t>(pos), stops.size() - 2);
      c = stops[i].Mix(stops[i + 1], pos - i);
    }
    for (int x = 0; x < width_; ++x) Blend(x, y, c, 1);
  }
}

void Canvas::Glow(Point centre, float radius, const Color& color) {
  const int x0 = static_cast<int>(centre.x - radius), x1 = static_cast<int>(centre.x + radius);
  const int y0 = static_cast<int>(centre.y - radius), y1 = static_cast<int>(centre.y + radius);
  for (int y = std::max(0, y0); y <= std::min(height_ - 1, y1); ++y) {
    for (int x = std::max(0, x0); x <= std::min(width_ - 1, x1); ++x) {
      const float d = std::hypot(x + 0.5f - centre.x, y + 0.5f - centre.y) / radius;
      // The squared falloff fades quickly: halfway out, the coverage is 0.25.
      if (d < 1) Blend(x, y, color, (1 - d) * (1 - d));
    }
  }
}

void Canvas::FillRect(float x, float y, float w, float h, const Color& color) {
  FillRoundRect(x, y, w, h, 0, color);
}

void Canvas::FillRoundRect(float x, float y, float w, float h, float radius, const Color& color) {
  // A radius above half of either side would make the corner arcs overlap, so large values turn
  // into a pill shape.
  radius = std::min({radius, w / 2, h / 2});
  for (int py = std::max(0, static_cast<int>(y) - 1);
       py <= std::min(height_ - 1, static_cast<int>(y + h) + 1); ++py) {
    for (int px = std::max(0, static_cast<int>(x) - 1);
         px <= std::min(width_ - 1, static_cast<int>(x + w) + 1); ++px) {
      const float cx = px + 0.5f, cy = py + 0.5f;
      // Signed distance to a rounded box.
      const float qx = std::abs(cx - (x + w / 2)) - (w / 2 - radius);
      const float qy = std::abs(cy - (y + h / 2)) - (h / 2 - radius);
      const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
      const float d = outside + std::min(std::max(qx, qy), 0.0f) - radius;
      // Coverage falls from 1 to 0 across one pixel around the edge. For x = 10 and w = 4, the
      // centre 10.5 has d = -0.5 and is full, while 9.5 has d = 0.5 and is empty.
      Blend(px, py, color, Clamp01(0.5f - d));
    }
  }
}

void Canvas::FillEllipse(Point centre, float rx, float ry, const Color& color) {
  if (rx <= 0 || ry <= 0) return;
  for (int py = std::max(0, static_cast<int>(centre.y - ry) - 1);
       py <= std::min(height_ - 1, static_cast<int>(centre.y + ry) + 1); ++py) {
    for (int px = std::max(0, static_cast<int>(centre.x - rx) - 1);
         px <= std::min(width_ - 1, static_cast<int>(centre.x + rx) + 1); ++px) {
      const float nx = (px + 0.5f - centre.x) / rx, ny = (py + 0.5f - centre.y) / ry;
      const float n = std::sqrt(nx * nx + ny * ny);
      // Approximate pixel distance to the rim.
      const float d = (n - 1) * std::min(rx, ry);
      Blend(px, py, color, Clamp01(0.5f - d));
    }
  }
}

void Canvas::FillPolygon(const std::vector<Point>& points, const Color& color) {
  if (points.size() < 3) return;
  float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
  for (const Point& p : points) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  for (int py = std::max(0, static_cast<int>(minY) - 1);
       py <= std::min(height_ - 1, static_cast<int>(maxY) + 1); ++py) {
    for (int px = std::max(0, static_cast<int>(minX) - 1);
         px <= std::min(width_ - 1, static_cast<int>(maxX) + 1); ++px) {
      const Point p{px + 0.5f, py + 0.5f};
      bool inside = false;
      // Stays huge when no edge is near, so interior pixels get full coverage and exterior pixels
      // none.
      float edge = 1e9f;
      for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Point a = points[i], b = points[j];
        // Even-odd test with a ray to the right. Comparing both ends with the same strict > counts
        // a shared vertex once and skips horizontal edges, which would divide by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
          inside = !inside;
        }
        // Only edges within a pixel matter for the smoothed rim.
        if (std::max({std::min(a.x, b.x) - p.x, p.x - std::max(a.x, b.x), std::min(a.y, b.y) - p.y,
                      p.y - std::max(a.y, b.y)}) < 1) {
          edge = std::min(edge, SegmentDistance(p, a, b));
        }
      }
      const float d = inside ? -edge : edge;
      Blend(px, py, color, Clamp01(0.5f - d));
    }
  }
}

void Canvas::Line(Point a, Point b, float width, const Color& color) {
  const float half = width / 2;
  for (int py = std::max(0, static_cast<int>(std::min(a.y, b.y) - half) - 1);
       py <= std::min(height_ - 1, static_cast<int>(std::max(a.y, b.y) + half) + 1); ++py) {
    for (int px = std::max(0, static_cast<int>(std::min(a.x, b.x) - half) - 1);
         px <= std::min(width_ - 1, static_cast<int>(std::max(a.x, b.x) + half) + 1); ++px) {
      // Measuring from the segment gives round caps, and a line with equal ends becomes a dot.
      const float d = SegmentDistance({px + 0.5f, py + 0.5f}, a, b) - half;
      Blend(px, py, color, Clamp01(0.5f - d));
    }
  }
}

void Canvas::Vignette(float strength) {
  const float cx = width_ / 2.0f, cy = height_ / 2.0f;
  const float maxD = std::hypot(cx, cy);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const float d = std::hypot(x - cx, y - cy) / maxD;
      float* p = &px_[(static_cast<std::size_t>(y) * width_ + x) * 4];
      // The top left pixel has d = 1, so a strength of 0.55 leaves 45 percent of its colour. Alpha
      // is untouched.
      const float k = 1 - strength * d * d;
      for (int c = 0; c < 3; ++c) p[c] *= k;
    }
  }
}

engine::Picture Canvas::ToPicture() const {
  engine::Picture picture;
  picture.width = width_;
  picture.height = height_;
  picture.rgba.resize(px_.size());
  for (std::size_t i = 0; i < px_.size(); ++i) {
    // Clamping before rounding keeps the value within a byte; 0.5 becomes 128.
    picture.rgba[i] = static_cast<std::uint8_t>(std::lround(Clamp01(px_[i]) * 255.0f));
  }
  return picture;
}

}  // namespace contentgen
