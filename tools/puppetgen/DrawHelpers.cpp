/*
 * Builds paths from points on the model canvas and turns them into fields through F and S. Both
 * pass the path through a per-thread shift and widening, which BodyCoordinates sets for its
 * lifetime. The path builders themselves ignore that state, so what counts is whether a
 * BodyCoordinates object is alive when F or S is called, not when the path was made.
 */
#include "tools/puppetgen/DrawHelpers.h"

#include <algorithm>
#include <cmath>

#include "tools/puppetgen/Artist.h"

namespace puppetgen {
namespace {

constexpr P kBodyShift{0, -24};
// Per-thread state, so drawing on one thread does not move shapes drawn on another.
thread_local P gShift{0, 0};
thread_local float gWiden = 1;

Path Transformed(const Path& path) {
  // Without widening a plain translation is enough; otherwise the contours are rebuilt point by
  // point, keeping whether they were closed.
  if (gWiden == 1) return path.Translated(gShift);
  Path out;
  for (std::size_t c = 0; c < path.Contours().size(); ++c) {
    const auto& contour = path.Contours()[c];
    for (std::size_t i = 0; i < contour.size(); ++i) {
      P p = Placed(contour[i]);
      if (i == 0)
        out.MoveTo(p);
      else
        out.LineTo(p);
    }
    if (path.IsClosed(c)) out.Close();
  }
  return out;
}

}  // namespace

BodyCoordinates::BodyCoordinates(float widen) {
  gShift = kBodyShift;
  gWiden = widen;
}
BodyCoordinates::~BodyCoordinates() {
  // Resets to the plain canvas, not to earlier values, so these objects must not be nested: the
  // inner one would end the outer one's effect too.
  gShift = {0, 0};
  gWiden = 1;
}

P Placed(P p) {
  // Widening is measured from x = 250, which stays fixed. With gWiden at 1.1 and the body shift,
  // (350, 300) lands on (360, 276).
  return P{kCanvasW / 2.0f + (p.x - kCanvasW / 2.0f) * gWiden, p.y} + gShift;
}

Field F(const Path& path, float reach) {
  return Field::Fill(kCanvasW, kCanvasH, Transformed(path), reach);
}
Field S(const Path& path, float w0, float w1, float reach) {
  // Only the path is transformed; the stroke widths are passed on unscaled.
  return Field::Stroke(kCanvasW, kCanvasH, Transformed(path), w0, w1, reach);
}

P Mirror(P p) {
  return {kCanvasW - p.x, p.y};
}
P Side(P p, bool left) {
  return left ? p : Mirror(p);
}
K SideK(K k, bool left) {
  return left ? k : K{kCanvasW - k.x, k.y, k.sharp};
}

std::vector<K> Mirrored(const std::vector<K>& pts) {
  std::vector<K> out;
  for (auto it = pts.rbegin(); it != pts.rend(); ++it)
    out.push_back({kCanvasW - it->x, it->y, it->sharp});
  return out;
}

std::vector<K> Symmetric(const std::vector<K>& half) {
  // The half should start and end at the centre line. A point exactly on it appears twice, once
  // from each half.
  std::vector<K> out = half;
  std::vector<K> other = Mirrored(half);
  out.insert(out.end(), other.begin(), other.end());
  return out;
}

P Rotate(P p, P about, float degrees) {
  float r = degrees * kPi / 180, cs = std::cos(r), sn = std::sin(r);
  P d = p - about;
  // With y pointing down, positive degrees turn clockwise on screen: 90 takes a point on the right
  // to below.
  return {about.x + d.x * cs - d.y * sn, about.y + d.x * sn + d.y * cs};
}

P OnEllipse(P c, float rx, float ry, float degrees) {
  float r = degrees * kPi / 180;
  return {c.x + rx * std::cos(r), c.y + ry * std::sin(r)};
}

Path Arc(P c, float rx, float ry, float from, float to, int steps) {
  Path path;
  // Gives steps + 1 points, both ends included, and leaves the path open. The step count must be
  // at least 1, and "from" may exceed "to" to run the other way.
  for (int i = 0; i <= steps; ++i) {
    P p = OnEllipse(c, rx, ry, from + (to - from) * i / steps);
    if (i == 0)
      path.MoveTo(p);
    else
      path.LineTo(p);
  }
  return path;
}

Path Star(P c, float outer, float inner, float degrees, int points) {
  std::vector<K> k;
  for (int i = 0; i < points * 2; ++i) {
    float r = i % 2 == 0 ? outer : inner;
    // Outer and inner points alternate at half the spacing: with 5 points they are 36 degrees
    // apart.
    P p = OnEllipse(c, r, r, degrees + 180.0f * i / points);
    k.push_back({p.x, p.y, false});
  }
  return Shape(k);
}

Path RoundRect(P c, float w, float h, float r, float degrees) {
  std::vector<P> pts;
  // Corner centres sit inside by the radius: 80 x 48 with radius 8 puts them at 32 and 16 from the
  // middle. The radius must not exceed half the shorter side.
  float hx = w / 2 - r, hy = h / 2 - r;
  P corners[4] = {{hx, -hy}, {hx, hy}, {-hx, hy}, {-hx, -hy}};
  float start[4] = {270, 0, 90, 180};
  for (int q = 0; q < 4; ++q) {
    for (int i = 0; i <= 6; ++i) {
      P p = OnEllipse(corners[q], r, r, start[q] + 90.0f * i / 6);
      pts.push_back(Rotate(c + p, c, degrees));
    }
  }
  return Polygon(pts);
}

Path Limb(const std::vector<P>& centre, const std::vector<float>& halfWidth) {
  std::vector<K> left, right;
  P startDir{}, endDir{};
  for (std::size_t i = 0; i < centre.size(); ++i) {
    // The last point reuses the direction of the segment before it. This needs at least two
    // points, no two neighbours equal, and a half-width for each.
    P dir = i + 1 < centre.size() ? centre[i + 1] - centre[i] : centre[i] - centre[i - 1];
    float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    dir = dir * (1 / len);
    if (i == 0) startDir = dir;
    endDir = dir;
    P n{-dir.y, dir.x};
    P a = centre[i] + n * halfWidth[i], b = centre[i] - n * halfWidth[i];
    left.push_back({a.x, a.y});
    right.push_back({b.x, b.y});
  }
  P startCap = centre.front() - startDir * (halfWidth.front() * 0.9f);
  P endCap = centre.back() + endDir * (halfWidth.back() * 0.6f);
  // Runs along one edge, round the end cap, back along the other edge and to the start cap, giving
  // a single outline.
  std::vector<K> all = left;
  all.push_back({endCap.x, endCap.y});
  for (auto it = right.rbegin(); it != right.rend(); ++it) all.push_back(*it);
  all.push_back({startCap.x, startCap.y});
  return Shape(all);
}

Path Joined(const Path& a, const Path& b) {
  Path out = a;
  for (std::size_t c = 0; c < b.Contours().size(); ++c) {
    const auto& contour = b.Contours()[c];
    out.MoveTo(contour.front());
    for (std::size_t i = 1; i < contour.size(); ++i) out.LineTo(contour[i]);
    if (b.IsClosed(c)) out.Close();
  }
  return out;
}

Path Reversed(const Path& path) {
  Path out;
  for (std::size_t c = 0; c < path.Contours().size(); ++c) {
    const auto& contour = path.Contours()[c];
    out.MoveTo(contour.back());
    // The test sees the index before it is decremented, so four points are visited as 3, then 2,
    // 1, 0 without the unsigned index wrapping inside the loop.
    for (std::size_t i = contour.size() - 1; i-- > 0;) out.LineTo(contour[i]);
    if (path.IsClosed(c)) out.Close();
  }
  return out;
}

Color Outline(Color c) {
  return Shade(c, 0.45f);
}

}  // namespace puppetgen
