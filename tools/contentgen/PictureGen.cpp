// Procedural pictures: gradients, a few shapes per motif, and a title.
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <numbers>
#include <string_view>

#include "tools/contentgen/PictureRecipe.h"
#include "tools/contentgen/SkinGen.h"

namespace contentgen {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Small deterministic generator so that the same art list always gives the same pictures.
class Random {
 public:
  // A zero seed is replaced by the step constant, so seed 0 and that constant give the same
  // sequence.
  explicit Random(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  // This is SplitMix64: the state moves on by a fixed odd step, so it runs through all 2^64 values
  // before repeating, and the shifts and multiplications scramble a copy of it. Unsigned overflow
  // is part of the method.
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // The shift keeps the top 24 bits, which a float holds exactly. A draw of 8388608, half of 2^24,
  // gives 0.5, so Uniform(-8, 8) would give 0 for it. With the default range the result stays
  // below 1. Each call uses up one number, so an added or removed call changes everything drawn
  // after it in the same picture.
  float Uniform(float lo = 0, float hi = 1) {
    return lo + (hi - lo) * static_cast<float>(Next() >> 40) / static_cast<float>(1 << 24);
  }

 private:
  std::uint64_t state_;
};

// The seed goes into the starting value, so two seeds give two different hashes for the same name:
// changing it in the art list varies a picture without renaming it. Reading the bytes as unsigned
// keeps non-ASCII names from depending on whether char is signed.
std::uint64_t NameHash(std::string_view name, std::uint32_t seed) {
  std::uint64_t h = 1469598103934665603ull ^ seed;
  for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
  return h;
}

// What a drawing function needs for one picture. It holds references, so the canvas, recipe and
// generator must outlive it; RenderPicture keeps all of them on its stack. All motifs draw from
// the one generator, which makes their order part of the result. W and H are the canvas size as
// floats, so positions can be written as shares of it.
struct Ctx {
  Canvas& c;
  const PictureRecipe& recipe;
  Random& rng;
  float W, H;
  // Recipe colours are found by position, and a short list is filled up from the fallbacks. With
  // two colours given, Sky and Wall come from the recipe while Accent, Dark and Floor use their
  // own defaults. Objects and thumbnails read the same slots, in places with other fallbacks.
  Color Pal(std::size_t i, const char* fallback) const {
    return i < recipe.colors.size() ? recipe.colors[i] : Color::Hex(fallback);
  }
  Color Sky() const { return Pal(0, "#2c2a4a"); }
  Color Wall() const { return Pal(1, "#8f6f8f"); }
  Color Accent() const { return Pal(2, "#f2c46d"); }
  Color Dark() const { return Pal(3, "#2a1d25"); }
  Color Floor() const { return Pal(4, "#5a3d33"); }
};

void Stars(Ctx& x) {
  for (int i = 0; i < 140; ++i) {
    const float r = x.rng.Uniform(0.8f, 2.4f);
    x.c.FillCircle({x.rng.Uniform(0, x.W), x.rng.Uniform(0, x.H * 0.55f)}, r,
                   Color{1, 1, 0.95f, x.rng.Uniform(0.3f, 0.95f)});
  }
  const Point moon{x.W * 0.78f, x.H * 0.13f};
  x.c.Glow(moon, x.W * 0.2f, Color{1, 1, 0.85f, 0.35f});
  x.c.FillCircle(moon, x.W * 0.065f, Color::Hex("#fff6d8"));
  // A disc in the sky colour covers part of the moon and leaves a crescent at the lower left. At
  // 720 wide the moon has a radius of 46.8, and the cover, with 41.8, is shifted 21.6 right and
  // 10.8 up.
  x.c.FillCircle({moon.x + x.W * 0.03f, moon.y - x.W * 0.015f}, x.W * 0.058f, x.Sky());
}

void Sun(Ctx& x) {
  const Point sun{x.W * 0.3f, x.H * 0.2f};
  // The glow goes down first so that the solid disc stays crisp on top of it.
  x.c.Glow(sun, x.W * 0.45f, x.Accent().WithAlpha(0.55f));
  x.c.FillCircle(sun, x.W * 0.08f, x.Accent().Lighter(0.5f));
}

void Clouds(Ctx& x) {
  for (int i = 0; i < 4; ++i) {
    const float cx = x.rng.Uniform(0, x.W), cy = x.rng.Uniform(x.H * 0.05f, x.H * 0.3f);
    for (int k = 0; k < 4; ++k) {
      // Subtracting 1.5 centres the four puffs on cx: their offsets are -1.5, -0.5, 0.5 and 1.5
      // steps, or -64.8 to 64.8 pixels at 720 wide. They are half transparent, so overlaps look
      // denser.
      x.c.FillEllipse({cx + (k - 1.5f) * x.W * 0.06f, cy + x.rng.Uniform(-8, 8)},
                      x.W * x.rng.Uniform(0.06f, 0.1f), x.H * 0.025f, Color{1, 1, 1, 0.45f});
    }
  }
}

// Three ridges painted from back to front, each lower and closer to the dark colour than the one
// before: the bases lie at 0.58, 0.65 and 0.72 of the height and the mix is 0.2, 0.45 and 0.7.
// Each outline begins and ends in a bottom corner so the polygon fills down to the edge.
void Hills(Ctx& x) {
  for (int layer = 0; layer < 3; ++layer) {
    std::vector<Point> pts{{0, x.H}};
    const float base = x.H * (0.58f + layer * 0.07f);
    for (int i = 0; i <= 12; ++i) {
      const float px = x.W * i / 12.0f;
      // The layer term shifts the wave, so the crests of the ridges do not line up.
      pts.push_back({px, base - std::sin(i * 0.9f + layer * 2.1f) * x.H * 0.03f -
                             x.rng.Uniform(0, x.H * 0.015f)});
    }
    pts.push_back({x.W, x.H});
    x.c.FillPolygon(pts, x.Floor().Mix(x.Dark(), 0.2f + layer * 0.25f));
  }
}

void Manor(Ctx& x) {
  const Color body = x.Dark().Mix(x.Sky(), 0.25f);
  const float top = x.H * 0.33f, bottom = x.H * 0.6f;
  x.c.FillRect(x.W * 0.18f, top, x.W * 0.64f, bottom - top, body);
  // tx is the left edge of a tower. The tower is 0.12 wide and its roof runs from tx - 0.01 to tx
  // + 0.13, so it overhangs by 0.01 of the width on both sides.
  for (float tx : {0.12f, 0.76f}) {
    x.c.FillRect(x.W * tx, top - x.H * 0.06f, x.W * 0.12f, bottom - top + x.H * 0.06f, body);
    x.c.FillPolygon({{x.W * (tx - 0.01f), top - x.H * 0.06f},
                     {x.W * (tx + 0.06f), top - x.H * 0.13f},
                     {x.W * (tx + 0.13f), top - x.H * 0.06f}},
                    body.Darker(0.2f));
  }
  x.c.FillPolygon({{x.W * 0.16f, top}, {x.W * 0.5f, top - x.H * 0.08f}, {x.W * 0.84f, top}},
                  body.Darker(0.15f));
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 6; ++col) {
      // About seven windows in ten are lit. Each takes one random number either way, so the chance
      // can be changed without shifting later motifs.
      const Color lit = x.rng.Uniform() < 0.7f ? x.Accent() : body.Lighter(0.1f);
      x.c.FillRoundRect(x.W * (0.22f + col * 0.095f), top + x.H * (0.03f + row * 0.07f),
                        x.W * 0.045f, x.H * 0.04f, 6, lit);
    }
  }
}

void Gate(Ctx& x) {
  const Color iron = x.Dark().Darker(0.3f);
  for (float px : {0.06f, 0.84f}) {
    x.c.FillRect(x.W * px, x.H * 0.36f, x.W * 0.1f, x.H * 0.5f, x.Wall().Darker(0.35f));
    x.c.FillRect(x.W * (px - 0.01f), x.H * 0.34f, x.W * 0.12f, x.H * 0.025f, x.Wall().Darker(0.2f));
  }
  for (int i = 0; i < 13; ++i) {
    const float px = x.W * (0.18f + i * 0.052f);
    // Half a sine wave over the 13 bars: the outer ones get no lift, and the middle one, i = 6,
    // gets the full 0.06 of the height, 76.8 pixels at 1280. It is subtracted below because y
    // grows downwards.
    const float arch = std::sin((i / 12.0f) * kPi) * x.H * 0.06f;
    x.c.Line({px, x.H * 0.44f - arch}, {px, x.H * 0.86f}, 6, iron);
    x.c.FillPolygon(
        {{px - 7, x.H * 0.44f - arch}, {px, x.H * 0.425f - arch}, {px + 7, x.H * 0.44f - arch}},
        iron);
  }
  for (float py : {0.5f, 0.8f}) x.c.Line({x.W * 0.16f, x.H * py}, {x.W * 0.84f, x.H * py}, 5, iron);
}

void FloorBoards(Ctx& x) {
  const float top = x.H * 0.68f;
  x.c.FillRect(0, top, x.W, x.H - top, x.Floor());
  const Point vanish{x.W * 0.5f, x.H * 0.45f};
  // The seams run past the canvas on purpose. Those for i = -8 and 8 reach the bottom line far
  // outside it, but meet the top of the floor only 0.035 of the width beyond the edges, so the
  // floor's upper corners get seams too.
  for (int i = -8; i <= 8; ++i) {
    const float bx = x.W * 0.5f + i * x.W * 0.16f;
    // Share of the way from the vanishing point to the bottom edge at which the floor begins:
    // (0.68 - 0.45) / (1 - 0.45), about 0.418. Seams 0.16 of the width apart at the bottom are
    // therefore about 0.067 apart at the top.
    const float t = (top - vanish.y) / (x.H - vanish.y);
    x.c.Line({vanish.x + (bx - vanish.x) * t, top}, {bx, x.H}, 2, x.Floor().Darker(0.25f));
  }
  for (int i = 1; i < 6; ++i) {
    // Squaring i widens the gaps towards the viewer: the cross lines lie at 1, 4, 9, 16 and 25
    // thirty-sixths of the floor's depth.
    const float py = top + (x.H - top) * (i * i) / 36.0f;
    x.c.Line({0, py}, {x.W, py}, 1.5f, x.Floor().Darker(0.15f));
  }
  x.c.FillRect(0, top - 6, x.W, 8, x.Floor().Darker(0.4f));
}

// A window with a round top, where `top` is the crown of the arch. A circle of radius w / 2 forms
// the arch and the rectangle starts at its centre, so h must be at least w / 2. The frame is the
// same shape grown by 8 pixels and painted first; the glass covers its middle, then come the bars
// and a faint light that spills onto the wall.
void ArchWindow(Ctx& x, float cx, float top, float w, float h) {
  const Color frame = x.Wall().Darker(0.35f);
  x.c.FillRect(cx - w / 2 - 8, top + w / 2 - 8, w + 16, h - w / 2 + 16, frame);
  x.c.FillEllipse({cx, top + w / 2}, w / 2 + 8, w / 2 + 8, frame);
  const Color glass = x.Sky().Mix(x.Accent(), 0.35f).Lighter(0.2f);
  x.c.FillRect(cx - w / 2, top + w / 2, w, h - w / 2, glass);
  x.c.FillEllipse({cx, top + w / 2}, w / 2, w / 2, glass);
  x.c.Line({cx, top}, {cx, top + h}, 4, frame);
  x.c.Line({cx - w / 2, top + h * 0.55f}, {cx + w / 2, top + h * 0.55f}, 4, frame);
  x.c.Glow({cx, top + h * 0.5f}, w * 1.2f, x.Accent().WithAlpha(0.18f));
}

void Arches(Ctx& x) {
  for (int i = 0; i < 3; ++i)
    ArchWindow(x, x.W * (0.2f + i * 0.3f), x.H * 0.16f, x.W * 0.17f, x.H * 0.34f);
}

void Windows(Ctx& x) {
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 3; ++col) {
      const float wx = x.W * (0.1f + col * 0.3f), wy = x.H * (0.14f + row * 0.2f);
      // The frame is a larger rectangle under the pane, which leaves a border of 6 pixels on each
      // side.
      x.c.FillRect(wx - 6, wy - 6, x.W * 0.2f + 12, x.H * 0.15f + 12, x.Wall().Darker(0.3f));
      x.c.FillRect(wx, wy, x.W * 0.2f, x.H * 0.15f, x.Sky().Mix(x.Accent(), 0.3f));
      x.c.Line({wx + x.W * 0.1f, wy}, {wx + x.W * 0.1f, wy + x.H * 0.15f}, 3,
               x.Wall().Darker(0.3f));
    }
  }
}

void Shelves(Ctx& x) {
  const Color wood = x.Dark().Mix(x.Floor(), 0.4f);
  const float top = x.H * 0.08f, bottom = x.H * 0.68f;
  x.c.FillRect(x.W * 0.03f, top, x.W * 0.94f, bottom - top, wood);
  const int rows = 6;
  const float rowH = (bottom - top) / rows;
  for (int r = 0; r < rows; ++r) {
    const float shelfY = top + (r + 1) * rowH;
    float bx = x.W * 0.06f;
    // Books are added until the row is full, so their count, and with it the amount of random
    // numbers used, depends on the drawn widths. The width is at least 14, which makes the loop
    // end and keeps the band below, bw - 8, wider than zero.
    while (bx < x.W * 0.92f) {
      const float bw = x.rng.Uniform(14, 30);
      const float bh = rowH * x.rng.Uniform(0.6f, 0.88f);
      const Color spine = Color{x.rng.Uniform(0.25f, 0.8f), x.rng.Uniform(0.15f, 0.55f),
                                x.rng.Uniform(0.15f, 0.5f), 1};
      // shelfY - 8 is the top of the board, so books of different heights all stand on it. The 2
      // pixels taken off the width separate neighbours.
      x.c.FillRect(bx, shelfY - 8 - bh, bw - 2, bh, spine);
      x.c.FillRect(bx + 3, shelfY - 8 - bh * 0.8f, bw - 8, 3, x.Accent().WithAlpha(0.7f));
      bx += bw;
    }
    x.c.FillRect(x.W * 0.03f, shelfY - 8, x.W * 0.94f, 10, wood.Darker(0.3f));
  }
}

void Lamps(Ctx& x) {
  for (int i = 0; i < 3; ++i) {
    const float lx = x.W * (0.2f + i * 0.3f), ly = x.H * x.rng.Uniform(0.12f, 0.2f);
    x.c.Line({lx, 0}, {lx, ly}, 2, x.Dark());
    x.c.Glow({lx, ly + 14}, x.W * 0.18f, x.Accent().WithAlpha(0.45f));
    x.c.FillPolygon({{lx - 22, ly + 16}, {lx, ly - 4}, {lx + 22, ly + 16}}, x.Dark().Lighter(0.2f));
    x.c.FillCircle({lx, ly + 20}, 8, x.Accent().Lighter(0.6f));
  }
}

void Chandelier(Ctx& x) {
  const Point c{x.W * 0.5f, x.H * 0.16f};
  x.c.Line({c.x, 0}, c, 3, x.Accent().Darker(0.3f));
  x.c.Glow(c, x.W * 0.35f, x.Accent().WithAlpha(0.4f));
  x.c.FillEllipse(c, x.W * 0.16f, x.H * 0.018f, x.Accent().Darker(0.2f));
  for (int i = 0; i < 9; ++i) {
    // The angle runs from 0 to pi, which puts nine lights from the left rim to the right one. The
    // sine lowers the middle ones by up to 0.03 of the height, so they follow the front of the
    // ring.
    const float a = i / 8.0f * kPi;
    const Point p{c.x - std::cos(a) * x.W * 0.16f, c.y + std::sin(a) * x.H * 0.03f};
    x.c.FillCircle(p, 6, x.Accent().Lighter(0.7f));
    x.c.Line(p, {p.x, p.y + 16}, 2, x.Accent().Lighter(0.3f));
  }
}

void Plants(Ctx& x) {
  for (int cluster = 0; cluster < 6; ++cluster) {
    const float cx = x.rng.Uniform(0, x.W), cy = x.H * x.rng.Uniform(0.62f, 0.85f);
    for (int k = 0; k < 10; ++k) {
      const Color leaf = Color{x.rng.Uniform(0.15f, 0.35f), x.rng.Uniform(0.45f, 0.7f),
                               x.rng.Uniform(0.2f, 0.35f), 0.95f};
      x.c.FillEllipse({cx + x.rng.Uniform(-60, 60), cy + x.rng.Uniform(-40, 30)},
                      x.rng.Uniform(14, 30), x.rng.Uniform(8, 16), leaf);
    }
    // Blossoms come after all leaves of the cluster so that none is hidden by its own leaves.
    for (int k = 0; k < 3; ++k) {
      x.c.FillCircle({cx + x.rng.Uniform(-50, 50), cy + x.rng.Uniform(-50, 10)},
                     x.rng.Uniform(6, 11), x.Accent().Mix({1, 1, 1, 1}, x.rng.Uniform(0, 0.4f)));
    }
  }
}

void Glasshouse(Ctx& x) {
  const Color frame = Color{1, 1, 1, 0.55f};
  for (int i = 0; i <= 8; ++i) {
    const float px = x.W * i / 8.0f;
    // The posts meet the sloping roof lines drawn below: the middle post, i = 4, starts at 0.08 of
    // the height, and each step outwards adds 0.02 up to 0.16 at the walls. Change the slope in
    // both places.
    x.c.Line({px, x.H * 0.08f + std::abs(i - 4) * x.H * 0.02f}, {px, x.H * 0.7f}, 3, frame);
  }
  for (float py : {0.25f, 0.45f}) x.c.Line({0, x.H * py}, {x.W, x.H * py}, 3, frame);
  x.c.Line({0, x.H * 0.16f}, {x.W * 0.5f, x.H * 0.08f}, 3, frame);
  x.c.Line({x.W * 0.5f, x.H * 0.08f}, {x.W, x.H * 0.16f}, 3, frame);
}

void Table(Ctx& x) {
  const float top = x.H * 0.64f;
  x.c.FillPolygon(
      {{x.W * 0.12f, top}, {x.W * 0.88f, top}, {x.W, top + x.H * 0.1f}, {0, top + x.H * 0.1f}},
      Color{0.96f, 0.94f, 0.9f, 1});
  x.c.FillRect(0, top + x.H * 0.1f, x.W, x.H * 0.03f, Color{0.85f, 0.82f, 0.78f, 1});
  for (int i = 0; i < 3; ++i) {
    const float cx = x.W * (0.3f + i * 0.2f);
    x.c.FillRect(cx - 5, top - 50, 10, 46, Color{1, 0.98f, 0.9f, 1});
    x.c.Glow({cx, top - 58}, 50, x.Accent().WithAlpha(0.6f));
    // The flame reaches 10 pixels below its centre, to top - 48, so it overlaps the candle, which
    // begins at top - 50.
    x.c.FillEllipse({cx, top - 58}, 5, 10, Color::Hex("#ffd27a"));
  }
}

void Counter(Ctx& x) {
  const float top = x.H * 0.6f;
  x.c.FillRect(0, top, x.W, x.H * 0.1f, x.Wall().Darker(0.25f));
  x.c.FillRect(0, top - 10, x.W, 14, x.Wall().Lighter(0.3f));
  for (int i = 0; i < 4; ++i) {
    const float cx = x.W * (0.15f + i * 0.23f);
    x.c.FillEllipse({cx, top - 30}, 44, 28, Color::Hex("#9aa3ad"));
    x.c.FillRect(cx - 44, top - 34, 88, 6, Color::Hex("#7d858e"));
    // Three faint puffs climb to the right above each pot, 16 pixels sideways and 10 pixels up
    // from one to the next.
    for (int s = 0; s < 3; ++s) {
      x.c.FillEllipse({cx - 16 + s * 16, top - 80 - s * 10}, 10, 16, Color{1, 1, 1, 0.18f});
    }
  }
  for (int i = 0; i < 7; ++i) {
    const float ux = x.W * (0.12f + i * 0.12f);
    x.c.Line({ux, x.H * 0.06f}, {ux, x.H * 0.2f}, 4, Color::Hex("#8b939c"));
    x.c.FillCircle({ux, x.H * 0.21f}, 12, Color::Hex("#8b939c"));
  }
}

void Road(Ctx& x) {
  const float horizon = x.H * 0.52f;
  x.c.FillPolygon(
      {{x.W * 0.47f, horizon}, {x.W * 0.53f, horizon}, {x.W * 0.95f, x.H}, {x.W * 0.05f, x.H}},
      x.Dark().Lighter(0.15f));
  for (int i = 0; i < 8; ++i) {
    const float t0 = i / 8.0f, t1 = t0 + 0.05f;
    // Squaring the distance gives the perspective. The first mark covers only 0.25 percent of the
    // road's depth, while the last, from t = 0.875 to 0.925, covers about 9 percent. The width of
    // the marks grows with t as well.
    const float y0 = horizon + (x.H - horizon) * t0 * t0, y1 = horizon + (x.H - horizon) * t1 * t1;
    x.c.FillPolygon({{x.W * 0.5f - 2 - 6 * t0, y0},
                     {x.W * 0.5f + 2 + 6 * t0, y0},
                     {x.W * 0.5f + 2 + 6 * t1, y1},
                     {x.W * 0.5f - 2 - 6 * t1, y1}},
                    Color{1, 0.95f, 0.7f, 0.8f});
  }
  for (int i = 0; i < 10; ++i) {
    const float t = x.rng.Uniform(0.1f, 1);
    const float ty = horizon + (x.H - horizon) * t * t;
    const float side = (i % 2 ? 1 : -1);
    // The road's edge lies 0.03 + 0.42 * t * t of the width from the centre. The tree's axis stays
    // at least 0.05 of the width beyond that, and i decides the side, so the trees alternate.
    const float tx = x.W * 0.5f + side * (x.W * 0.08f + x.W * 0.5f * t * t + 40 * t);
    const float h = 60 + 300 * t;
    x.c.FillPolygon({{tx - h * 0.25f, ty}, {tx, ty - h}, {tx + h * 0.25f, ty}},
                    x.Floor().Mix(x.Dark(), 0.5f));
  }
}

void Stalls(Ctx& x) {
  for (int i = 0; i < 3; ++i) {
    const float cx = x.W * (0.18f + i * 0.32f), top = x.H * 0.42f;
    const Color stripe = i == 1   ? Color::Hex("#d9534f")
                         : i == 2 ? Color::Hex("#3b7dd8")
                                  : Color::Hex("#e8a33b");
    for (int s = 0; s < 6; ++s) {
      // Six wedges share the tip of the roof and are 37 pixels wide at the lower edge, running
      // from cx - 110 to cx + 112. Odd ones take the stall's colour and even ones are white.
      x.c.FillPolygon(
          {{cx, top}, {cx - 110 + s * 37, top + 90}, {cx - 110 + (s + 1) * 37, top + 90}},
          s % 2 ? stripe : Color{1, 1, 1, 1});
    }
    x.c.FillRect(cx - 100, top + 90, 6, 170, x.Dark());
    x.c.FillRect(cx + 94, top + 90, 6, 170, x.Dark());
    x.c.FillRect(cx - 110, top + 190, 220, 40, x.Floor().Lighter(0.2f));
    for (int k = 0; k < 6; ++k) {
      x.c.FillCircle(
          {cx - 80 + k * 32, top + 180}, 13,
          Color{x.rng.Uniform(0.6f, 1), x.rng.Uniform(0.3f, 0.8f), x.rng.Uniform(0.1f, 0.4f), 1});
    }
  }
}

void Bunting(Ctx& x) {
  for (int line = 0; line < 2; ++line) {
    const float y0 = x.H * (0.1f + line * 0.12f);
    for (int i = 0; i < 14; ++i) {
      const float t = i / 13.0f;
      const float px = x.W * t, py = y0 + std::sin(t * kPi) * x.H * 0.05f;
      const Color flag{x.rng.Uniform(0.5f, 1), x.rng.Uniform(0.3f, 0.9f), x.rng.Uniform(0.3f, 0.9f),
                       1};
      x.c.FillPolygon({{px - 18, py}, {px + 18, py}, {px, py + 40}}, flag);
    }
    // The string is made of 40 short straight pieces along the same sine sag that places the
    // flags. Both formulas must stay alike, or the flags come off the string. It is painted last,
    // over their upper edges.
    for (int i = 0; i < 40; ++i) {
      const float t0 = i / 40.0f, t1 = (i + 1) / 40.0f;
      x.c.Line({x.W * t0, y0 + std::sin(t0 * kPi) * x.H * 0.05f},
               {x.W * t1, y0 + std::sin(t1 * kPi) * x.H * 0.05f}, 2, x.Dark());
    }
  }
}

void Petals(Ctx& x) {
  for (int i = 0; i < 60; ++i) {
    x.c.FillEllipse({x.rng.Uniform(0, x.W), x.rng.Uniform(0, x.H)}, x.rng.Uniform(4, 9),
                    x.rng.Uniform(2, 5),
                    Color{1, x.rng.Uniform(0.6f, 0.85f), x.rng.Uniform(0.7f, 0.9f), 0.8f});
  }
}

void Ring(Ctx& x) {
  const float top = x.H * 0.62f;
  x.c.FillPolygon(
      {{x.W * 0.1f, top}, {x.W * 0.9f, top}, {x.W, top + x.H * 0.12f}, {0, top + x.H * 0.12f}},
      Color::Hex("#cfc6b8"));
  x.c.FillRect(0, top + x.H * 0.12f, x.W, x.H * 0.05f, Color::Hex("#8a2f2f"));
  for (float px : {0.1f, 0.9f})
    x.c.FillRect(x.W * px - 8, top - x.H * 0.2f, 16, x.H * 0.2f, Color::Hex("#c9c9c9"));
  // The ropes lie 0.05, 0.11 and 0.17 of the height above the floor, below the tops of the posts
  // at 0.2.
  for (int r = 0; r < 3; ++r) {
    const float py = top - x.H * (0.05f + r * 0.06f);
    x.c.Line({x.W * 0.1f, py}, {x.W * 0.9f, py}, 6,
             r == 1 ? Color::Hex("#ffffff") : Color::Hex("#c0392b"));
  }
}

// Widths are shares of the canvas but heights are fixed pixels, so the car's proportions change
// with the picture's size. The two window panes end at 0.49 and start at 0.51, which leaves a
// pillar of body colour between them.
void Car(Ctx& x) {
  const float base = x.H * 0.72f;
  const Color body = x.Accent().Mix(x.Dark(), 0.6f);
  x.c.FillRoundRect(x.W * 0.12f, base - 110, x.W * 0.76f, 90, 30, body);
  x.c.FillPolygon({{x.W * 0.28f, base - 108},
                   {x.W * 0.36f, base - 180},
                   {x.W * 0.64f, base - 180},
                   {x.W * 0.74f, base - 108}},
                  body);
  x.c.FillPolygon({{x.W * 0.32f, base - 112},
                   {x.W * 0.38f, base - 168},
                   {x.W * 0.49f, base - 168},
                   {x.W * 0.49f, base - 112}},
                  x.Sky().Lighter(0.3f));
  x.c.FillPolygon({{x.W * 0.51f, base - 112},
                   {x.W * 0.51f, base - 168},
                   {x.W * 0.62f, base - 168},
                   {x.W * 0.7f, base - 112}},
                  x.Sky().Lighter(0.3f));
  for (float wx : {0.27f, 0.73f}) {
    x.c.FillCircle({x.W * wx, base - 20}, 38, Color::Hex("#1b1b1b"));
    x.c.FillCircle({x.W * wx, base - 20}, 16, Color::Hex("#9a9a9a"));
  }
  x.c.Glow({x.W * 0.88f, base - 70}, 90, Color{1, 0.95f, 0.7f, 0.5f});
}

// Painted from back to front: window, headboard, mattress, pillow and blanket.
void Bed(Ctx& x) {
  ArchWindow(x, x.W * 0.3f, x.H * 0.14f, x.W * 0.26f, x.H * 0.36f);
  const float top = x.H * 0.6f;
  x.c.FillRoundRect(x.W * 0.45f, top - x.H * 0.12f, x.W * 0.5f, x.H * 0.14f, 20,
                    x.Dark().Mix(x.Floor(), 0.5f));
  x.c.FillRoundRect(x.W * 0.42f, top, x.W * 0.58f, x.H * 0.1f, 16, Color{0.95f, 0.93f, 0.97f, 1});
  x.c.FillRoundRect(x.W * 0.5f, top - 30, x.W * 0.2f, 50, 20, Color{1, 1, 1, 1});
  x.c.FillRect(x.W * 0.42f, top + x.H * 0.06f, x.W * 0.58f, x.H * 0.04f,
               x.Accent().Mix(x.Wall(), 0.5f));
}

void WallClock(Ctx& x) {
  const Point c{x.W * 0.5f, x.H * 0.26f};
  x.c.FillCircle(c, x.W * 0.13f, x.Accent().Darker(0.3f));
  x.c.FillCircle(c, x.W * 0.115f, Color::Hex("#fbf4e4"));
  for (int i = 0; i < 12; ++i) {
    const float a = i / 12.0f * 2 * kPi;
    // Sine for x and minus cosine for y start the dots at twelve and go clockwise: i = 3 lands at
    // the right, i = 6 at the bottom.
    x.c.FillCircle({c.x + std::sin(a) * x.W * 0.095f, c.y - std::cos(a) * x.W * 0.095f}, 4,
                   x.Dark());
  }
  x.c.Line(c, {c.x, c.y - x.W * 0.08f}, 5, x.Dark());
  x.c.Line(c, {c.x + x.W * 0.05f, c.y + x.W * 0.02f}, 6, x.Dark());
}

void Rain(Ctx& x) {
  for (int i = 0; i < 320; ++i) {
    // Drops lean right by 0.3 of their length, at most 15 pixels, so some start left of the canvas
    // to keep that edge from looking dry.
    const float px = x.rng.Uniform(-50, x.W), py = x.rng.Uniform(0, x.H),
                len = x.rng.Uniform(20, 50);
    x.c.Line({px, py}, {px + len * 0.3f, py + len}, 1.5f,
             Color{0.8f, 0.85f, 1, x.rng.Uniform(0.2f, 0.5f)});
  }
}

void Fog(Ctx& x) {
  for (int i = 0; i < 8; ++i) {
    // Each bank is 1.2 times as wide as the picture and very faint; the fog comes from several of
    // them overlapping.
    x.c.FillEllipse({x.rng.Uniform(0, x.W), x.H * x.rng.Uniform(0.4f, 0.8f)}, x.W * 0.6f,
                    x.H * 0.04f, Color{1, 1, 1, 0.12f});
  }
}

// Each sparkle is two thin rhombi, one upright and one lying, which cross into a four-pointed
// star. RenderPicture also calls this itself for illustrations and cards, so naming the motif
// there adds a second set.
void Sparkles(Ctx& x) {
  for (int i = 0; i < 26; ++i) {
    const Point p{x.rng.Uniform(0, x.W), x.rng.Uniform(0, x.H * 0.8f)};
    const float r = x.rng.Uniform(6, 16);
    const Color c = Color{1, 1, 0.9f, x.rng.Uniform(0.5f, 0.95f)};
    x.c.FillPolygon(
        {{p.x, p.y - r}, {p.x + r * 0.25f, p.y}, {p.x, p.y + r}, {p.x - r * 0.25f, p.y}}, c);
    x.c.FillPolygon(
        {{p.x - r, p.y}, {p.x, p.y - r * 0.25f}, {p.x + r, p.y}, {p.x, p.y + r * 0.25f}}, c);
  }
}

void Hearts(Ctx& x) {
  for (int i = 0; i < 10; ++i) {
    const Point p{x.rng.Uniform(0, x.W), x.rng.Uniform(0, x.H * 0.7f)};
    const float r = x.rng.Uniform(10, 22);
    const Color c = Color{1, 0.55f, 0.65f, 0.6f};
    // The two lobes, with radius 0.55 r at 0.5 r to each side, overlap slightly in the middle. The
    // triangle joins them at their outer edges and comes to a point 1.2 r below the centre.
    x.c.FillCircle({p.x - r * 0.5f, p.y}, r * 0.55f, c);
    x.c.FillCircle({p.x + r * 0.5f, p.y}, r * 0.55f, c);
    x.c.FillPolygon({{p.x - r * 1.02f, p.y + r * 0.15f},
                     {p.x + r * 1.02f, p.y + r * 0.15f},
                     {p.x, p.y + r * 1.2f}},
                    c);
  }
}

void WallPanels(Ctx& x) {
  for (int i = 0; i < 4; ++i) {
    const float px = x.W * (0.04f + i * 0.24f);
    x.c.FillRoundRect(px, x.H * 0.1f, x.W * 0.2f, x.H * 0.5f, 10, x.Wall().Lighter(0.08f));
    // A slightly darker panel inset by 10 pixels leaves the lighter one showing as a moulding
    // around it.
    x.c.FillRoundRect(px + 10, x.H * 0.1f + 10, x.W * 0.2f - 20, x.H * 0.5f - 20, 8,
                      x.Wall().Darker(0.05f));
  }
}

// Maps the motif names of the art list to their drawing functions; a new motif works only once it
// is entered here. The table is built on the first call and then reused.
const std::map<std::string, std::function<void(Ctx&)>, std::less<>>& Motifs() {
  static const std::map<std::string, std::function<void(Ctx&)>, std::less<>> motifs = {
      {"stars", Stars},       {"sun", Sun},
      {"clouds", Clouds},     {"hills", Hills},
      {"manor", Manor},       {"gate", Gate},
      {"floor", FloorBoards}, {"arches", Arches},
      {"windows", Windows},   {"shelves", Shelves},
      {"lamps", Lamps},       {"chandelier", Chandelier},
      {"plants", Plants},     {"glasshouse", Glasshouse},
      {"table", Table},       {"counter", Counter},
      {"road", Road},         {"stalls", Stalls},
      {"bunting", Bunting},   {"petals", Petals},
      {"ring", Ring},         {"car", Car},
      {"bed", Bed},           {"clock", WallClock},
      {"rain", Rain},         {"fog", Fog},
      {"sparkles", Sparkles}, {"hearts", Hearts},
      {"panels", WallPanels},
  };
  return motifs;
}

// Motifs are painted in the order of the recipe, so later ones cover earlier ones. A name missing
// from the table is passed over silently, and LoadArtList does not check motif names, so a
// misspelt one shows only in the picture.
void DrawMotifs(Ctx& x) {
  for (const std::string& name : x.recipe.motifs) {
    // Handled apart from the table because it changes what is already on the canvas. Motifs listed
    // after it are not dimmed.
    if (name == "vignette") {
      x.c.Vignette(0.55f);
      continue;
    }
    const auto it = Motifs().find(name);
    if (it != Motifs().end()) it->second(x);
  }
}

// A person: coat, head, hair, optional hat and glasses. Sized to the canvas height.
void DrawFigure(Canvas& c, const FigureRecipe& f) {
  // The sizes below are shares of this height. At scale 1 on a canvas 1280 high it is 1024 pixels,
  // which gives a head radius of about 87.
  const float H = static_cast<float>(c.Height()) * 0.8f * f.scale;
  const float cx = c.Width() * f.x, feet = c.Height() * f.feet;
  const float headR = H * 0.085f;
  // Places the top of the bare head exactly H above the feet; hair and hats rise above that.
  const float headY = feet - H + headR;
  const float shoulder = headY + headR * 1.6f;
  const Color shade = f.coat.Darker(0.25f);
  if (f.dress) {
    c.FillPolygon({{cx - H * 0.11f, shoulder},
                   {cx + H * 0.11f, shoulder},
                   {cx + H * 0.3f, feet},
                   {cx - H * 0.3f, feet}},
                  f.coat);
    c.FillPolygon({{cx - H * 0.08f, shoulder + H * 0.22f},
                   {cx + H * 0.08f, shoulder + H * 0.22f},
                   {cx + H * 0.28f, feet},
                   {cx + H * 0.12f, feet}},
                  shade);
  } else {
    // The legs go first, and the coat's hem covers their upper ends: they are 0.32 H long and the
    // coat stops 0.28 H above the feet, so they overlap by 0.04 H.
    c.FillRect(cx - H * 0.08f, feet - H * 0.32f, H * 0.07f, H * 0.32f, shade.Darker(0.3f));
    c.FillRect(cx + H * 0.01f, feet - H * 0.32f, H * 0.07f, H * 0.32f, shade.Darker(0.3f));
    c.FillPolygon({{cx - H * 0.15f, shoulder},
                   {cx + H * 0.15f, shoulder},
                   {cx + H * 0.13f, feet - H * 0.28f},
                   {cx - H * 0.13f, feet - H * 0.28f}},
                  f.coat);
    c.FillPolygon(
        {{cx - H * 0.035f, shoulder}, {cx + H * 0.035f, shoulder}, {cx, shoulder + H * 0.14f}},
        Color{0.96f, 0.96f, 0.96f, 1});
  }
  c.FillRoundRect(cx - H * 0.19f, shoulder, H * 0.06f, H * 0.3f, H * 0.03f, shade);
  c.FillRoundRect(cx + H * 0.13f, shoulder, H * 0.06f, H * 0.3f, H * 0.03f, shade);
  // The neck is painted before the head, which hides its upper end.
  c.FillRect(cx - headR * 0.35f, headY + headR * 0.8f, headR * 0.7f, headR * 0.8f,
             f.skin.Darker(0.08f));
  // Long hair must come before the face so that it hangs behind it. The cap of hair painted after
  // the face is shared by all styles, and an unknown hairstyle gets just that.
  if (f.hairstyle == "long") {
    c.FillRoundRect(cx - headR * 1.15f, headY - headR * 0.9f, headR * 2.3f, headR * 3.2f, headR,
                    f.hair);
  }
  c.FillCircle({cx, headY}, headR, f.skin);
  c.FillEllipse({cx, headY - headR * 0.45f}, headR * 1.08f, headR * 0.68f, f.hair);
  if (f.hairstyle == "bun") c.FillCircle({cx, headY - headR * 1.2f}, headR * 0.45f, f.hair);
  // The eyes have to follow the hair: its ellipse reaches down to 0.23 headR below the head's
  // centre, past the eye line at 0.1.
  const float eyeDx = headR * 0.38f, eyeY = headY + headR * 0.1f;
  c.FillEllipse({cx - eyeDx, eyeY}, headR * 0.09f, headR * 0.13f, Color::Hex("#2a2022"));
  c.FillEllipse({cx + eyeDx, eyeY}, headR * 0.09f, headR * 0.13f, Color::Hex("#2a2022"));
  c.Line({cx - headR * 0.2f, headY + headR * 0.5f}, {cx + headR * 0.2f, headY + headR * 0.5f}, 2,
         Color::Hex("#b5615f"));
  if (f.glasses) {
    for (float dx : {-eyeDx, eyeDx}) {
      c.FillCircle({cx + dx, eyeY}, headR * 0.26f, Color{1, 1, 1, 0.25f});
    }
    // The bridge joins the inner rims of the lenses, from -0.12 to 0.12 headR around the centre.
    c.Line({cx - eyeDx + headR * 0.26f, eyeY}, {cx + eyeDx - headR * 0.26f, eyeY}, 2,
           Color::Hex("#3a3030"));
  }
  // Hats come last so that they cover the hair. An unknown hat name draws nothing.
  if (f.hat == "top") {
    c.FillRect(cx - headR * 1.3f, headY - headR * 0.95f, headR * 2.6f, headR * 0.25f,
               Color::Hex("#1d1d22"));
    c.FillRect(cx - headR * 0.8f, headY - headR * 2.1f, headR * 1.6f, headR * 1.2f,
               Color::Hex("#1d1d22"));
  } else if (f.hat == "chef") {
    c.FillRect(cx - headR * 0.8f, headY - headR * 1.5f, headR * 1.6f, headR * 0.8f,
               Color{1, 1, 1, 1});
    c.FillCircle({cx, headY - headR * 1.7f}, headR * 0.9f, Color{1, 1, 1, 1});
  } else if (f.hat == "cap" || f.hat == "police") {
    // The police cap has a fixed colour and a badge, while a plain cap takes a darker tone of the
    // coat.
    const Color capColor = f.hat == "police" ? Color::Hex("#1f2d4d") : f.coat.Darker(0.3f);
    c.FillEllipse({cx, headY - headR * 0.65f}, headR * 1.05f, headR * 0.55f, capColor);
    c.FillRect(cx - headR * 1.3f, headY - headR * 0.55f, headR * 2.6f, headR * 0.22f,
               capColor.Darker(0.3f));
    if (f.hat == "police")
      c.FillCircle({cx, headY - headR * 0.8f}, headR * 0.18f, Color::Hex("#f2c46d"));
  }
}

// Objects stand on a soft shadow, centred in a transparent picture.
void DrawObject(Ctx& x) {
  const float W = x.W, H = x.H;
  const Point c{W * 0.5f, H * 0.48f};
  // The shadow is painted for each object before its shape is chosen, so an unknown object name
  // gives a picture with the shadow alone.
  x.c.FillEllipse({c.x, H * 0.82f}, W * 0.34f, H * 0.03f, Color{0, 0, 0, 0.25f});
  const Color accent = x.Accent(), dark = x.Dark(), paper = Color::Hex("#f7efdc");
  const std::string& o = x.recipe.object;
  // Three objects share one sheet of paper with lines of writing: the ledger adds a cover 14
  // pixels wider on each side, the letter a seal and the recipe a coloured strip along the top.
  if (o == "letter" || o == "recipe" || o == "ledger") {
    const float w = W * (o == "ledger" ? 0.8f : 0.7f), h = H * 0.6f;
    if (o == "ledger")
      x.c.FillRoundRect(c.x - w / 2 - 14, c.y - h / 2 - 14, w + 28, h + 28, 12,
                        x.Pal(1, "#5b3a2e"));
    x.c.FillRoundRect(c.x - w / 2, c.y - h / 2, w, h, 8, paper);
    for (int i = 0; i < 11; ++i) {
      // Eleven lines run from 60 pixels below the top of the sheet to 40 above its bottom. On a
      // picture 720 high the sheet is 432 high and the lines are 33.2 apart.
      const float ly = c.y - h / 2 + 60 + i * (h - 100) / 10;
      // The last line is short, like the end of a paragraph, and uses no random number.
      const float len = w * (i == 10 ? 0.4f : x.rng.Uniform(0.6f, 0.8f));
      x.c.Line({c.x - w / 2 + 36, ly}, {c.x - w / 2 + 36 + len, ly}, 3, dark.WithAlpha(0.55f));
    }
    if (o == "letter") x.c.FillCircle({c.x + w * 0.3f, c.y + h * 0.38f}, 26, Color::Hex("#b23a3a"));
    if (o == "recipe") x.c.FillRect(c.x - w / 2, c.y - h / 2, w, 30, accent);
  } else if (o == "keys") {
    for (int i = 0; i < 5; ++i) {
      const float kx = W * (0.16f + i * 0.17f), ky = H * (0.35f + (i % 2) * 0.12f);
      const Color metal = accent.Mix(Color::Hex("#c9c9c9"), i * 0.18f);
      for (int k = 0; k < 24; ++k) {  // the ring of the bow
        const float a0 = k / 24.0f * 2 * kPi, a1 = (k + 1) / 24.0f * 2 * kPi;
        x.c.Line({kx + std::cos(a0) * 20, ky + std::sin(a0) * 20},
                 {kx + std::cos(a1) * 20, ky + std::sin(a1) * 20}, 12, metal);
      }
      // The shank begins at the ring's outer edge: radius 20 plus half the line width of 12 makes
      // 26.
      x.c.Line({kx, ky + 26}, {kx, ky + 150}, 12, metal);
      x.c.FillRect(kx, ky + 120, 26, 10, metal);
      x.c.FillRect(kx, ky + 140, 18, 10, metal);
      x.c.Glow({kx, ky + 60}, 90, accent.WithAlpha(0.25f));
    }
  } else if (o == "watch") {
    x.c.Line({c.x, c.y - W * 0.32f}, {c.x + W * 0.2f, c.y - W * 0.55f}, 6, accent.Darker(0.2f));
    x.c.FillCircle({c.x, c.y - W * 0.31f}, 18, accent.Darker(0.2f));
    x.c.FillCircle(c, W * 0.3f, accent.Darker(0.25f));
    x.c.FillCircle(c, W * 0.26f, paper);
    for (int i = 0; i < 12; ++i) {
      const float a = i / 12.0f * 2 * kPi;
      x.c.FillCircle({c.x + std::sin(a) * W * 0.21f, c.y - std::cos(a) * W * 0.21f}, 5, dark);
    }
    // The hour hand is shorter and thicker than the minute hand, which points almost at twelve.
    x.c.Line(c, {c.x - W * 0.09f, c.y - W * 0.12f}, 6, dark);
    x.c.Line(c, {c.x + W * 0.02f, c.y - W * 0.19f}, 4, dark);
  } else if (o == "book") {
    x.c.FillRoundRect(c.x - W * 0.3f, c.y - H * 0.28f, W * 0.6f, H * 0.56f, 10,
                      x.Pal(1, "#1f1f2b"));
    // The darker spine is painted over the cover and hides its rounded left corners.
    x.c.FillRect(c.x - W * 0.3f, c.y - H * 0.28f, 26, H * 0.56f, x.Pal(1, "#1f1f2b").Darker(0.4f));
    x.c.FillRoundRect(c.x - W * 0.15f, c.y - H * 0.12f, W * 0.36f, H * 0.1f, 8,
                      accent.WithAlpha(0.85f));
  } else if (o == "packet") {
    x.c.FillPolygon({{c.x - W * 0.25f, c.y - H * 0.25f},
                     {c.x + W * 0.25f, c.y - H * 0.25f},
                     {c.x + W * 0.28f, c.y + H * 0.25f},
                     {c.x - W * 0.28f, c.y + H * 0.25f}},
                    Color::Hex("#d9c39a"));
    // A flower built from the back: a base disc, six petals around it whose centres lie 0.12 W
    // out, and the yellow heart on top.
    x.c.FillCircle({c.x, c.y - H * 0.02f}, W * 0.14f, accent);
    for (int i = 0; i < 6; ++i) {
      const float a = i / 6.0f * 2 * kPi;
      x.c.FillEllipse({c.x + std::cos(a) * W * 0.12f, c.y - H * 0.02f + std::sin(a) * W * 0.12f},
                      W * 0.07f, W * 0.07f, accent.Lighter(0.3f));
    }
    x.c.FillCircle({c.x, c.y - H * 0.02f}, W * 0.05f, Color::Hex("#f6e27a"));
  } else if (o == "photo") {
    x.c.FillRect(c.x - W * 0.33f, c.y - H * 0.27f, W * 0.66f, H * 0.5f, Color{1, 1, 1, 1});
    x.c.FillRect(c.x - W * 0.29f, c.y - H * 0.24f, W * 0.58f, H * 0.36f, Color::Hex("#b79c7a"));
    FigureRecipe f;
    // The feet land at 0.48 + 0.12 = 0.6 of the height, the lower edge of the brown image area. At
    // this scale the bun ends at about 0.245, just under the area's upper edge at 0.24, so a
    // larger figure would stick out of the photo.
    f.x = 0.5f, f.feet = (c.y + H * 0.12f) / H, f.scale = 0.42f, f.dress = true,
    f.hairstyle = "bun";
    f.coat = Color::Hex("#6b4f3b"), f.hair = Color::Hex("#3b2a20");
    DrawFigure(x.c, f);
  } else if (o == "plates") {
    for (int i = 0; i < 3; ++i) {
      const Point p{W * (0.22f + i * 0.28f), c.y + (i == 1 ? -H * 0.06f : H * 0.04f)};
      x.c.FillEllipse(p, W * 0.13f, W * 0.08f, Color{1, 1, 1, 1});
      const Color food = i == 0   ? Color::Hex("#e3b35b")
                         : i == 1 ? Color::Hex("#a8733a")
                                  : Color::Hex("#8e5aa8");
      x.c.FillEllipse({p.x, p.y - 6}, W * 0.07f, W * 0.045f, food);
    }
  } else if (o == "truck") {
    x.c.FillRoundRect(W * 0.1f, c.y - 40, W * 0.5f, 120, 14, accent);
    // The cab overlaps the load box a little and ends level with it, 80 pixels below the centre,
    // where the wheels then cover the lower edge.
    x.c.FillRoundRect(W * 0.58f, c.y - 110, W * 0.3f, 190, 18, accent.Darker(0.15f));
    x.c.FillRoundRect(W * 0.63f, c.y - 95, W * 0.2f, 70, 10, Color::Hex("#bcd4e6"));
    for (float wx : {0.22f, 0.72f}) {
      x.c.FillCircle({W * wx, c.y + 90}, 42, Color::Hex("#1b1b1b"));
      x.c.FillCircle({W * wx, c.y + 90}, 16, Color::Hex("#9a9a9a"));
    }
    x.c.Glow({W * 0.92f, c.y - 20}, 110, Color{1, 0.95f, 0.7f, 0.6f});
  }
}

// A wardrobe thumbnail: a card with the item's shape, centred unless a caption sits below it
// (the wardrobe names its items itself, from the catalogue).
void DrawThumbItem(Ctx& x) {
  const float W = x.W, H = x.H;
  // A caption needs room at the bottom, so the item moves up by 6 percent of the height: 12 pixels
  // on a card of 200.
  const float lift = x.recipe.title.empty() ? 0 : H * 0.06f;
  const Point c{W * 0.5f, H * 0.5f - lift};
  const Color item = x.Accent();
  const std::string& o = x.recipe.object;
  if (o == "outfit") {
    x.c.FillPolygon({{c.x - W * 0.18f, c.y - H * 0.22f},
                     {c.x + W * 0.18f, c.y - H * 0.22f},
                     {c.x + W * 0.36f, c.y - H * 0.08f},
                     {c.x + W * 0.26f, c.y + H * 0.02f},
                     {c.x + W * 0.2f, c.y - H * 0.04f},
                     {c.x + W * 0.2f, c.y + H * 0.26f},
                     {c.x - W * 0.2f, c.y + H * 0.26f},
                     {c.x - W * 0.2f, c.y - H * 0.04f},
                     {c.x - W * 0.26f, c.y + H * 0.02f},
                     {c.x - W * 0.36f, c.y - H * 0.08f}},
                    item);
    x.c.FillPolygon({{c.x - W * 0.07f, c.y - H * 0.22f},
                     {c.x + W * 0.07f, c.y - H * 0.22f},
                     {c.x, c.y - H * 0.1f}},
                    Color{1, 1, 1, 0.9f});
    x.c.Line({c.x, c.y - H * 0.1f}, {c.x, c.y + H * 0.26f}, 2, item.Darker(0.35f));
  } else if (o == "hair") {
    x.c.FillEllipse({c.x, c.y}, W * 0.3f, H * 0.26f, item);
    // The opening for the face sits lower than the hair and ends level with it, 0.26 H below the
    // centre, so the hair colour is left at the top and the sides.
    x.c.FillEllipse({c.x, c.y + H * 0.1f}, W * 0.2f, H * 0.16f, x.Pal(0, "#ffffff"));
    x.c.FillCircle({c.x + W * 0.24f, c.y - H * 0.16f}, W * 0.08f, x.Pal(3, "#e86a92"));
  } else if (o == "face") {
    for (float dx : {-0.15f, 0.15f}) {
      x.c.FillCircle({c.x + W * dx, c.y}, W * 0.13f, item);
      x.c.FillCircle({c.x + W * dx, c.y}, W * 0.1f, Color{0.85f, 0.93f, 1, 1});
    }
    x.c.Line({c.x - W * 0.03f, c.y}, {c.x + W * 0.03f, c.y}, 5, item);
  } else {
    // A background item: a tiny window onto the scene colours.
    x.c.FillRoundRect(W * 0.15f, H * 0.18f - lift, W * 0.7f, H * 0.58f, 12, x.Pal(3, "#333333"));
    // A second canvas is needed because VerticalGradient fills a whole canvas. It is a little
    // smaller than the panel painted before it, which stays visible as a window frame. This branch
    // serves all object names not matched above.
    Canvas inner(static_cast<int>(W * 0.64f), static_cast<int>(H * 0.52f));
    inner.VerticalGradient({x.Accent(), x.Pal(3, "#333333").Lighter(0.4f)});
    const engine::Picture p = inner.ToPicture();
    for (int yy = 0; yy < p.height; ++yy) {
      for (int xx = 0; xx < p.width; ++xx) {
        // Four bytes a pixel, row by row: in a picture 128 wide, the pixel at xx = 2, yy = 1
        // starts at byte (128 + 2) * 4 = 520.
        const std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(yy) * p.width + xx) * 4];
        // The pixel's alpha is passed as coverage and the colour itself is opaque, so the alpha
        // counts once.
        x.c.Blend(static_cast<int>(W * 0.18f) + xx, static_cast<int>(H * 0.21f - lift) + yy,
                  Color{px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, 1}, px[3] / 255.0f);
      }
    }
  }
}

}  // namespace

// Sets both sides for a style. Icons, and styles it does not know, end up at 160 by 160.
void DefaultSize(const std::string& style, int& width, int& height) {
  if (style == "scene" || style == "illustration" || style == "keyart")
    width = 720, height = 1280;
  else if (style == "glyph")
    width = 96, height = 96;
  else if (style == "logo")
    width = 600, height = 220;
  else if (style == "skin")
    width = 64, height = 64;
  else if (style == "figure" || style == "object")
    width = 480, height = 720;
  else if (style == "thumb")
    width = 200, height = 200;
  else if (style == "card")
    width = 680, height = 400;
  else if (style == "button")
    width = 240, height = 96;
  else
    width = 160, height = 160;
}

// Draws one recipe from start to end: it settles the size, sets up the canvas and the generator,
// lets the style choose the layers and returns the finished pixels. Within a style the order of
// calls is the order of the layers. The canvas starts transparent, so styles that paint no
// background, such as figure and object, keep a see-through one.
engine::Picture RenderPicture(const PictureRecipe& recipe, const TextPainter& text) {
  int w = recipe.width, h = recipe.height;
  // Both sides must be given to count. A scene with width 300 and no height becomes 720 by 1280,
  // not 300 by something.
  if (w <= 0 || h <= 0) DefaultSize(recipe.style, w, h);
  Canvas canvas(w, h);
  // Seeding from the name and seed makes each picture independent of the others and of the order
  // they are rendered in. Renaming one changes its random details.
  Random rng(NameHash(recipe.name, recipe.seed));
  Ctx x{canvas, recipe, rng, static_cast<float>(w), static_cast<float>(h)};
  const Color white{1, 1, 1, 1};

  if (IsSkinStyle(recipe.style)) {
    DrawSkinPicture(canvas, recipe, text);
  } else if (recipe.style == "keyart") {
    // A scene softened behind the title screen, darker towards the bottom where the buttons are.
    canvas.VerticalGradient({x.Sky(), x.Wall()});
    DrawMotifs(x);
    // The blur comes after the motifs and before the shade, so it softens the scene only.
    Blur(canvas, 4);
    Canvas shade(w, h);
    // Three evenly spaced stops: clear down to half the height, then rising to 0.85 of the dark
    // colour at the bottom.
    shade.VerticalGradient({Color{0, 0, 0, 0}, Color{0, 0, 0, 0}, x.Dark().WithAlpha(0.85f)});
    const std::vector<float>& over = shade.Pixels();
    std::vector<float>& px = canvas.Pixels();
    // Moves each colour channel towards the shade by the shade's alpha: 0.8 under 0.2 at alpha
    // 0.85 becomes 0.8 - 0.6 * 0.85 = 0.29. Both canvases have the same size, so one index fits
    // both, and the picture's own alpha is left as it is.
    for (std::size_t i = 0; i < px.size(); i += 4)
      for (int c = 0; c < 3; ++c) px[i + c] += (over[i + c] - px[i + c]) * over[i + 3];
  } else if (recipe.style == "scene" || recipe.style == "illustration") {
    canvas.VerticalGradient({x.Sky(), x.Wall()});
    DrawMotifs(x);
    // Figures come after all motifs, so even rain or fog from the recipe lies behind them.
    for (const FigureRecipe& f : recipe.figures) DrawFigure(canvas, f);
    if (recipe.style == "illustration") {
      Sparkles(x);
      // The vignette runs before the caption, so the band and the title keep their full strength.
      canvas.Vignette(0.45f);
      if (!recipe.title.empty()) {
        canvas.FillRect(0, h * 0.86f, w, h * 0.09f, Color{0, 0, 0, 0.62f});
        const float size = text.FitSize(recipe.title, 44, w * 0.9f);
        text.DrawCentred(canvas, recipe.title, w / 2.0f, h * 0.915f, size, white);
      }
    }
    // A scene background carries no caption: the story's place label names the place.
  } else if (recipe.style == "figure") {
    // No name tag: the story's speaker plate names who speaks, in the player's language, and a
    // tag at the figure's feet would sit under the text box's hints.
    for (const FigureRecipe& f : recipe.figures) DrawFigure(canvas, f);
  } else if (recipe.style == "object") {
    DrawObject(x);
  } else if (recipe.style == "thumb") {
    canvas.FillRoundRect(4, 4, w - 8, h - 8, 22, x.Sky());
    // Inset by 6 more pixels than the first card, which leaves a rim in the sky colour.
    canvas.FillRoundRect(10, 10, w - 20, h - 20, 18, x.Wall());
    DrawThumbItem(x);
    if (!recipe.title.empty()) {
      const float size = text.FitSize(recipe.title, 26, w * 0.85f);
      text.DrawCentred(canvas, recipe.title, w / 2.0f, h * 0.9f, size, x.Dark());
    }
  } else if (recipe.style == "card") {
    canvas.VerticalGradient({x.Sky(), x.Wall()});
    DrawMotifs(x);
    Sparkles(x);
    const float size = text.FitSize(recipe.title, 64, w * 0.86f);
    // The same title is painted twice: first a faint black copy 3 pixels to the right and down as
    // a shadow, then the white one over it.
    text.DrawCentred(canvas, recipe.title, w / 2.0f + 3, h * 0.5f + 3, size, Color{0, 0, 0, 0.4f});
    text.DrawCentred(canvas, recipe.title, w / 2.0f, h * 0.5f, size, white);
    if (!recipe.subtitle.empty()) {
      const float sub = text.FitSize(recipe.subtitle, 32, w * 0.86f);
      text.DrawCentred(canvas, recipe.subtitle, w / 2.0f, h * 0.72f, sub, x.Accent().Lighter(0.4f));
    }
  } else if (recipe.style == "button") {
    canvas.FillRoundRect(2, 2, w - 4, h - 4, h / 2.0f, x.Sky());
    // The radius shrinks with the inset, so the rim keeps an even width around the ends.
    canvas.FillRoundRect(6, 6, w - 12, h - 12, h / 2.0f - 4, x.Wall());
    const float size = text.FitSize(recipe.title, h * 0.42f, w * 0.8f);
    // The size is fitted first because the position depends on it: at size 40 on a button 96 high,
    // y is 48 + 14.4 = 62.4.
    text.DrawCentred(canvas, recipe.title, w / 2.0f, h * 0.5f + size * 0.36f, size, x.Dark());
  } else {  // icon
    canvas.FillRoundRect(4, 4, w - 8, h - 8, w * 0.22f, x.Sky());
    // The light is centred at the upper left, so the icon's face shades off towards the lower
    // right.
    canvas.Glow({w * 0.3f, h * 0.25f}, w * 0.8f, x.Wall().WithAlpha(0.7f));
    const float size = text.FitSize(recipe.title, h * 0.55f, w * 0.8f);
    text.DrawCentred(canvas, recipe.title, w / 2.0f, h * 0.5f + size * 0.36f, size, white);
    if (!recipe.subtitle.empty()) {
      const float sub = text.FitSize(recipe.subtitle, h * 0.13f, w * 0.85f);
      text.DrawCentred(canvas, recipe.subtitle, w / 2.0f, h * 0.88f, sub, white.WithAlpha(0.85f));
    }
  }
  return canvas.ToPicture();
}

}  // namespace contentgen
