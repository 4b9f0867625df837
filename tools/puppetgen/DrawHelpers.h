#pragma once
// Shapes and coordinates shared by the drawing code of the generated characters.
#include <numbers>
#include <vector>

#include "tools/puppetgen/Raster.h"

namespace puppetgen {

inline constexpr float kPi = std::numbers::pi_v<float>;

// The body and outfits are drawn in coordinates of their own: raised so that they sit close
// under the head and widened about the centre line for the character's build. Applies to every
// shape made by F and S while it lives.
class BodyCoordinates {
 public:
  explicit BodyCoordinates(float widen);
  ~BodyCoordinates();
  BodyCoordinates(const BodyCoordinates&) = delete;
  BodyCoordinates& operator=(const BodyCoordinates&) = delete;
};

// Where a point of the current coordinates lands on the canvas.
P Placed(P p);

// The filled shape and a stroke along a path, on the 500 x 900 model canvas.
Field F(const Path& path, float reach = 6);
Field S(const Path& path, float w0, float w1, float reach = 4);

P Mirror(P p);
P Side(P p, bool left);
K SideK(K k, bool left);
// The points mirrored about the centre line, in reverse order (the other half of an outline).
std::vector<K> Mirrored(const std::vector<K>& pts);
// Both halves: the points, then their mirror image.
std::vector<K> Symmetric(const std::vector<K>& half);
P Rotate(P p, P about, float degrees);
// Points on an ellipse; angle in degrees, 0 = right, 90 = down, 270 = up.
P OnEllipse(P c, float rx, float ry, float degrees);
Path Arc(P c, float rx, float ry, float from, float to, int steps = 24);
Path Star(P c, float outer, float inner, float degrees = -90, int points = 5);
Path RoundRect(P c, float w, float h, float r, float degrees = 0);
// A band following a centre line, with a half-width per point and rounded ends.
Path Limb(const std::vector<P>& centre, const std::vector<float>& halfWidth);
// One path holding the contours of both.
Path Joined(const Path& a, const Path& b);
// The same outline run the other way round: inside another contour it cuts a hole.
Path Reversed(const Path& path);

Color Outline(Color c);

}  // namespace puppetgen
