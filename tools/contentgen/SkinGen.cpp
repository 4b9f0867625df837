// Interface pictures in the game's palette: night plum, rose, blush, cream, ink and gold.
#include "tools/contentgen/SkinGen.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

namespace contentgen {
namespace {

// Paints interface pieces, line icons and a title logo straight onto a canvas, and provides a blur
// that works on any canvas. DrawSkinPicture chooses one of three drawers from the recipe's style;
// for "skin" and "glyph" the recipe's object then names the piece, and a name that matches no
// branch leaves the canvas as it was. Positions come from the canvas's own size, so the caller
// must size it first. Shapes are laid back to front, so the order of calls within a piece decides
// what stays visible.
constexpr float kPi = std::numbers::pi_v<float>;

const Color kPlum = Color::Hex("#2a1f2d");
const Color kDeepRose = Color::Hex("#8e4a66");
const Color kRose = Color::Hex("#c47892");
const Color kBlush = Color::Hex("#f1dce4");
const Color kCream = Color::Hex("#faf4ec");
const Color kInk = Color::Hex("#3c2832");
const Color kGold = Color::Hex("#d9b36c");
const Color kWhite{1, 1, 1, 1};

// A rounded frame: an outline of `line` pixels in `edge` around a fill.
void Frame(Canvas& c, float x, float y, float w, float h, float radius, const Color& fill,
           const Color& edge, float line) {
  // The edge is a full filled shape, not a ring, so the fill must come second to cover its middle.
  // Reducing the radius by the line width keeps the corners concentric: radius 24 with a line of 2
  // gives an inner radius of 22.
  if (line > 0) c.FillRoundRect(x, y, w, h, radius, edge);
  c.FillRoundRect(x + line, y + line, w - 2 * line, h - 2 * line, std::max(1.f, radius - line),
                  fill);
}

// A soft shadow under a rounded box: stacked translucent rounded boxes growing outwards.
void Shadow(Canvas& c, float x, float y, float w, float h, float radius, float blur,
            float strength) {
  // A blur below 1 truncates to zero steps, so the loop is skipped and the division by steps is
  // never reached.
  const int steps = static_cast<int>(blur);
  for (int i = steps; i >= 1; --i) {
    const float grow = static_cast<float>(i);
    // Each layer carries an equal share of the strength, about 0.021 for 0.25 over 12 steps. Near
    // the box all the layers overlap and the shadow is darkest; at the outer limit only the widest
    // one remains. The 0.35 factor shifts the shadow down, 4.2 pixels for a blur of 12.
    c.FillRoundRect(x - grow, y - grow + blur * 0.35f, w + 2 * grow, h + 2 * grow, radius + grow,
                    Color{0.05f, 0.02f, 0.05f, strength / static_cast<float>(steps)});
  }
}

// A button face with light from above: a lighter top half and a darker lower rim.
void Face(Canvas& c, float w, float h, float radius, const Color& base, const Color& edge,
          float line) {
  // The rim reaches down to h while the face ends at h - 2, so two pixels of the darker colour
  // show at the bottom.
  c.FillRoundRect(0, 1, w, h - 1, radius, base.Darker(0.28f));  // the rim below
  Frame(c, 0, 0, w, h - 2, radius, base, edge, line);
  c.FillRoundRect(line + 2, line + 2, w - 2 * line - 4, (h - 2) * 0.45f, radius - line - 2,
                  kWhite.WithAlpha(0.12f));
}

void DrawSkin(Canvas& c, std::string_view piece) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  if (piece == "panel") {
    constexpr float kInset = 12;
    // The inset equals the blur, so the widest shadow layer spans exactly the canvas width. Change
    // the two together.
    Shadow(c, kInset, kInset, w - 2 * kInset, h - 2 * kInset, 24, 12, 0.25f);
    Frame(c, kInset, kInset, w - 2 * kInset, h - 2 * kInset, 24, kCream, kGold, 2);
  } else if (piece == "button") {
    Face(c, w, h, 20, kRose, kRose.Darker(0.1f), 1);
  } else if (piece == "button_alt") {
    Face(c, w, h, 20, kCream, kRose, 3);
  } else if (piece == "button_on") {
    Face(c, w, h, 20, kRose, kGold, 4);
  } else if (piece == "card") {
    Frame(c, 0, 0, w, h, 16, kCream, kGold.WithAlpha(0.8f), 2);
  } else if (piece == "card_on") {
    Frame(c, 0, 0, w, h, 16, kBlush, kGold, 5);
  } else if (piece == "chip") {
    // A radius of half the height turns the ends into semicircles.
    c.FillRoundRect(0, 0, w, h, h / 2, kWhite);
  } else if (piece == "tab_on") {
    c.FillRoundRect(6, h - 10, w - 12, 8, 4, kGold);
  } else if (piece == "bar") {
    c.FillRect(0, 0, w, h, kPlum.WithAlpha(0.96f));
    c.FillRect(0, 0, w, 2, kGold);
  } else if (piece == "field") {
    Frame(c, 0, 0, w, h, 14, kWhite, kRose.Lighter(0.3f), 2);
  } else if (piece == "box") {  // the story's text box
    Shadow(c, 8, 8, w - 16, h - 16, 22, 8, 0.3f);
    Frame(c, 8, 8, w - 16, h - 16, 22, kCream.WithAlpha(0.97f), kGold, 2);
  } else if (piece == "dark") {  // a translucent plum plate for labels over a scene
    Frame(c, 0, 0, w, h, 16, kPlum.WithAlpha(0.82f), kGold.WithAlpha(0.7f), 2);
  }
}

// A circle's outline as short segments.
void Arc(Canvas& c, Point centre, float r, float from, float to, float width, const Color& color) {
  // Angles are in radians and y grows downwards, so -kPi to 0 runs over the top half from left to
  // right. A full circle takes 9 degrees per segment, which strays from the true curve by only
  // about 0.3% of the radius.
  constexpr int kSteps = 40;
  for (int i = 0; i < kSteps; ++i) {
    float a0 = from + (to - from) * i / kSteps, a1 = from + (to - from) * (i + 1) / kSteps;
    c.Line({centre.x + r * std::cos(a0), centre.y + r * std::sin(a0)},
           {centre.x + r * std::cos(a1), centre.y + r * std::sin(a1)}, width, color);
  }
}

void Poly(Canvas& c, std::initializer_list<Point> points, float width, const Color& color,
          bool closed) {
  std::vector<Point> p(points);
  // Writing the test as i + 1 < size keeps an empty list from wrapping the unsigned size around.
  for (std::size_t i = 0; i + 1 < p.size(); ++i) c.Line(p[i], p[i + 1], width, color);
  if (closed && p.size() > 2) c.Line(p.back(), p.front(), width, color);
}

// Icons in white lines on a 96-pixel grid (scaled to the picture), tinted where they are used;
// the coin keeps its gold.
void DrawGlyph(Canvas& c, std::string_view glyph) {
  // Only the width sets the scale. At 192 pixels s is 2, so P(48, 48) lands on (96, 96). P scales
  // points only; radii and line widths need their own factor of s.
  const float s = static_cast<float>(c.Width()) / 96.f;
  auto P = [s](float x, float y) { return Point{x * s, y * s}; };
  const float lw = 7 * s;
  const Color& k = kWhite;
  if (glyph == "home") {
    Poly(c, {P(14, 46), P(48, 16), P(82, 46)}, lw, k, false);
    Poly(c, {P(24, 40), P(24, 80), P(72, 80), P(72, 40)}, lw, k, false);
    Poly(c, {P(42, 80), P(42, 58), P(54, 58), P(54, 80)}, lw, k, false);
  } else if (glyph == "gallery") {
    Poly(c, {P(12, 20), P(84, 20), P(84, 76), P(12, 76)}, lw, k, true);
    Poly(c, {P(18, 70), P(40, 44), P(56, 62), P(66, 52), P(80, 70)}, lw * 0.8f, k, false);
    c.FillCircle(P(64, 36), 6 * s, k);
  } else if (glyph == "wardrobe") {
    Arc(c, P(48, 24), 8 * s, -kPi, kPi * 0.4f, lw * 0.8f, k);
    // The path returns to P(48, 40) by itself, so it is not marked closed; closing it would add a
    // line back to the top of the stem.
    Poly(c, {P(48, 34), P(48, 40), P(12, 68), P(84, 68), P(48, 40)}, lw, k, false);
    Poly(c, {P(22, 68), P(22, 82), P(74, 82), P(74, 68)}, lw * 0.8f, k, false);
  } else if (glyph == "shop") {
    Poly(c, {P(18, 32), P(78, 32), P(72, 84), P(24, 84)}, lw, k, true);
    Arc(c, P(48, 32), 16 * s, -kPi, 0, lw, k);
  } else if (glyph == "settings") {
    Arc(c, P(48, 48), 14 * s, 0, 2 * kPi, lw, k);
    for (int i = 0; i < 8; ++i) {
      float a = kPi / 4 * i;
      c.Line({P(48, 48).x + 24 * s * std::cos(a), P(48, 48).y + 24 * s * std::sin(a)},
             {P(48, 48).x + 36 * s * std::cos(a), P(48, 48).y + 36 * s * std::sin(a)}, lw * 1.3f,
             k);
    }
    // Radius 27 lies within the spokes' span of 24 to 36, so the ring joins them and they stick
    // out as teeth.
    Arc(c, P(48, 48), 27 * s, 0, 2 * kPi, lw * 0.8f, k);
  } else if (glyph == "back") {
    Poly(c, {P(58, 16), P(26, 48), P(58, 80)}, lw * 1.2f, k, false);
  } else if (glyph == "close") {
    c.Line(P(24, 24), P(72, 72), lw * 1.2f, k);
    c.Line(P(72, 24), P(24, 72), lw * 1.2f, k);
  } else if (glyph == "coin") {
    c.FillCircle(P(48, 48), 40 * s, kGold.Darker(0.25f));
    // Both discs have their top at y = 8, but their bottoms are at 88 and 84, which leaves a
    // darker crescent below as the coin's thickness.
    c.FillCircle(P(48, 46), 38 * s, kGold);
    Arc(c, P(48, 46), 27 * s, 0, 2 * kPi, 4 * s, kGold.Darker(0.3f));
    c.FillRect(43 * s, 28 * s, 10 * s, 36 * s, kGold.Lighter(0.45f));
  } else if (glyph == "lock") {
    Arc(c, P(48, 40), 16 * s, -kPi, 0, lw, k);
    c.Line(P(32, 40), P(32, 46), lw, k);
    c.Line(P(64, 40), P(64, 46), lw, k);
    // The body starts at y = 44 and is drawn after the shackle legs, covering their ends at 46.
    c.FillRoundRect(20 * s, 44 * s, 56 * s, 40 * s, 8 * s, k);
    c.FillCircle(P(48, 62), 6 * s, kInk);
  } else if (glyph == "news") {
    Poly(c, {P(16, 18), P(70, 18), P(70, 80), P(16, 80)}, lw, k, true);
    Poly(c, {P(70, 36), P(84, 36), P(84, 72), P(70, 80)}, lw * 0.8f, k, false);
    for (float y : {34.f, 50.f, 64.f}) c.Line(P(28, y), P(58, y), lw * 0.7f, k);
  } else if (glyph == "notice") {
    Poly(c, {P(16, 40), P(36, 40), P(70, 18), P(70, 78), P(36, 58), P(16, 58)}, lw, k, true);
    c.Line(P(30, 58), P(38, 82), lw, k);
  } else if (glyph == "faq") {
    Arc(c, P(48, 48), 36 * s, 0, 2 * kPi, lw, k);
    Arc(c, P(48, 38), 12 * s, -kPi, kPi * 0.45f, lw * 0.9f, k);
    c.Line(P(52, 50), P(48, 58), lw * 0.9f, k);
    c.FillCircle(P(48, 70), 4.5f * s, k);
  } else if (glyph == "quit") {
    // The arc runs clockwise from -54 to 234 degrees through the bottom, leaving a 72-degree gap
    // centred at the top for the vertical stroke.
    Arc(c, P(48, 52), 30 * s, -kPi * 0.3f, kPi * 1.3f, lw, k);
    c.Line(P(48, 12), P(48, 48), lw, k);
  } else if (glyph == "check") {
    Poly(c, {P(18, 50), P(40, 72), P(80, 26)}, lw * 1.3f, k, false);
  } else if (glyph == "story") {
    Poly(c, {P(48, 26), P(14, 18), P(14, 76), P(48, 84), P(82, 76), P(82, 18)}, lw, k, true);
    c.Line(P(48, 26), P(48, 84), lw * 0.8f, k);
  } else if (glyph == "play") {
    c.FillPolygon({P(30, 18), P(80, 48), P(30, 78)}, k);
  } else if (glyph == "plus") {
    c.Line(P(48, 18), P(48, 78), lw * 1.3f, k);
    c.Line(P(18, 48), P(78, 48), lw * 1.3f, k);
  }
}

void DrawLogo(Canvas& c, const PictureRecipe& recipe, const TextPainter& text) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const float size = text.FitSize(recipe.title, h * 0.62f, w * 0.86f);
  const float base = h * 0.58f;
  // Three translucent copies at offsets 6, 4 and 2 build up a shadow, and must precede the gold
  // title that covers them.
  for (int dy = 6; dy >= 2; dy -= 2)
    text.DrawCentred(c, recipe.title, w / 2, base + static_cast<float>(dy), size,
                     kPlum.WithAlpha(0.35f));
  text.DrawCentred(c, recipe.title, w / 2, base, size, kGold.Lighter(0.55f));
  // The subtitle, in the language in force, is the game's own text under the word; a recipe
  // may still bake one in.
  if (recipe.subtitle.empty()) return;
  const float sub = text.FitSize(recipe.subtitle, h * 0.17f, w * 0.6f);
  const float subW = text.Measure(recipe.subtitle, sub);
  const float y = h * 0.84f;
  // The rules stop 14 pixels short of the measured text. With w = 1000 and subW = 300 they run
  // from 80 to 336 and from 664 to 920.
  c.Line({w * 0.08f, y - sub * 0.3f}, {w / 2 - subW / 2 - 14, y - sub * 0.3f}, 2, kGold);
  c.Line({w / 2 + subW / 2 + 14, y - sub * 0.3f}, {w * 0.92f, y - sub * 0.3f}, 2, kGold);
  text.DrawCentred(c, recipe.subtitle, w / 2, y, sub, kGold);
}

}  // namespace

// These names must match the branches in DrawSkinPicture; a style accepted here but not handled
// there would draw nothing.
bool IsSkinStyle(const std::string& style) {
  return style == "skin" || style == "glyph" || style == "logo";
}

void DrawSkinPicture(Canvas& canvas, const PictureRecipe& recipe, const TextPainter& text) {
  if (recipe.style == "skin")
    DrawSkin(canvas, recipe.object);
  else if (recipe.style == "glyph")
    DrawGlyph(canvas, recipe.object);
  else if (recipe.style == "logo")
    DrawLogo(canvas, recipe, text);
}

// Works in place on all four channels. The radius must not be negative; zero leaves the picture
// unchanged. A running sum keeps the cost per pixel independent of the radius.
void Blur(Canvas& canvas, int radius) {
  const int w = canvas.Width(), h = canvas.Height();
  std::vector<float>& px = canvas.Pixels();
  std::vector<float> tmp(px.size());
  auto pass = [&](bool horizontal) {
    const int n = horizontal ? w : h, lines = horizontal ? h : w;
    for (int line = 0; line < lines; ++line) {
      for (int ch = 0; ch < 4; ++ch) {
        auto at = [&](int i) -> std::size_t {
          int x = horizontal ? i : line, y = horizontal ? line : i;
          // Pixels are stored row by row, four floats each. Widening y first keeps the product out
          // of int range limits.
          return (static_cast<std::size_t>(y) * w + x) * 4 + ch;
        };
        float sum = 0;
        // Fills the window centred on pixel 0, repeating the edge pixel outside the line: radius 2
        // sums indices 0, 0, 0, 1, 2.
        for (int i = -radius; i <= radius; ++i) sum += px[at(std::clamp(i, 0, n - 1))];
        for (int i = 0; i < n; ++i) {
          tmp[at(i)] = sum / static_cast<float>(2 * radius + 1);
          // Moves the window on to i + 1. With radius 2 at i = 5, index 8 enters and 3 leaves. The
          // sum must read px, never tmp, or it would mix in values already blurred.
          sum += px[at(std::min(n - 1, i + radius + 1))] - px[at(std::max(0, i - radius))];
        }
      }
    }
    // px refers to the canvas's own vector, so each swap hands the result to the next pass and the
    // last one leaves it in the canvas.
    px.swap(tmp);
  };
  // Three box blurs in a row come close to a Gaussian. The reach adds up too: radius 5 spreads a
  // pixel up to 15 along each axis.
  for (int i = 0; i < 3; ++i) {
    pass(true);
    pass(false);
  }
}

}  // namespace contentgen
