#include "tools/puppetgen/Artist.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace puppetgen {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The body and outfits are drawn in coordinates of their own and raised by this much, so they
// sit closer under the head.
constexpr P kBodyShift{0, -24};
P gShift{0, 0};

// Applies kBodyShift to every shape drawn while it lives.
struct BodyCoordinates {
  BodyCoordinates() { gShift = kBodyShift; }
  ~BodyCoordinates() { gShift = {0, 0}; }
};

Field F(const Path& path, float reach = 6) {
  return Field::Fill(kCanvasW, kCanvasH, path.Translated(gShift), reach);
}
Field S(const Path& path, float w0, float w1, float reach = 4) {
  return Field::Stroke(kCanvasW, kCanvasH, path.Translated(gShift), w0, w1, reach);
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

P Rotate(P p, P about, float degrees) {
  float r = degrees * kPi / 180, cs = std::cos(r), sn = std::sin(r);
  P d = p - about;
  return {about.x + d.x * cs - d.y * sn, about.y + d.x * sn + d.y * cs};
}

// Points on an ellipse; angle in degrees, 0 = right, 90 = down, 270 = up.
P OnEllipse(P c, float rx, float ry, float degrees) {
  float r = degrees * kPi / 180;
  return {c.x + rx * std::cos(r), c.y + ry * std::sin(r)};
}

Path Arc(P c, float rx, float ry, float from, float to, int steps = 24) {
  std::vector<P> pts;
  for (int i = 0; i <= steps; ++i)
    pts.push_back(OnEllipse(c, rx, ry, from + (to - from) * i / steps));
  Path path;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    if (i == 0)
      path.MoveTo(pts[i]);
    else
      path.LineTo(pts[i]);
  }
  return path;
}

Path Star(P c, float outer, float inner, float degrees = -90, int points = 5) {
  std::vector<K> k;
  for (int i = 0; i < points * 2; ++i) {
    float r = i % 2 == 0 ? outer : inner;
    P p = OnEllipse(c, r, r, degrees + 180.0f * i / points);
    k.push_back({p.x, p.y, false});
  }
  // Smooth but tight: soft tips read better at this size.
  return Shape(k);
}

Path Heart(P c, float s, float degrees = 0) {
  std::vector<K> k = {{0, -0.35f, true}, {0.35f, -0.8f}, {0.9f, -0.55f},  {0.75f, 0.1f},
                      {0, 0.8f, true},   {-0.75f, 0.1f}, {-0.9f, -0.55f}, {-0.35f, -0.8f}};
  for (auto& p : k) {
    P q = Rotate(P{c.x + p.x * s, c.y + p.y * s}, c, degrees);
    p.x = q.x;
    p.y = q.y;
  }
  return Shape(k);
}

Path RoundRect(P c, float w, float h, float r, float degrees = 0) {
  std::vector<P> pts;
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

// A band following a centre line, with a half-width per point and rounded ends.
Path Limb(const std::vector<P>& centre, const std::vector<float>& halfWidth) {
  std::vector<K> left, right;
  P startDir{}, endDir{};
  for (std::size_t i = 0; i < centre.size(); ++i) {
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
  std::vector<K> all = left;
  all.push_back({endCap.x, endCap.y});
  for (auto it = right.rbegin(); it != right.rend(); ++it) all.push_back(*it);
  all.push_back({startCap.x, startCap.y});
  return Shape(all);
}

Color Outline(Color c) {
  return Shade(c, 0.45f);
}

}  // namespace

// ---------------------------------------------------------------- head

Path Artist::FacePath() const {
  float j = look_.jaw;
  float chinY = 372 + 8 * j;
  float jawX = 44 - 10 * j;
  return Shape({{250, 96},
                {318, 108},
                {356, 160},
                {364, 228},
                {358, 282},
                {250 + jawX + 36, 330 + 6 * j},
                {250 + jawX, 362 + 6 * j},
                {250, chinY, j > 0.6f},
                {250 - jawX, 362 + 6 * j},
                {250 - jawX - 36, 330 + 6 * j},
                {142, 282},
                {136, 228},
                {144, 160},
                {182, 108}});
}

Canvas Artist::Face() const {
  Canvas c(kCanvasW, kCanvasH);
  Color skin = look_.skin, line = Shade(skin, 0.55f);
  for (bool left : {true, false}) {
    Field ear = F(Ellipse(Side({140, 262}, left), 15, 25, left ? 12 : -12));
    c.Outlined(ear, Paint::Solid(Shade(skin, 0.96f)), line, 2.2f);
    Path inner =
        SmoothOpen({Side({138, 248}, left), Side({134, 262}, left), Side({141, 278}, left)});
    c.Draw(S(inner, 2.5f, 1.5f), Paint::Solid(Shade(skin, 0.75f)));
  }
  Path facePath = FacePath();
  Field face = F(facePath);
  c.Outlined(face, Paint::Radial({250, 240}, 150, skin, Shade(skin, 0.93f)), line, 2.2f);
  // Shade under the fringe and along the jaw.
  c.Draw(face,
         Paint::Linear({0, 170}, WithAlpha(Shade(skin, 0.8f), 0.7f), {0, 236}, WithAlpha(skin, 0)),
         -2.2f);
  c.Draw(F(Ellipse({250, 395}, 95, 40)), Paint::Solid(WithAlpha(Shade(skin, 0.85f), 0.5f)), 0,
         &face, -2.2f);
  return c;
}

Canvas Artist::Blush() const {
  Canvas c(kCanvasW, kCanvasH);
  Color pink = Hex(0xf26d7d);
  for (bool left : {true, false}) {
    P at = Side({188, 304}, left);
    c.Draw(F(Ellipse(at, 30, 14)),
           Paint::Radial(at, 30, WithAlpha(pink, 0.5f), WithAlpha(pink, 0)));
    for (int i = -1; i <= 1; ++i) {
      P a = at + P{i * 10.0f + 4, -5}, b = at + P{i * 10.0f - 2, 5};
      c.Draw(S(SmoothOpen({a, b}), 2.2f, 1.0f), Paint::Solid(WithAlpha(Shade(pink, 0.8f), 0.6f)));
    }
  }
  return c;
}

Canvas Artist::Nose() const {
  Canvas c(kCanvasW, kCanvasH);
  c.Draw(S(SmoothOpen({{254, 298}, {252, 306}, {247, 309}}), 3.0f, 1.5f),
         Paint::Solid(Shade(look_.skin, 0.68f)));
  return c;
}

Canvas Artist::Mouth() const {
  Canvas c(kCanvasW, kCanvasH);
  c.Draw(S(SmoothOpen({{235, 335}, {243, 341}, {250, 342}, {257, 341}, {265, 335}}), 3.0f, 2.6f),
         Paint::Solid(Hex(0x7a3a3e)));
  return c;
}

Canvas Artist::MouthOpen() const {
  Canvas c(kCanvasW, kCanvasH);
  Path mouth =
      Shape({{233, 333, true}, {250, 337}, {267, 333, true}, {262, 352}, {250, 360}, {238, 352}});
  Field f = F(mouth);
  c.Outlined(f, Paint::Linear({0, 333}, Hex(0x6e1f2c), {0, 360}, Hex(0xa23a48)), Hex(0x4a1520),
             2.0f);
  c.Draw(F(Ellipse({250, 356}, 12, 7)), Paint::Solid(Hex(0xf08a96)), 0, &f, -2);
  c.Draw(F(Polygon({{230, 330}, {270, 330}, {268, 339}, {232, 339}})), Paint::Solid(Hex(0xffffff)),
         0, &f, -2);
  return c;
}

Path Artist::EyePath(bool left, float scaleY) const {
  P centre = EyeCentre(left);
  float rx = EyeRx(), ry = EyeRy() * scaleY;
  float tilt = left ? look_.eyeTilt : -look_.eyeTilt;
  std::vector<P> pts;
  for (int i = 0; i < 48; ++i) {
    float a = 2 * kPi * i / 48;
    float y = std::sin(a);
    y *= y < 0 ? ry : ry * 0.82f;
    pts.push_back(Rotate(centre + P{rx * std::cos(a), y}, centre, tilt));
  }
  return Polygon(pts);
}

Canvas Artist::EyeWhite(bool left) const {
  Canvas c(kCanvasW, kCanvasH);
  P centre = EyeCentre(left);
  Field white = F(EyePath(left));
  c.Draw(white, Paint::Linear(centre + P{0, -EyeRy()}, Hex(0xd7dbef), centre + P{0, EyeRy() * 0.3f},
                              Hex(0xffffff)));
  // Lower lid line on the outer half.
  float tilt = left ? look_.eyeTilt : -look_.eyeTilt;
  std::vector<P> lid;
  for (int i = 0; i <= 8; ++i) {
    float a = kPi * (0.15f + 0.7f * i / 8.0f);
    P p = centre + P{EyeRx() * std::cos(a) * (left ? 1.0f : -1.0f), EyeRy() * 0.82f * std::sin(a)};
    lid.push_back(Rotate(p, centre, tilt));
  }
  if (!left) std::reverse(lid.begin(), lid.end());
  c.Draw(S(SmoothOpen(lid), 1.2f, 2.6f), Paint::Solid(WithAlpha(look_.lash, 0.75f)));
  return c;
}

Canvas Artist::Iris(bool left) const {
  Canvas c(kCanvasW, kCanvasH);
  P centre = EyeCentre(left) + P{0, EyeRy() * 0.08f};
  float rx = EyeRx() * 0.6f, ry = EyeRy() * 0.92f;
  Field iris = F(Ellipse(centre, rx, ry));
  c.Outlined(
      iris,
      Paint::Linear(centre + P{0, -ry}, look_.eyeDark, centre + P{0, ry}, Shade(look_.eye, 1.25f)),
      Shade(look_.eyeDark, 0.6f), 2.0f);
  c.Draw(F(Ellipse(centre + P{0, ry * 0.55f}, rx * 0.8f, ry * 0.45f)),
         Paint::Solid(WithAlpha(Shade(look_.eye, 1.5f), 0.55f)), 0, &iris, -2);
  c.Draw(F(Ellipse(centre + P{0, -ry * 0.05f}, rx * 0.42f, ry * 0.5f)),
         Paint::Solid(Shade(look_.eyeDark, 0.45f)));
  c.Draw(F(Ellipse(centre + P{-rx * 0.35f, -ry * 0.42f}, rx * 0.3f, ry * 0.24f, -20)),
         Paint::Solid(Hex(0xffffff)));
  c.Draw(F(Ellipse(centre + P{rx * 0.38f, ry * 0.38f}, rx * 0.14f, rx * 0.14f)),
         Paint::Solid(WithAlpha(Hex(0xffffff), 0.85f)));
  return c;
}

Canvas Artist::Lash(bool left) const {
  Canvas c(kCanvasW, kCanvasH);
  P centre = EyeCentre(left);
  float tilt = left ? look_.eyeTilt : -look_.eyeTilt;
  float dir = left ? -1.0f : 1.0f;  // towards the outer corner
  std::vector<P> lid;
  for (int i = 0; i <= 12; ++i) {
    float a = kPi * (0.02f + 0.96f * i / 12.0f);  // inner corner to outer corner over the top
    P p = centre + P{-dir * EyeRx() * 1.04f * std::cos(a), -EyeRy() * 1.06f * std::sin(a)};
    lid.push_back(Rotate(p, centre, tilt));
  }
  c.Draw(S(SmoothOpen(lid), 3.0f, 8.0f), Paint::Solid(look_.lash));
  P outer = lid.back();
  c.Draw(S(SmoothOpen({outer + P{-dir * 2, 2}, outer + P{dir * 8, -3}, outer + P{dir * 13, -9}}),
           6.0f, 1.0f),
         Paint::Solid(look_.lash));
  c.Draw(S(SmoothOpen({lid[9], lid[9] + P{dir * 3, -8}}), 3.0f, 0.8f), Paint::Solid(look_.lash));
  return c;
}

Canvas Artist::EyeClosed(bool left) const {
  Canvas c(kCanvasW, kCanvasH);
  P hinge = EyeHinge(left);
  float tilt = left ? look_.eyeTilt : -look_.eyeTilt;
  float dir = left ? -1.0f : 1.0f;
  std::vector<P> line;
  for (int i = 0; i <= 10; ++i) {
    float a = kPi * i / 10.0f;
    line.push_back(
        Rotate(hinge + P{-dir * EyeRx() * std::cos(a), EyeRy() * 0.3f * std::sin(a)}, hinge, tilt));
  }
  c.Draw(S(SmoothOpen(line), 3.0f, 5.5f), Paint::Solid(look_.lash));
  P outer = line.back();
  c.Draw(S(SmoothOpen({outer, outer + P{dir * 9, 3}}), 4.0f, 1.0f), Paint::Solid(look_.lash));
  return c;
}

Canvas Artist::EyeSmile(bool left) const {
  Canvas c(kCanvasW, kCanvasH);
  P centre = EyeCentre(left) + P{0, EyeRy() * 0.25f};
  std::vector<P> arc;
  for (int i = 0; i <= 10; ++i) {
    float a = kPi * i / 10.0f;
    arc.push_back(centre + P{-EyeRx() * 0.9f * std::cos(a), -EyeRy() * 0.75f * std::sin(a)});
  }
  c.Draw(S(SmoothOpen(arc), 4.5f, 4.5f), Paint::Solid(look_.lash));
  return c;
}

Canvas Artist::Brow(bool left) const {
  Canvas c(kCanvasW, kCanvasH);
  P b = BrowCentre(left);
  float dir = left ? -1.0f : 1.0f;
  Path brow =
      SmoothOpen({b + P{-dir * EyeRx() * 0.75f, 4}, b + P{0, -4}, b + P{dir * EyeRx() * 0.95f, 2}});
  c.Draw(S(brow, look_.browThickness, 2.0f), Paint::Solid(Shade(look_.hairDark, 0.85f)));
  return c;
}

// ---------------------------------------------------------------- hair

void Artist::PaintHair(Canvas& c, const Path& path, bool back) const {
  Field hair = F(path);
  Color base = back ? Shade(look_.hair, 0.82f) : look_.hair;
  c.Outlined(hair, Paint::Linear({0, 80}, Shade(base, 1.12f), {0, 320}, Shade(base, 0.9f)),
             Outline(look_.hairDark), 2.5f);
  if (back) return;
  // Darker fringe ends, a light ring and a few strand lines.
  c.Draw(hair,
         Paint::Linear({0, 170}, WithAlpha(look_.hairDark, 0), {0, 236},
                       WithAlpha(look_.hairDark, 0.55f)),
         -2.5f);
  // The light ring: a band over the crown whose lower edge breaks into strands.
  std::vector<K> ring;
  for (int i = 0; i <= 12; ++i) {
    P p = OnEllipse({250, 196}, 112, 80, 212 + 116.0f * i / 12);
    ring.push_back({p.x, p.y});
  }
  for (int i = 12; i >= 0; --i) {
    P p = OnEllipse({250, 196}, 104, 62, 212 + 116.0f * i / 12);
    bool tip = i % 2 == 1;
    ring.push_back({p.x, p.y + (tip ? 9.0f : 0.0f), tip});
  }
  c.Draw(F(Shape(ring)), Paint::Solid(WithAlpha(look_.hairLight, 0.7f)), 0, &hair, -4);
  for (float x : {185.0f, 222.0f, 262.0f, 300.0f}) {
    Path strand = SmoothOpen({{x + 10, 110}, {x + 2, 160}, {x - 4, 200}});
    c.Draw(S(strand, 2.2f, 0.6f), Paint::Solid(WithAlpha(look_.hairDark, 0.45f)), 0, &hair, -3);
  }
}

Path Artist::HairFrontPath() const {
  // Outer edge over the head, then the fringe back from right to left.
  std::vector<K> k;
  auto outer = [&](float from, float to, int steps) {
    for (int i = 0; i <= steps; ++i) {
      P p = OnEllipse({250, 206}, 128, 128, from + (to - from) * i / steps);
      k.push_back({p.x, p.y});
    }
  };
  // Fringe: valleys (smooth) and tips (sharp) from right to left.
  auto fringe = [&](const std::vector<K>& strands) {
    k.insert(k.end(), strands.begin(), strands.end());
  };

  switch (look_.hairStyle) {
    case HairStyle::Spiky:
      k.push_back({142, 318, true});
      k.push_back({122, 250});
      k.push_back({104, 205, true});
      k.push_back({126, 182});
      k.push_back({118, 140, true});
      outer(205, 232, 3);
      k.push_back({196, 58, true});
      outer(252, 300, 4);
      k.push_back({326, 58, true});
      outer(312, 330, 2);
      k.push_back({392, 138, true});
      k.push_back({376, 182});
      k.push_back({398, 210, true});
      k.push_back({378, 250});
      k.push_back({358, 318, true});
      fringe({{350, 230},
              {344, 200},
              {334, 236, true},
              {322, 176},
              {300, 226, true},
              {290, 168},
              {268, 232, true},
              {252, 160},
              {236, 222, true},
              {222, 168},
              {202, 236, true},
              {188, 172},
              {170, 226, true},
              {158, 200},
              {152, 240}});
      break;
    case HairStyle::Long:
      k.push_back({146, 440, true});
      k.push_back({124, 330});
      outer(172, 368, 12);
      k.push_back({376, 330});
      k.push_back({354, 440, true});
      fringe({{342, 380},
              {344, 260},
              {340, 214, true},
              {318, 206},
              {310, 220, true},
              {290, 206},
              {282, 222, true},
              {262, 207},
              {250, 223, true},
              {238, 207},
              {218, 222, true},
              {210, 206},
              {190, 220, true},
              {182, 206},
              {160, 214, true},
              {156, 260},
              {158, 380}});
      break;
    case HairStyle::Bob:
      k.push_back({168, 352, true});
      k.push_back({126, 318});
      outer(168, 372, 12);
      k.push_back({374, 318});
      k.push_back({330, 352, true});
      fringe({{348, 300},
              {346, 240},
              {336, 196, true},
              {318, 168},
              {296, 200, true},
              {282, 160},
              {258, 206, true},
              {244, 162},
              {220, 218, true},
              {206, 168},
              {182, 232, true},
              {170, 200},
              {154, 244},
              {152, 300}});
      break;
    case HairStyle::Ponytail:
      k.push_back({150, 330, true});
      k.push_back({126, 260});
      outer(170, 370, 12);
      k.push_back({374, 260});
      k.push_back({350, 330, true});
      fringe({{346, 260},
              {344, 214, true},
              {330, 186},
              {316, 222, true},
              {300, 168},
              {284, 206, true},
              {266, 146},
              {252, 132, true},
              {234, 146},
              {216, 206, true},
              {200, 168},
              {184, 222, true},
              {170, 186},
              {156, 214, true},
              {154, 260}});
      break;
    case HairStyle::TwinTails:
      k.push_back({152, 306, true});
      k.push_back({126, 250});
      outer(170, 370, 12);
      k.push_back({374, 250});
      k.push_back({348, 306, true});
      fringe({{346, 250},
              {340, 212, true},
              {324, 192},
              {306, 222, true},
              {290, 190},
              {270, 226, true},
              {250, 192},
              {230, 226, true},
              {210, 190},
              {194, 222, true},
              {176, 192},
              {160, 212, true},
              {154, 250}});
      break;
    case HairStyle::Neat:
      k.push_back({150, 262, true});
      k.push_back({130, 210});
      outer(180, 360, 12);
      k.push_back({370, 210});
      k.push_back({350, 262, true});
      fringe({{346, 214},
              {340, 170, true},
              {310, 150},
              {280, 160, true},
              {246, 136},
              {214, 150},
              {180, 166, true},
              {160, 196},
              {154, 220}});
      break;
  }
  return Shape(k);
}

Path Artist::HairBackPath() const {
  switch (look_.hairStyle) {
    case HairStyle::Spiky:
      return Shape({{250, 86},
                    {352, 120},
                    {384, 220},
                    {384, 300, true},
                    {362, 296},
                    {368, 350, true},
                    {336, 330},
                    {250, 340},
                    {164, 330},
                    {132, 350, true},
                    {138, 296},
                    {116, 300, true},
                    {116, 220},
                    {148, 120}});
    case HairStyle::Long:
      return Shape({{250, 80},
                    {350, 110},
                    {390, 220},
                    {392, 420},
                    {396, 620},
                    {384, 760, true},
                    {340, 736},
                    {300, 764, true},
                    {250, 740},
                    {200, 764, true},
                    {160, 736},
                    {116, 760, true},
                    {104, 620},
                    {108, 420},
                    {110, 220},
                    {150, 110}});
    case HairStyle::Bob:
      return Shape({{250, 82},
                    {356, 110},
                    {396, 220},
                    {400, 330},
                    {384, 384, true},
                    {350, 366},
                    {300, 372},
                    {250, 360},
                    {200, 372},
                    {150, 366},
                    {116, 384, true},
                    {100, 330},
                    {104, 220},
                    {144, 110}});
    case HairStyle::Ponytail: {
      Path head = Shape({{250, 84},
                         {350, 112},
                         {382, 220},
                         {376, 320, true},
                         {250, 332},
                         {124, 320, true},
                         {118, 220},
                         {150, 112}});
      // The tail hangs from behind the crown down the right shoulder.
      Path tail = Shape({{334, 112},
                         {382, 118},
                         {424, 200},
                         {430, 330},
                         {410, 470},
                         {392, 600, true},
                         {372, 480},
                         {378, 330},
                         {360, 200}});
      Path both = head;
      for (const auto& contour : tail.Contours()) {
        both.MoveTo(contour.front());
        for (std::size_t i = 1; i < contour.size(); ++i) both.LineTo(contour[i]);
        both.Close();
      }
      return both;
    }
    case HairStyle::TwinTails: {
      Path out = Shape({{250, 84},
                        {350, 112},
                        {382, 220},
                        {372, 300, true},
                        {250, 320},
                        {128, 300, true},
                        {118, 220},
                        {150, 112}});
      for (bool left : {true, false}) {
        std::vector<K> tail = {{130, 150},      {96, 190},  {70, 290},  {72, 420},  {92, 540},
                               {76, 640, true}, {112, 560}, {122, 430}, {126, 300}, {150, 190}};
        if (!left) tail = Mirrored(tail);
        Path t = Shape(tail);
        for (const auto& contour : t.Contours()) {
          out.MoveTo(contour.front());
          for (std::size_t i = 1; i < contour.size(); ++i) out.LineTo(contour[i]);
          out.Close();
        }
      }
      return out;
    }
    case HairStyle::Neat:
      return Shape({{250, 88},
                    {346, 116},
                    {376, 210},
                    {366, 270, true},
                    {250, 290},
                    {134, 270, true},
                    {124, 210},
                    {154, 116}});
  }
  return {};
}

Canvas Artist::HairBack() const {
  Canvas c(kCanvasW, kCanvasH);
  PaintHair(c, HairBackPath(), true);
  Color tie = look_.eye;
  if (look_.hairStyle == HairStyle::Ponytail) {
    c.Outlined(F(Ellipse({366, 128}, 16, 22, 30)), Paint::Solid(tie), Outline(tie), 2);
  } else if (look_.hairStyle == HairStyle::TwinTails) {
    for (bool left : {true, false})
      c.Outlined(F(Ellipse(Side({126, 160}, left), 18, 18)), Paint::Solid(tie), Outline(tie), 2);
  }
  return c;
}

Canvas Artist::HairFront() const {
  Canvas c(kCanvasW, kCanvasH);
  PaintHair(c, HairFrontPath(), false);
  if (look_.hairStyle == HairStyle::Spiky || look_.hairStyle == HairStyle::TwinTails) {
    // A single strand standing up from the crown.
    Path strand = Shape({{244, 82}, {250, 50}, {272, 28, true}, {262, 52}, {260, 82}});
    c.Outlined(F(strand), Paint::Solid(Shade(look_.hair, 1.08f)), Outline(look_.hairDark), 2.2f);
  }
  return c;
}

// ---------------------------------------------------------------- body and outfits

Canvas Artist::Body() const {
  BodyCoordinates shifted;
  Canvas c(kCanvasW, kCanvasH);
  Color skin = look_.skin, line = Shade(skin, 0.55f);
  for (bool left : {true, false}) {
    std::vector<P> arm = {Side({158, 478}, left), Side({136, 650}, left), Side({122, 815}, left)};
    c.Outlined(F(Limb(arm, {30, 24, 19})), Paint::Solid(Shade(skin, 0.95f)), line, 2);
    c.Outlined(F(Ellipse(Side({121, 844}, left), 22, 29, left ? 8 : -8)),
               Paint::Solid(Shade(skin, 0.97f)), line, 2);
  }
  Field torso = F(Shape({{206, 440},
                         {294, 440},
                         {326, 466},
                         {318, 600},
                         {316, 940, true},
                         {184, 940, true},
                         {182, 600},
                         {174, 466}}));
  c.Outlined(torso, Paint::Solid(skin), line, 2);
  Field neck = F(
      Shape({{226, 318}, {274, 318}, {277, 428}, {294, 452, true}, {206, 452, true}, {223, 428}}));
  c.Draw(neck, Paint::Solid(skin));
  c.Draw(S(SmoothOpen({{226, 330}, {224, 428}, {206, 450}}), 2, 2), Paint::Solid(line), 0);
  c.Draw(S(SmoothOpen({{274, 330}, {276, 428}, {294, 450}}), 2, 2), Paint::Solid(line), 0);
  c.Draw(F(Ellipse({250, 336}, 40, 34)), Paint::Solid(WithAlpha(Shade(skin, 0.78f), 0.8f)), 0,
         &neck, -1);
  for (bool left : {true, false})
    c.Draw(S(SmoothOpen({Side({232, 466}, left), Side({205, 470}, left)}), 2, 0.8f),
           Paint::Solid(WithAlpha(line, 0.5f)));
  return c;
}

Canvas Artist::Outfit(const OutfitLook& o) const {
  BodyCoordinates shifted;
  Canvas c(kCanvasW, kCanvasH);
  Color main = o.main, line = Outline(o.main);
  Color dark = Shade(main, 0.82f);
  Paint cloth = Paint::Linear({0, 440}, Shade(main, 1.06f), {0, 940}, Shade(main, 0.9f));

  // Sleeves, behind the body of the garment.
  for (bool left : {true, false}) {
    if (o.style == OutfitStyle::Dress) {
      c.Outlined(F(Ellipse(Side({160, 500}, left), 38, 44, left ? 10 : -10)), cloth, line, 2.2f);
      c.Draw(S(Arc(Side({160, 500}, left), 30, 36, 40, 140), 3, 3),
             Paint::Solid(WithAlpha(line, 0.4f)));
      continue;
    }
    std::vector<P> arm = {Side({158, 474}, left), Side({137, 650}, left), Side({123, 808}, left)};
    std::vector<float> width = {36, 31, 27};
    if (o.style == OutfitStyle::Wrap) width = {37, 40, 50};
    c.Outlined(F(Limb(arm, width)), cloth, line, 2.2f);
    Color cuff = o.style == OutfitStyle::Sailor ? o.accent
                 : o.style == OutfitStyle::Wrap ? o.trim
                                                : dark;
    P wrist = Side({123, 800}, left);
    c.Outlined(F(Ellipse(wrist, width[2] + 1, 10, left ? 5 : -5)), Paint::Solid(cuff), line, 2);
    if (o.style == OutfitStyle::Sailor)
      c.Draw(S(Arc(wrist, width[2] - 2, 5, 200, 340), 2, 2), Paint::Solid(o.trim));
    c.Draw(S(SmoothOpen({Side({150, 600}, left), Side({158, 640}, left), Side({150, 690}, left)}),
             2, 0.6f),
           Paint::Solid(WithAlpha(line, 0.5f)));
  }

  // Neckline: where the garment leaves the neck free.
  std::vector<K> neckline;
  switch (o.style) {
    case OutfitStyle::Uniform:
    case OutfitStyle::Suit:
    case OutfitStyle::Sailor:
      neckline = {{282, 438, true}, {250, 572, true}, {218, 438, true}};
      break;
    case OutfitStyle::Wrap:
      neckline = {{286, 436, true}, {250, 566, true}, {214, 436, true}};
      break;
    case OutfitStyle::Hoodie:
    case OutfitStyle::Dress:
      neckline = {{284, 440, true}, {250, 478}, {216, 440, true}};
      break;
    case OutfitStyle::Sweater:
      neckline = {{276, 398, true}, {250, 404}, {224, 398, true}};
      break;
  }
  bool skirt = o.style == OutfitStyle::Dress;
  std::vector<K> body = {{184, 446}, {150, 470}, {146, 500}, {172, 590}, {184, 700}};
  if (skirt) {
    body.push_back({182, 712, true});
    body.push_back({136, 940, true});
  } else {
    body.push_back({176, 940, true});
  }
  std::vector<K> right = Mirrored(body);
  std::vector<K> outline = body;
  outline.insert(outline.end(), right.begin(), right.end());
  outline.insert(outline.end(), neckline.begin(), neckline.end());
  Field torso = F(Shape(outline));
  c.Outlined(torso, cloth, line, 2.2f);
  auto fold = [&](std::vector<P> pts, float w = 2.0f) {
    c.Draw(S(SmoothOpen(pts), w, 0.6f), Paint::Solid(WithAlpha(line, 0.45f)), 0, &torso, -2);
  };
  fold({{196, 520}, {204, 600}, {200, 680}});
  fold({{306, 520}, {298, 600}, {302, 680}});

  switch (o.style) {
    case OutfitStyle::Uniform:
    case OutfitStyle::Suit: {
      Field shirt = F(Polygon({{214, 432}, {286, 432}, {250, 574}}));
      c.Draw(shirt, Paint::Solid(o.trim));
      for (bool left : {true, false}) {
        Field collar =
            F(Polygon({Side({216, 434}, left), Side({244, 468}, left), Side({226, 484}, left)}));
        c.Outlined(collar, Paint::Solid(o.trim), Outline(o.trim), 1.6f);
      }
      // Tie (suit) or ribbon (uniform).
      if (o.style == OutfitStyle::Suit) {
        c.Outlined(F(Polygon({{242, 462}, {258, 462}, {254, 476}, {246, 476}})),
                   Paint::Solid(o.accent), Outline(o.accent), 1.5f);
        Field tie = F(
            Shape({{246, 476, true}, {254, 476, true}, {262, 552}, {250, 566, true}, {238, 552}}));
        c.Outlined(tie, Paint::Solid(o.accent), Outline(o.accent), 1.5f);
        for (float y : {494.0f, 516.0f, 538.0f})
          c.Draw(S(SmoothOpen({{238, y + 6}, {262, y - 6}}), 3, 3),
                 Paint::Solid(Shade(o.accent, 1.3f)), 0, &tie, -1.5f);
      } else {
        for (bool left : {true, false}) {
          Field loop = F(Shape({{250, 474, true},
                                SideK(K{222, 458}, left),
                                SideK(K{218, 488}, left),
                                SideK(K{240, 480}, left)}));
          c.Outlined(loop, Paint::Solid(o.accent), Outline(o.accent), 1.5f);
          Field tail = F(Shape({SideK(K{246, 478, true}, left), SideK(K{234, 528, true}, left),
                                SideK(K{246, 522}, left), SideK(K{254, 480, true}, left)}));
          c.Outlined(tail, Paint::Solid(Shade(o.accent, 0.9f)), Outline(o.accent), 1.5f);
        }
        c.Outlined(F(Ellipse({250, 476}, 8, 9)), Paint::Solid(o.accent), Outline(o.accent), 1.5f);
      }
      // Lapels.
      for (bool left : {true, false}) {
        Field lapel = F(Shape({SideK(K{218, 440, true}, left), SideK(K{192, 470, true}, left),
                               SideK(K{212, 500, true}, left), SideK(K{200, 512, true}, left),
                               SideK(K{250, 580, true}, left)}));
        c.Outlined(lapel, Paint::Solid(dark), line, 2);
      }
      Color button = o.style == OutfitStyle::Suit ? Shade(main, 0.6f) : Hex(0xd8b34a);
      for (float y :
           o.style == OutfitStyle::Suit ? std::vector<float>{630} : std::vector<float>{630, 700})
        c.Outlined(F(Ellipse({266, y}, 7, 7)), Paint::Solid(button), Outline(button), 1.5f);
      c.Draw(S(SmoothOpen({{250, 580}, {252, 700}, {256, 940}}), 2, 2), Paint::Solid(line));
      c.Draw(S(RoundRect({312, 712}, 40, 12, 4), 2, 2), Paint::Solid(line));
      if (o.style == OutfitStyle::Suit)
        c.Outlined(F(Polygon({{292, 520}, {318, 514}, {314, 530}, {306, 524}, {300, 532}})),
                   Paint::Solid(o.accent), Outline(o.accent), 1.2f);
      else
        c.Outlined(F(Shape({{294, 512}, {318, 512}, {318, 534}, {306, 544, true}, {294, 534}})),
                   Paint::Solid(o.accent), Outline(o.accent), 1.4f);
      break;
    }
    case OutfitStyle::Hoodie: {
      Field hood =
          S(SmoothOpen({{202, 430}, {212, 468}, {250, 488}, {288, 468}, {298, 430}}), 26, 26, 6);
      c.Outlined(hood, Paint::Solid(dark), line, 2.2f);
      for (float x : {238.0f, 262.0f}) {
        float dx = x < 250 ? -4.0f : 4.0f;
        c.Draw(S(SmoothOpen({{x, 486}, {x + dx, 530}, {x + dx * 0.5f, 580}}), 3.5f, 3.5f),
               Paint::Solid(o.accent));
        c.Outlined(F(RoundRect({x + dx * 0.5f, 588}, 7, 14, 3)), Paint::Solid(o.trim),
                   Outline(o.trim), 1.2f);
      }
      Field pocket =
          F(Shape({{196, 730, true}, {304, 730, true}, {324, 840, true}, {176, 840, true}}));
      c.Draw(pocket, Paint::Solid(dark));
      c.Draw(
          S(Shape({{196, 730, true}, {304, 730, true}, {324, 840, true}, {176, 840, true}}), 2, 2),
          Paint::Solid(line));
      c.Draw(S(SmoothOpen({{250, 730}, {250, 840}}), 2, 2), Paint::Solid(WithAlpha(line, 0.6f)));
      break;
    }
    case OutfitStyle::Dress: {
      Field frill =
          S(SmoothOpen({{216, 442}, {226, 462}, {250, 480}, {274, 462}, {284, 442}}), 10, 10);
      c.Outlined(frill, Paint::Solid(o.trim), Outline(o.trim), 1.5f);
      for (int i = 0; i < 7; ++i) {
        P at = Lerp({220, 454}, {280, 454}, i / 6.0f) + P{0, 22 * std::sin(kPi * i / 6.0f)};
        c.Draw(S(SmoothOpen({at + P{0, -3}, at + P{0, 4}}), 1.5f, 1.5f),
               Paint::Solid(Outline(o.trim)));
      }
      Field band = F(Shape({{182, 692}, {318, 692}, {318, 720}, {182, 720}}));
      c.Draw(band, Paint::Solid(o.accent), 0, &torso, -2);
      for (float x : {200.0f, 230.0f, 270.0f, 300.0f})
        c.Draw(S(SmoothOpen({{x, 724}, {x + (x - 250) * 0.4f, 940}}), 2, 2),
               Paint::Solid(WithAlpha(line, 0.5f)), 0, &torso, -2);
      for (bool left : {true, false}) {
        Field loop =
            F(Shape({{250, 520, true}, SideK(K{220, 500}, left), SideK(K{218, 540}, left)}));
        c.Outlined(loop, Paint::Solid(o.accent), Outline(o.accent), 1.6f);
      }
      c.Outlined(F(Ellipse({250, 520}, 9, 10)), Paint::Solid(o.accent), Outline(o.accent), 1.6f);
      break;
    }
    case OutfitStyle::Sweater: {
      Field collar =
          F(Shape({{222, 392}, {278, 392}, {290, 450, true}, {250, 462}, {210, 450, true}}));
      c.Outlined(collar, Paint::Solid(Shade(main, 0.95f)), line, 2);
      for (int i = 0; i < 7; ++i) {
        float x = 222 + i * 9.3f;
        c.Draw(S(SmoothOpen({{x, 398}, {x + (x - 250) * 0.25f, 452}}), 1.6f, 1.6f),
               Paint::Solid(WithAlpha(line, 0.45f)), 0, &collar, -2);
      }
      for (float x : {212.0f, 250.0f, 288.0f}) {
        std::vector<P> cable;
        for (int i = 0; i <= 20; ++i)
          cable.push_back({x + 6 * std::sin(i * 1.3f), 470 + i * 22.0f});
        c.Draw(S(SmoothOpen(cable), 3, 3), Paint::Solid(WithAlpha(Shade(main, 0.75f), 0.7f)), 0,
               &torso, -2);
      }
      break;
    }
    case OutfitStyle::Sailor: {
      // The collar lies on the shoulders and comes down both sides of the V to the knot.
      Field collar = F(Shape({{282, 434, true},
                              {250, 566, true},
                              {218, 434, true},
                              {150, 470},
                              {152, 540, true},
                              {226, 548},
                              {250, 580, true},
                              {274, 548},
                              {348, 540, true},
                              {350, 470}}));
      c.Outlined(collar, Paint::Solid(o.accent), Outline(o.accent), 2);
      c.Draw(S(Shape({{162, 480}, {164, 530, true}, {230, 538}, {250, 566, true}, {270, 538},
                      {336, 530, true}, {338, 480}},
                     false),
               2.5f, 2.5f),
             Paint::Solid(Hex(0xffffff)), 0, &collar, -2);
      Field knot = F(Shape({{236, 560}, {264, 560}, {258, 584}, {242, 584}}));
      c.Outlined(knot, Paint::Solid(o.trim), Outline(o.trim), 1.6f);
      for (bool left : {true, false}) {
        Field tail = F(Shape({SideK(K{244, 580}, left), SideK(K{226, 650, true}, left),
                              SideK(K{246, 628}, left), SideK(K{254, 584}, left)}));
        c.Outlined(tail, Paint::Solid(o.trim), Outline(o.trim), 1.6f);
      }
      break;
    }
    case OutfitStyle::Wrap: {
      Field under = F(Polygon({{212, 430}, {288, 430}, {250, 568}}));
      c.Draw(under, Paint::Solid(Mix(o.trim, Hex(0xffffff), 0.7f)));
      c.Draw(S(SmoothOpen({{226, 430}, {250, 520}}), 6, 6),
             Paint::Solid(Mix(o.trim, Hex(0xffffff), 0.3f)), 0, &under, 0);
      c.Draw(S(SmoothOpen({{274, 430}, {250, 520}}), 6, 6),
             Paint::Solid(Mix(o.trim, Hex(0xffffff), 0.3f)), 0, &under, 0);
      // The left panel's collar band runs under the right one; both go on under the sash.
      Path bandA = SmoothOpen({{214, 436}, {250, 566}, {274, 654}});
      Path bandB = SmoothOpen({{286, 436}, {250, 566}, {226, 654}});
      for (const Path* band : {&bandA, &bandB}) {
        Field f = S(*band, 17, 17);
        c.Draw(f, Paint::Solid(Outline(o.accent)), 0, &torso, 1);
        c.Draw(f, Paint::Solid(band == &bandA ? Shade(o.accent, 0.85f) : o.accent), -1.6f, &torso,
               1);
      }
      Field sash = F(Shape({{178, 652}, {322, 652}, {322, 728}, {178, 728}}));
      c.Draw(sash, Paint::Solid(o.accent), 0, &torso, -2);
      c.Draw(S(SmoothOpen({{180, 652}, {320, 652}}), 2.5f, 2.5f), Paint::Solid(Outline(o.accent)),
             0, &torso, 0);
      c.Draw(S(SmoothOpen({{180, 728}, {320, 728}}), 2.5f, 2.5f), Paint::Solid(Outline(o.accent)),
             0, &torso, 0);
      c.Draw(S(SmoothOpen({{180, 690}, {320, 690}}), 5, 5), Paint::Solid(o.trim), 0, &torso, -2);
      c.Outlined(F(Ellipse({276, 690}, 12, 9)), Paint::Solid(o.trim), Outline(o.trim), 1.5f);
      break;
    }
  }
  return c;
}

// ---------------------------------------------------------------- wardrobe items

Canvas Artist::HairItem(const HairItemLook& item) const {
  Canvas c(kCanvasW, kCanvasH);
  Color main = item.main, line = Outline(item.main);
  switch (item.style) {
    case HairItemStyle::Ribbon: {
      P knot{338, 142};
      for (bool left : {true, false}) {
        float d = left ? -1.0f : 1.0f;
        Field loop = F(Shape({{knot.x, knot.y, true},
                              {knot.x + d * 34, knot.y - 30},
                              {knot.x + d * 44, knot.y},
                              {knot.x + d * 30, knot.y + 20}}));
        c.Outlined(loop, Paint::Linear(knot, Shade(main, 0.85f), knot + P{d * 44, 0}, main), line,
                   2);
        Field tail = F(Shape({{knot.x, knot.y, true},
                              {knot.x + d * 22, knot.y + 46, true},
                              {knot.x + d * 10, knot.y + 40},
                              {knot.x + d * 2, knot.y + 52, true}}));
        c.Outlined(tail, Paint::Solid(Shade(main, 0.9f)), line, 2);
      }
      c.Outlined(F(Ellipse(knot, 10, 12)), Paint::Solid(item.accent), line, 2);
      break;
    }
    case HairItemStyle::Flower: {
      P at{166, 176};
      for (int i = 0; i < 5; ++i) {
        P petal = OnEllipse(at, 15, 15, -90 + 72.0f * i);
        c.Outlined(F(Ellipse(petal, 13, 10, -90 + 72.0f * i)),
                   Paint::Radial(at, 28, Shade(main, 0.9f), Shade(main, 1.1f)), line, 1.8f);
      }
      c.Outlined(F(Ellipse(at, 8, 8)), Paint::Solid(item.accent), Outline(item.accent), 1.6f);
      break;
    }
    case HairItemStyle::StarPin: {
      c.Outlined(F(Star({170, 176}, 22, 10, -80)),
                 Paint::Linear({160, 160}, Shade(main, 1.2f), {180, 192}, main), line, 2);
      c.Outlined(F(Star({198, 154}, 11, 5, -100)), Paint::Solid(item.accent), line, 1.6f);
      break;
    }
    case HairItemStyle::Beret: {
      Field beret = F(Ellipse({248, 104}, 132, 44, -7));
      c.Outlined(beret, Paint::Radial({220, 84}, 150, Shade(main, 1.15f), Shade(main, 0.85f)), line,
                 2.4f);
      c.Draw(S(Arc({250, 112}, 124, 30, 20, 160), 6, 6), Paint::Solid(WithAlpha(item.accent, 0.9f)),
             0, &beret, -2);
      c.Outlined(F(RoundRect({252, 58}, 8, 16, 3, 10)), Paint::Solid(main), line, 1.6f);
      break;
    }
    case HairItemStyle::CatEars: {
      for (bool left : {true, false}) {
        Path ear = Shape({SideK(K{150, 140, true}, left), SideK(K{160, 44, true}, left),
                          SideK(K{226, 96, true}, left)});
        c.Outlined(F(ear), Paint::Solid(main), line, 2.2f);
        Path inner = Shape({SideK(K{164, 124, true}, left), SideK(K{168, 66, true}, left),
                            SideK(K{208, 100, true}, left)});
        c.Draw(F(inner), Paint::Solid(item.accent));
      }
      break;
    }
    case HairItemStyle::Headband: {
      Field band = S(Arc({250, 214}, 124, 126, 196, 344, 32), 14, 14);
      c.Outlined(band, Paint::Linear({0, 90}, Shade(main, 1.2f), {0, 180}, main), line, 2);
      c.Draw(S(Arc({250, 214}, 124, 126, 214, 326, 32), 2.5f, 2.5f),
             Paint::Solid(WithAlpha(item.accent, 0.8f)));
      break;
    }
    case HairItemStyle::Feather: {
      Path feather = Shape({{336, 190, true}, {344, 120}, {372, 66, true}, {382, 120}, {352, 180}});
      Field f = F(feather);
      c.Outlined(f, Paint::Linear({372, 66}, Shade(main, 1.1f), {336, 190}, main), line, 1.8f);
      c.Draw(S(SmoothOpen({{338, 196}, {354, 130}, {370, 74}}), 2.4f, 0.8f),
             Paint::Solid(item.accent));
      for (int i = 1; i < 6; ++i) {
        P on = Lerp({340, 180}, {368, 82}, i / 6.0f);
        c.Draw(S(SmoothOpen({on, on + P{-12, -4}}), 1.2f, 0.6f),
               Paint::Solid(WithAlpha(item.accent, 0.7f)), 0, &f, -1);
        c.Draw(S(SmoothOpen({on, on + P{12, 2}}), 1.2f, 0.6f),
               Paint::Solid(WithAlpha(item.accent, 0.7f)), 0, &f, -1);
      }
      c.Outlined(F(Ellipse({338, 192}, 9, 9)), Paint::Solid(item.accent), Outline(item.accent),
                 1.5f);
      break;
    }
  }
  return c;
}

Canvas Artist::FaceItem(const FaceItemLook& item) const {
  Canvas c(kCanvasW, kCanvasH);
  Color main = item.main;
  auto lens = [&](const Path& shape, P centre) {
    c.Draw(F(shape), Paint::Solid(WithAlpha(item.accent, 0.28f)));
    c.Draw(S(SmoothOpen({centre + P{-16, 8}, centre + P{6, -14}}), 4, 4),
           Paint::Solid(WithAlpha(Hex(0xffffff), 0.55f)), 0);
  };
  switch (item.style) {
    case FaceItemStyle::RoundGlasses:
    case FaceItemStyle::SquareGlasses: {
      bool round = item.style == FaceItemStyle::RoundGlasses;
      for (bool left : {true, false}) {
        P centre = EyeCentre(left) + P{0, 4};
        Path rim = round ? Ellipse(centre, 42, 36) : RoundRect(centre, 88, 62, 14);
        lens(rim, centre);
        c.Draw(S(rim, 4.5f, 4.5f), Paint::Solid(main));
        c.Draw(S(SmoothOpen({Side({156, 250}, left), Side({140, 246}, left)}), 4.5f, 4.0f),
               Paint::Solid(main));
      }
      c.Draw(S(SmoothOpen({{238, 258}, {250, 250}, {262, 258}}), 4, 4), Paint::Solid(main));
      break;
    }
    case FaceItemStyle::Monocle: {
      P centre = EyeCentre(false) + P{0, 4};
      Path rim = Ellipse(centre, 42, 40);
      lens(rim, centre);
      c.Draw(S(rim, 5, 5), Paint::Solid(main));
      c.Draw(S(rim, 1.5f, 1.5f), Paint::Solid(Shade(main, 1.4f)), 0);
      std::vector<P> chain = {centre + P{30, 30}, {346, 330}, {352, 380}, {340, 420}};
      c.Draw(S(SmoothOpen(chain), 2.2f, 2.2f), Paint::Solid(Shade(main, 0.85f)));
      break;
    }
    case FaceItemStyle::HeartSticker:
      c.Outlined(F(Heart({314, 312}, 15, 12)), Paint::Solid(main), Hex(0xffffff), 2.5f);
      c.Draw(F(Ellipse({309, 305}, 3.5f, 2.5f, -30)), Paint::Solid(WithAlpha(item.accent, 0.8f)));
      break;
    case FaceItemStyle::StarSticker:
      c.Outlined(F(Star({186, 314}, 16, 7.5f, -70)), Paint::Solid(main), Hex(0xffffff), 2.5f);
      c.Outlined(F(Star({208, 332}, 7, 3.2f, -100)), Paint::Solid(main), Hex(0xffffff), 1.6f);
      break;
    case FaceItemStyle::Bandage: {
      Field band = F(RoundRect({314, 318}, 48, 17, 8, -22));
      c.Outlined(band, Paint::Solid(main), Outline(main), 1.5f);
      c.Draw(F(RoundRect({314, 318}, 18, 13, 3, -22)), Paint::Solid(item.accent));
      for (P d : {P{-16, 6}, P{-12, -2}, P{12, 2}, P{16, -6}})
        c.Draw(F(Ellipse(P{314, 318} + d, 1.2f, 1.2f)), Paint::Solid(Shade(item.accent, 0.8f)));
      break;
    }
  }
  return c;
}

}  // namespace puppetgen
