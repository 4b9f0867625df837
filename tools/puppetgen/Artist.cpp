/*
 * Paints the parts of a puppet's head, each on its own canvas of kCanvasW by kCanvasH, in one
 * shared coordinate space whose middle axis is x = 250 and whose y grows downwards. Each method
 * builds points into a path, turns it into a field with F or S and lays paint on it; later paint
 * covers earlier, so the order of the Draw calls matters. look_ supplies the colours, proportions
 * and hair style, and IsOwl() switches to the owl's own shapes. The eye layers share EyeCentre,
 * EyeRx, EyeRy and EyeTilt, and the front hair's path serves both as its shape and as the clip for
 * its strands.
 */
#include "tools/puppetgen/Artist.h"

#include <algorithm>
#include <cmath>

#include "tools/puppetgen/DrawHelpers.h"

namespace puppetgen {

// ---------------------------------------------------------------- head

Path Artist::FacePath() const {
  // Scales how heavy the jaw is. At 0 the lower jaw point is (346, 314) and the chin ends at y
  // 380; at 1 they are (342, 318) and 385.
  float j = look_.jaw;
  // The right half from the crown down to the chin; the left half mirrors it. A longer jaw
  // turns in later and meets at a narrower chin.
  std::vector<K> half = {{316, 106},
                         {354, 154},
                         {362, 222},
                         {358, 274},
                         {346 - 4 * j, 314 + 4 * j, j > 0.75f},
                         {310 - 6 * j, 350 + 6 * j},
                         {270 - 4 * j, 374 + 5 * j}};
  // The outline starts at the crown on the axis, which belongs to neither half and so must not be
  // in the mirrored list.
  std::vector<K> k = {{250, 96}};
  k.insert(k.end(), half.begin(), half.end());
  // The chin is the second point on the axis. It turns sharp above 0.6 and the jaw corners only
  // above 0.75, so a jaw of 0.7 has a pointed chin between rounded corners.
  k.push_back({250, 380 + 5 * j, j > 0.6f});
  // Follows the chin so that the outline runs on up the other side to the crown. Changing a point
  // in half therefore moves both sides of the face.
  std::vector<K> other = Mirrored(half);
  k.insert(k.end(), other.begin(), other.end());
  return Shape(k);
}

// Layers the bare head from back to front: ears, face, shading, then the optional freckles and
// scar. The features that move or change, such as eyes, brows and mouth, have canvases of their
// own.
Canvas Artist::Face() const {
  if (IsOwl()) return OwlFace();
  Canvas c(kCanvasW, kCanvasH);
  Color skin = look_.skin, line = Shade(skin, 0.55f);
  for (bool left : {true, false}) {
    // The ears come before the face so that the face covers their inner edges. The angle changes
    // sign with the side because Side only moves the centre point, not the ellipse's tilt.
    Field ear = F(Ellipse(Side({142, 262}, left), 14, 26, left ? 10 : -10));
    c.Outlined(ear, Paint::Solid(Shade(skin, 0.96f)), line, 2.2f);
    Path inner =
        SmoothOpen({Side({140, 248}, left), Side({136, 262}, left), Side({142, 280}, left)});
    c.Draw(S(inner, 2.5f, 1.5f), Paint::Solid(Shade(skin, 0.75f)));
  }
  // Kept as a field because it is used three times: for the skin, for the fringe shade and as the
  // clip of the jaw shade.
  Field face = F(FacePath());
  c.Outlined(face, Paint::Radial({250, 240}, 150, skin, Shade(skin, 0.94f)), line, 2.2f);
  // Shade under the fringe, and on the far sides of the jaw.
  c.Draw(face,
         Paint::Linear({0, 160}, WithAlpha(Shade(skin, 0.8f), 0.7f), {0, 226}, WithAlpha(skin, 0)),
         -2.2f);
  // These ellipses reach well outside the head, so they are clipped to the face. The 2.2 inset
  // equals the outline width and keeps the shade off the line.
  for (bool left : {true, false})
    c.Draw(F(Ellipse(Side({136, 330}, left), 40, 70, left ? -20 : 20)),
           Paint::Solid(WithAlpha(Shade(skin, 0.86f), 0.5f)), 0, &face, -2.2f);
  // The offsets are added before Side is applied, so the two cheeks carry mirrored patterns, not
  // the same one shifted across.
  if (look_.freckles) {
    for (bool left : {true, false})
      for (P d : {P{-14, -4}, P{-2, 2}, P{10, -3}, P{-8, 8}, P{4, 10}})
        c.Draw(F(Ellipse(Side(P{186, 300} + d, left), 1.8f, 1.5f)),
               Paint::Solid(WithAlpha(Shade(skin, 0.62f), 0.7f)));
  }
  if (look_.scar) {
    // An old cut through the brow over his right eye, paler than the skin around it.
    P b = BrowCentre(false);
    // Placed relative to the brow centre, so the scar follows when the brow is moved. Brow breaks
    // the hair of the same brow, the one with left false.
    c.Draw(S(SmoothOpen({b + P{-14, -14}, b + P{-8, 2}, b + P{-3, 20}}), 3.6f, 2.0f),
           Paint::Solid(Mix(skin, Hex(0xc27a70), 0.55f)));
  }
  return c;
}

Canvas Artist::Blush() const {
  Canvas c(kCanvasW, kCanvasH);
  Color pink = IsOwl() ? Hex(0xf08a8a) : Hex(0xe8707a);
  for (bool left : {true, false}) {
    // The owl's cheeks sit further out and lower, at (176, 318) instead of (190, 304).
    P at = Side(IsOwl() ? P{176, 318} : P{190, 304}, left);
    // The glow fades to nothing at radius 28, the ellipse's half width, so it has no visible edge
    // at its two ends.
    c.Draw(F(Ellipse(at, 28, 11)),
           Paint::Radial(at, 28, WithAlpha(pink, 0.42f), WithAlpha(pink, 0)));
    // Three slanted ticks, 9 apart. For i = -1 one runs from 5 left of the centre to 11 left and 8
    // lower. The offsets are added after Side, so the ticks lean the same way on both cheeks.
    for (int i = -1; i <= 1; ++i) {
      P a = at + P{i * 9.0f + 4, -4}, b = at + P{i * 9.0f - 2, 4};
      c.Draw(S(SmoothOpen({a, b}), 2.0f, 0.8f), Paint::Solid(WithAlpha(Shade(pink, 0.75f), 0.5f)));
    }
  }
  return c;
}

Canvas Artist::Nose() const {
  if (IsOwl()) return OwlBeak();
  Canvas c(kCanvasW, kCanvasH);
  Color shade = Shade(look_.skin, 0.7f);
  // A bridge shadow on one side and the tip below it.
  c.Draw(S(SmoothOpen({{258, 270}, {259, 292}, {258, 302}}), 1.0f, 2.4f),
         Paint::Solid(WithAlpha(shade, 0.45f)));
  // The nose is drawn on one side of the axis only and is not mirrored, so it reads as a shadow
  // and not as an outline.
  c.Draw(S(SmoothOpen({{259, 300}, {256, 308}, {247, 310}}), 3.0f, 1.4f), Paint::Solid(shade));
  return c;
}

// Draws the closed mouth. The owl's beak itself comes from Nose, so only its lower edge is added
// here.
Canvas Artist::Mouth() const {
  if (IsOwl()) {
    // The closed beak's lower edge.
    Canvas c(kCanvasW, kCanvasH);
    c.Draw(S(SmoothOpen({{238, 334}, {250, 340}, {262, 334}}), 2.5f, 2.5f),
           Paint::Solid(Shade(look_.hairDark, 0.8f)));
    return c;
  }
  Canvas c(kCanvasW, kCanvasH);
  // Lifts the corners and widens the mouth while its middle stays at y 342. A smile of 0 gives
  // corners at x 239 and 261, y 341; a smile of 1 gives 235 and 265, y 336. A negative value would
  // lower and narrow them.
  float up = look_.smile * 5;
  float half = 11 + look_.smile * 4;
  Color line = Mix(Shade(look_.skin, 0.45f), Hex(0x6a2e2e), 0.35f);
  c.Draw(S(SmoothOpen({{250 - half, 341 - up},
                       {250 - half * 0.5f, 341.5f},
                       {250, 342},
                       {250 + half * 0.5f, 341.5f},
                       {250 + half, 341 - up}}),
           2.6f, 2.2f),
         Paint::Solid(line));
  // A short shadow under the lower lip.
  c.Draw(S(SmoothOpen({{244, 352}, {250, 353}, {256, 352}}), 1.8f, 1.8f),
         Paint::Solid(WithAlpha(Shade(look_.skin, 0.72f), 0.6f)));
  return c;
}

Canvas Artist::MouthOpen() const {
  if (IsOwl()) return OwlBeakOpen();
  Canvas c(kCanvasW, kCanvasH);
  Path mouth =
      Shape({{234, 332, true}, {250, 335}, {266, 332, true}, {261, 350}, {250, 356}, {239, 350}});
  // The cavity's field is also the clip for what lies inside it, so a new mouth shape trims the
  // tongue and teeth without further changes.
  Field f = F(mouth);
  c.Outlined(f, Paint::Linear({0, 332}, Hex(0x5a2226), {0, 356}, Hex(0x8a3a3e)), Hex(0x3e1418),
             2.0f);
  // The tongue reaches down to y 360, past the mouth's lowest point at 356; the clip cuts it off 2
  // inside the edge.
  c.Draw(F(Ellipse({250, 354}, 10, 6)), Paint::Solid(Hex(0xd57a7c)), 0, &f, -2);
  // The row of teeth is a plain block, wider than the mouth and starting above it at y 329. The
  // clip gives it the curve of the upper lip.
  c.Draw(F(Polygon({{232, 329}, {268, 329}, {266, 337}, {234, 337}})), Paint::Solid(Hex(0xffffff)),
         0, &f, -2);
  return c;
}

// Traces the eye opening as a closed polygon of 48 points. scaleY changes only the height, so the
// corners keep their distance while the eye narrows. EyeWhite and Iris both build on this path,
// which keeps the iris inside the same opening as the white.
Path Artist::EyePath(bool left, float scaleY) const {
  P centre = EyeCentre(left);
  float rx = EyeRx(), ry = EyeRy() * scaleY;
  float tilt = EyeTilt(left);
  // A man's lower lid is only 0.72 as deep as the upper one; the owl's eye stays a full ellipse.
  float lower = IsOwl() ? 1.0f : 0.72f;
  std::vector<P> pts;
  for (int i = 0; i < 48; ++i) {
    float a = 2 * kPi * i / 48;
    float y = std::sin(a);
    // A man's eye: a flatter upper lid that dips at the outer corner.
    float outer = std::cos(a) * (left ? -1.0f : 1.0f);
    // Negative y is the upper lid. Halfway round to the outer corner outer is about 0.71, so the
    // lid there is lowered by about 8 percent; on the inner half outer is clamped to 0 and nothing
    // changes.
    if (!IsOwl() && y < 0) y *= 1 - 0.12f * std::max(0.0f, outer);
    y *= y < 0 ? ry : ry * lower;
    // The tilt comes last, about the eye's own centre, so the lid shaping above can work along
    // level axes.
    pts.push_back(Rotate(centre + P{rx * std::cos(a), y}, centre, tilt));
  }
  return Polygon(pts);
}

Canvas Artist::EyeWhite(bool left) const {
  Canvas c(kCanvasW, kCanvasH);
  P centre = EyeCentre(left);
  Field white = F(EyePath(left));
  // Bluish at the top and white from a little below the centre, which gives the shadow the upper
  // lid throws on the eyeball.
  c.Draw(white, Paint::Linear(centre + P{0, -EyeRy()}, Hex(0xd4d8e8), centre + P{0, EyeRy() * 0.3f},
                              Hex(0xffffff)));
  // Lower lid line on the outer half.
  float tilt = EyeTilt(left);
  std::vector<P> lid;
  for (int i = 0; i <= 8; ++i) {
    float a = kPi * (0.12f + 0.5f * i / 8.0f);
    // The 0.72 repeats the lower lid depth in EyePath and has to change with it, or this line
    // leaves the edge of the eye. The 2 added to y sets it just below that edge.
    P p = centre + P{EyeRx() * std::cos(a) * (left ? 1.0f : -1.0f),
                     EyeRy() * (IsOwl() ? 1.0f : 0.72f) * std::sin(a) + 2};
    lid.push_back(Rotate(p, centre, tilt));
  }
  if (!left) std::reverse(lid.begin(), lid.end());
  c.Draw(S(SmoothOpen(lid), 1.0f, 2.2f), Paint::Solid(WithAlpha(look_.lash, 0.6f)));
  return c;
}

Canvas Artist::Iris(bool left) const {
  Canvas c(kCanvasW, kCanvasH);
  P centre = EyeCentre(left) + P{0, EyeRy() * 0.06f};
  float rx = EyeRx() * (IsOwl() ? 0.66f : 0.5f);
  // A man's iris is at least 1.05 times EyeRy high and never flatter than 1.12 times its width.
  // With EyeRx 40 and EyeRy 16, rx is 20 and ry is 22.4, the larger of 16.8 and 22.4. The owl's
  // fits inside its eye, so the whole disc shows.
  float ry = IsOwl() ? EyeRy() * 0.7f : std::max(EyeRy() * 1.05f, rx * 1.12f);
  // The lids cover the top and bottom of a man's iris.
  Field eye = F(EyePath(left));
  Field iris = F(Ellipse(centre, rx, ry));
  Color rim = Shade(look_.eyeDark, 0.6f);
  // The dark disc goes first at full size; the coloured one on top is 2 smaller all round, and
  // what remains visible is the rim.
  c.Draw(iris, Paint::Solid(rim), 0, &eye, 1);
  c.Draw(iris,
         Paint::Linear(centre + P{0, -ry}, look_.eyeDark, centre + P{0, ry * 0.8f},
                       Shade(look_.eye, 1.2f)),
         -2, &eye, 1);
  // A brighter glow in the lower half, clipped to the iris itself and inset by the same 2 so that
  // it does not spill over the rim.
  c.Draw(F(Ellipse(centre + P{0, ry * 0.5f}, rx * 0.75f, ry * 0.4f)),
         Paint::Solid(WithAlpha(Shade(look_.eye, 1.45f), 0.5f)), 0, &iris, -2);
  c.Draw(F(Ellipse(centre + P{0, -ry * 0.04f}, rx * 0.42f, ry * 0.46f)),
         Paint::Solid(Shade(look_.eyeDark, 0.4f)), 0, &eye, 1);
  // The two highlights come last, over the pupil. Their offsets do not depend on left, so both
  // eyes catch the light from the same side.
  c.Draw(F(Ellipse(centre + P{-rx * 0.36f, -ry * 0.3f}, rx * 0.26f, rx * 0.22f, -20)),
         Paint::Solid(Hex(0xffffff)));
  c.Draw(F(Ellipse(centre + P{rx * 0.4f, ry * 0.32f}, rx * 0.11f, rx * 0.11f)),
         Paint::Solid(WithAlpha(Hex(0xffffff), 0.8f)));
  return c;
}

// Draws the upper lid's lashes along the eye opening. The 1.04 puts the line slightly outside the
// edge that EyePath gives, and the 0.12 dip repeats the one there, so the two must be changed
// together.
Canvas Artist::Lash(bool left) const {
  Canvas c(kCanvasW, kCanvasH);
  P centre = EyeCentre(left);
  float tilt = EyeTilt(left);
  float dir = left ? -1.0f : 1.0f;  // towards the outer corner
  std::vector<P> lid;
  for (int i = 0; i <= 12; ++i) {
    // The direction matters: the stroke grows from 3 to 6.5 towards the outer corner, and the code
    // below takes the last point as that corner.
    float a = kPi * (0.03f + 0.97f * i / 12.0f);  // inner corner to outer corner over the top
    float outer = std::max(0.0f, -std::cos(a));
    float y = -EyeRy() * 1.04f * std::sin(a) * (IsOwl() ? 1.0f : 1 - 0.12f * outer);
    P p = centre + P{-dir * EyeRx() * 1.04f * std::cos(a), y};
    lid.push_back(Rotate(p, centre, tilt));
  }
  if (IsOwl()) {
    // A feathered lid: a soft band over the top of the eye.
    c.Draw(S(SmoothOpen(lid), 5.0f, 5.0f), Paint::Solid(look_.hairDark));
    return c;
  }
  c.Draw(S(SmoothOpen(lid), 3.0f, 6.5f), Paint::Solid(look_.lash));
  // The lid line runs on a little past the outer corner and turns down.
  P outer = lid.back();
  c.Draw(S(SmoothOpen({outer + P{-dir * 3, -1}, outer + P{dir * 4, 3}, outer + P{dir * 5, 8}}),
           5.0f, 1.2f),
         Paint::Solid(look_.lash));
  // The fold of the upper lid.
  std::vector<P> fold;
  // Reuses the inner points of the lid line, raised by 7 and moved slightly outwards. The indexes
  // rely on the 13 points made above; fewer steps there would read past the end of lid.
  for (int i = 3; i <= 11; ++i) fold.push_back(lid[i] + P{dir * 1.5f, -7});
  c.Draw(S(SmoothOpen(fold), 1.0f, 2.0f), Paint::Solid(WithAlpha(Shade(look_.skin, 0.6f), 0.8f)));
  return c;
}

// Draws the shut eye as one line, inner to outer corner, that sags by 0.28 of EyeRy in the middle.
// It is placed on EyeHinge, not EyeCentre, and thickens outwards like the open eye's lashes.
Canvas Artist::EyeClosed(bool left) const {
  Canvas c(kCanvasW, kCanvasH);
  P hinge = EyeHinge(left);
  float tilt = EyeTilt(left);
  float dir = left ? -1.0f : 1.0f;
  std::vector<P> line;
  for (int i = 0; i <= 10; ++i) {
    float a = kPi * i / 10.0f;
    line.push_back(Rotate(hinge + P{-dir * EyeRx() * std::cos(a), EyeRy() * 0.28f * std::sin(a)},
                          hinge, tilt));
  }
  c.Draw(S(SmoothOpen(line), 2.5f, 4.5f), Paint::Solid(look_.lash));
  return c;
}

// Draws the eye shut in a smile as an arch. The centre is first lowered by 0.3 of EyeRy and the
// arc rises 0.7, so its ends lie 0.3 below the eye's centre and its top 0.4 above. No tilt is
// applied, so left only chooses the place.
Canvas Artist::EyeSmile(bool left) const {
  Canvas c(kCanvasW, kCanvasH);
  P centre = EyeCentre(left) + P{0, EyeRy() * 0.3f};
  std::vector<P> arc;
  for (int i = 0; i <= 10; ++i) {
    float a = kPi * i / 10.0f;
    arc.push_back(centre + P{-EyeRx() * 0.85f * std::cos(a), -EyeRy() * 0.7f * std::sin(a)});
  }
  c.Draw(S(SmoothOpen(arc), 4.0f, 4.0f), Paint::Solid(look_.lash));
  return c;
}

Canvas Artist::Brow(bool left) const {
  if (IsOwl()) return OwlBrow(left);
  Canvas c(kCanvasW, kCanvasH);
  P b = BrowCentre(left);
  float dir = left ? -1.0f : 1.0f;  // towards the outer end
  // The sign flips with the side so that one browAngle turns both brows as mirror images.
  float angle = left ? -look_.browAngle : look_.browAngle;
  P inner = Rotate(b + P{-dir * EyeRx() * 0.85f, 2}, b, angle);
  P mid = Rotate(b + P{dir * EyeRx() * 0.2f, -3}, b, angle);
  P outer = Rotate(b + P{dir * EyeRx() * 1.0f, 3}, b, angle);
  Color colour = Shade(look_.hairDark, 0.9f);
  float w = look_.browThickness;
  // Measured along the brow in units of EyeRx, the inner piece stops at about -0.09 and the outer
  // one starts at 0.36. The widths of the two pieces continue the taper from thick to thin that
  // the whole brow has.
  if (look_.scar && !left) {
    // The scar splits this brow.
    P gapIn = Lerp(inner, mid, 0.72f), gapOut = Lerp(mid, outer, 0.2f);
    c.Draw(S(SmoothOpen({inner, Lerp(inner, gapIn, 0.5f), gapIn}), w, w * 0.85f),
           Paint::Solid(colour));
    c.Draw(S(SmoothOpen({gapOut, Lerp(gapOut, outer, 0.5f), outer}), w * 0.75f, w * 0.3f),
           Paint::Solid(colour));
    return c;
  }
  c.Draw(S(SmoothOpen({inner, mid, outer}), w, w * 0.35f), Paint::Solid(colour));
  return c;
}

// ---------------------------------------------------------------- hair

void Artist::PaintStrands(Canvas& c, const Field& hair,
                          const std::vector<std::vector<P>>& strands) const {
  // Each strand tapers from its first point to its last, so list the points from root to tip. The
  // clip holds strands 3 inside the hair, clear of its outline, so they may be drawn longer than
  // the lock.
  for (const auto& strand : strands)
    c.Draw(S(SmoothOpen(strand), 2.2f, 0.6f), Paint::Solid(WithAlpha(look_.hairDark, 0.45f)), 0,
           &hair, -3);
}

// Fills and outlines one mass of hair. The back hair is a fifth darker and stops after the base
// coat; only the front gets the darker ends and the light ring. The gradients use fixed canvas
// heights, so moving a style up or down changes its shading.
void Artist::PaintHair(Canvas& c, const Path& path, bool back) const {
  Field hair = F(path);
  Color base = back ? Shade(look_.hair, 0.8f) : look_.hair;
  c.Outlined(hair, Paint::Linear({0, 80}, Shade(base, 1.1f), {0, 300}, Shade(base, 0.9f)),
             Outline(look_.hairDark), 2.5f);
  if (back) return;
  // Darker fringe ends.
  c.Draw(hair,
         Paint::Linear({0, 160}, WithAlpha(look_.hairDark, 0), {0, 236},
                       WithAlpha(look_.hairDark, 0.5f)),
         -2.5f);
  // The light ring: a band over the crown whose lower edge breaks into strands.
  std::vector<K> ring;
  // The upper edge runs left to right from 214 to 326 degrees, with the crown at 270, in steps of
  // about 9.3 degrees.
  for (int i = 0; i <= 12; ++i) {
    P p = OnEllipse({250, 190}, 108, 82, 214 + 112.0f * i / 12);
    ring.push_back({p.x, p.y});
  }
  // The lower edge runs back the other way, which closes the band. Odd steps are sharp and 8
  // lower, giving six tips. At the crown the band goes from y 108 to 126, and it narrows towards
  // both ends.
  for (int i = 12; i >= 0; --i) {
    P p = OnEllipse({250, 190}, 100, 64, 214 + 112.0f * i / 12);
    bool tip = i % 2 == 1;
    ring.push_back({p.x, p.y + (tip ? 8.0f : 0.0f), tip});
  }
  c.Draw(F(Shape(ring)), Paint::Solid(WithAlpha(look_.hairLight, 0.6f)), 0, &hair, -4);
}

Path Artist::HairFrontPath() const {
  // Outer edge over the head from the left temple to the right, then the fringe back from right
  // to left: valleys (smooth) and tips (sharp).
  std::vector<K> k;
  // Appends steps + 1 points along an ellipse, both ends included, so steps must be at least 1.
  // Angles are in degrees with 270 at the top: the default ellipse has its crown at y 74.
  auto outer = [&](float from, float to, int steps, P c = {250, 200}, float rx = 124,
                   float ry = 126) {
    for (int i = 0; i <= steps; ++i) {
      P p = OnEllipse(c, rx, ry, from + (to - from) * i / steps);
      k.push_back({p.x, p.y});
    }
  };
  // Both helpers append to k, so the calls in each case must follow the outline in order; pieces
  // out of turn would make it cross itself.
  auto add = [&](const std::vector<K>& pts) { k.insert(k.end(), pts.begin(), pts.end()); };

  switch (look_.hairStyle) {
    case HairStyle::SidePart:
      // Parted on his right; the long side sweeps over to the left temple.
      add({{148, 296, true}, {136, 252}});
      outer(186, 354, 14);
      add({{368, 250}, {356, 298, true}});
      // The sharp point at (204, 148) is a notch that points up between two locks, not a tip
      // hanging down. HairFront draws the part line just above it, ending at (206, 134).
      add({{350, 262},
           {346, 226},
           {338, 240, true},
           {326, 206},
           {308, 234, true},
           {294, 198},
           {270, 228, true},
           {254, 190},
           {230, 214, true},
           {216, 172},
           {204, 148, true},
           {190, 168},
           {174, 200, true},
           {162, 214},
           {154, 262}});
      break;
    case HairStyle::Messy:
      add({{150, 312, true},
           {128, 276},
           {108, 248, true},
           {124, 224},
           {102, 186, true},
           {126, 166},
           {116, 122, true}});
      // The arcs are short pieces of skull between the spikes. This one ends near (200, 85), and
      // the spike at (188, 58) stands about 33 above the ellipse at that x.
      outer(222, 246, 2);
      add({{188, 58, true}});
      outer(256, 282, 2);
      add({{304, 52, true}});
      outer(296, 318, 2);
      add({{386, 118, true},
           {376, 164},
           {400, 194, true},
           {378, 222},
           {394, 256, true},
           {372, 278},
           {350, 312, true}});
      add({{350, 256},
           {348, 218},
           {340, 240, true},
           {326, 188},
           {314, 232, true},
           {296, 178},
           {278, 224, true},
           {262, 170},
           {246, 230, true},
           {228, 172},
           {210, 224, true},
           {194, 176},
           {176, 230, true},
           {164, 204},
           {156, 256}});
      break;
    case HairStyle::Tousled:
      // Soft and a little long: over the tops of the ears, the fringe down to the brows.
      add({{150, 304, true}, {136, 286}, {122, 294, true}, {124, 250}});
      // The ellipse is larger, but its centre is 4 lower, so the crown stays at y 74 while the
      // sides grow fuller.
      outer(178, 362, 16, {250, 204}, 127, 130);
      add({{376, 250}, {378, 294, true}, {364, 286}, {350, 304, true}});
      // The fringe is close to symmetrical about x 250, where the sharp point at y 136 is a notch
      // that parts it.
      add({{350, 272},
           {350, 238},
           {344, 252, true},
           {334, 208},
           {326, 240, true},
           {304, 186},
           {294, 218, true},
           {270, 164},
           {250, 136, true},
           {230, 164},
           {206, 218, true},
           {196, 186},
           {174, 240, true},
           {166, 208},
           {156, 252, true},
           {150, 272}});
      break;
    case HairStyle::SweptBack:
      // Pushed up off the forehead, with two loose strands falling forward.
      add({{148, 278, true}, {132, 240}, {126, 196}, {134, 164}});
      outer(200, 236, 4);
      add({{204, 66, true}});
      outer(262, 290, 3);
      add({{318, 60, true}});
      outer(304, 340, 4);
      add({{374, 196}, {368, 240}, {352, 278, true}});
      // The hairline stays around y 144 to 150 across the forehead, well above the other fringes,
      // and only the loose strands fall below it, the longest to y 206.
      add({{348, 240},
           {346, 198},
           {332, 170, true},
           {306, 150},
           {280, 144},
           {264, 148},
           {240, 206, true},
           {238, 164},
           {222, 146},
           {196, 150},
           {172, 168, true},
           {158, 196},
           {152, 240}});
      break;
    case HairStyle::Undercut:
      // Only the long top, swept over to his right so that it falls across one side of the
      // forehead; the close-cut sides are painted under it.
      add({{166, 214, true}, {146, 150}});
      outer(204, 336, 12, {250, 204}, 122, 128);
      add({{360, 150}, {352, 176, true}});
      // From right to left the sharp tips drop from y 146 through 186, 214 and 240 to 244, which
      // gives the sweep to one side.
      add({{340, 160},
           {318, 140},
           {300, 146, true},
           {286, 152},
           {276, 186, true},
           {262, 160},
           {246, 214, true},
           {232, 176},
           {212, 240, true},
           {202, 196},
           {184, 244, true},
           {178, 208}});
      break;
    case HairStyle::Feathers:
      break;
  }
  return Shape(k);
}

// Gives the closed outline of the hair behind the head, clockwise from the crown. Each one is
// mirrored by hand, with the x values of a pair adding up to 500, so moving a point means moving
// its partner too.
Path Artist::HairBackPath() const {
  switch (look_.hairStyle) {
    case HairStyle::SidePart:
      return Shape({{250, 82},
                    {350, 116},
                    {380, 214},
                    {370, 290, true},
                    {330, 310},
                    {250, 318},
                    {170, 310},
                    {130, 290, true},
                    {120, 214},
                    {150, 116}});
    case HairStyle::Messy:
      return Shape({{250, 80},
                    {354, 116},
                    {390, 214},
                    {382, 300, true},
                    {356, 300},
                    {360, 336, true},
                    {250, 330},
                    {140, 336, true},
                    {144, 300},
                    {118, 300, true},
                    {110, 214},
                    {146, 116}});
    case HairStyle::Tousled:
      return Shape({{250, 80},
                    {360, 114},
                    {388, 220},
                    {384, 284},
                    {366, 312, true},
                    {340, 304},
                    {250, 312},
                    {160, 304},
                    {134, 312, true},
                    {116, 284},
                    {112, 220},
                    {140, 114}});
    case HairStyle::SweptBack:
      return Shape({{250, 80},
                    {352, 114},
                    {384, 210},
                    {372, 282, true},
                    {250, 300},
                    {128, 282, true},
                    {116, 210},
                    {148, 114}});
    case HairStyle::Undercut:
      return Shape({{250, 86},
                    {346, 118},
                    {372, 200},
                    {364, 262, true},
                    {250, 276},
                    {136, 262, true},
                    {128, 200},
                    {154, 118}});
    // There is no outline for feathers, so the result is an empty path. HairBack sends the owl to
    // OwlHairBack before it would ask for one.
    case HairStyle::Feathers:
      break;
  }
  return {};
}

Canvas Artist::HairBack() const {
  if (IsOwl()) return OwlHairBack();
  Canvas c(kCanvasW, kCanvasH);
  PaintHair(c, HairBackPath(), true);
  return c;
}

// Paints the hair in front of the face: the clipped sides if the style has them, then the main
// mass, then the details of each style. The details must follow PaintHair, whose base coat would
// cover them.
Canvas Artist::HairFront() const {
  if (IsOwl()) return OwlHairFront();
  Canvas c(kCanvasW, kCanvasH);
  if (look_.hairStyle == HairStyle::Undercut) {
    // The clipped sides: short, dark fuzz over the skin from the temples to above the ears.
    Color fuzz = Mix(look_.hair, look_.skin, 0.42f);
    for (bool left : {true, false}) {
      Field side =
          F(Shape({SideK(K{180, 112}, left), SideK(K{134, 150}, left), SideK(K{128, 212}, left),
                   SideK(K{136, 254, true}, left), SideK(K{150, 244}, left),
                   SideK(K{154, 206, true}, left), SideK(K{172, 180}, left)}));
      c.Draw(side, Paint::Linear({0, 130}, look_.hair, {0, 250}, fuzz));
      // Ten short parallel strokes, at y 160 to 241, each rising by 8 towards the face and clipped
      // to the shaved side.
      for (float y = 160; y < 250; y += 9)
        c.Draw(S(SmoothOpen({Side({128, y}, left), Side({154, y - 8}, left)}), 1.2f, 1.2f),
               Paint::Solid(WithAlpha(look_.hairDark, 0.35f)), 0, &side, -1);
    }
  }
  Path path = HairFrontPath();
  PaintHair(c, path, false);
  // The strands are clipped to the same path that was just painted, so they stay inside the hair
  // when a style's outline changes.
  Field hair = F(path);
  switch (look_.hairStyle) {
    case HairStyle::SidePart:
      PaintStrands(c, hair,
                   {{{216, 100}, {236, 140}, {262, 196}},
                    {{240, 96}, {280, 136}, {310, 200}},
                    {{200, 110}, {190, 140}, {176, 182}},
                    {{276, 98}, {320, 140}, {338, 214}}});
      // The part line.
      c.Draw(S(SmoothOpen({{196, 92}, {202, 114}, {206, 134}}), 2.5f, 1.2f),
             Paint::Solid(WithAlpha(look_.hairDark, 0.8f)), 0, &hair, -2);
      break;
    case HairStyle::Messy: {
      PaintStrands(c, hair,
                   {{{200, 110}, {192, 160}, {180, 214}},
                    {{250, 100}, {250, 150}, {246, 210}},
                    {{300, 110}, {310, 160}, {314, 216}}});
      // A tuft standing up from the crown.
      Path tuft = Shape({{238, 84}, {244, 60}, {264, 42, true}, {258, 62}, {258, 84}});
      // Painted over the finished hair without a clip, because it has to stick out: it is rooted
      // at y 84, inside the hair, and its tip reaches y 42.
      c.Outlined(F(tuft), Paint::Solid(Shade(look_.hair, 1.05f)), Outline(look_.hairDark), 2.2f);
      break;
    }
    case HairStyle::Tousled:
      PaintStrands(c, hair,
                   {{{236, 100}, {220, 150}, {190, 210}},
                    {{264, 100}, {280, 150}, {310, 210}},
                    {{200, 112}, {180, 170}, {172, 236}},
                    {{300, 112}, {320, 170}, {328, 236}},
                    {{134, 240}, {126, 270}, {124, 296}},
                    {{366, 240}, {374, 270}, {376, 296}}});
      break;
    case HairStyle::SweptBack:
      // These strands run upwards from the hairline, unlike those of the other styles, so they are
      // thickest at the forehead and thin out towards the back.
      PaintStrands(c, hair,
                   {{{176, 150}, {196, 110}, {226, 84}},
                    {{230, 132}, {244, 100}, {262, 80}},
                    {{282, 134}, {300, 100}, {314, 76}},
                    {{326, 160}, {346, 124}, {356, 100}}});
      break;
    case HairStyle::Undercut:
      PaintStrands(c, hair,
                   {{{330, 104}, {290, 130}, {262, 190}},
                    {{300, 92}, {252, 130}, {226, 224}},
                    {{262, 90}, {216, 130}, {196, 230}}});
      break;
    case HairStyle::Feathers:
      break;
  }
  return c;
}

}  // namespace puppetgen
