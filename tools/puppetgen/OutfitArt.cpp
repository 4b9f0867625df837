// The body and the outfits, drawn in body coordinates (see BodyCoordinates).
#include <algorithm>
#include <cmath>

#include "tools/puppetgen/Artist.h"
#include "tools/puppetgen/DrawHelpers.h"

namespace puppetgen {
namespace {

// Where the arms hang: shoulder, elbow, wrist.
constexpr P kShoulder{158, 474};
// Sleeves, hand wraps and sleeve stripes are placed from these points, which are given for the
// side with the smaller x and mirrored about x = 250 by Side. Body has its own arm points within a
// few units of them, so a change here has to be followed there, or the arms will show beside the
// sleeves.
constexpr P kElbow{137, 650};
constexpr P kWrist{123, 808};
constexpr P kHand{121, 844};

// The colours a garment needs, all derived from one main colour: the outline, a darker tone for
// cuffs, bands and hoods, and the gradient that fills the large areas.
struct Cloth {
  Color main, line, dark;
  Paint paint;
};

Cloth ClothOf(Color main) {
  // The gradient runs from y 440 to 940, about the span from shoulder to hem, so pieces drawn with
  // the same Cloth, such as sleeves and body, have the same shade at the same height.
  return {main, Outline(main), Shade(main, 0.82f),
          Paint::Linear({0, 440}, Shade(main, 1.06f), {0, 940}, Shade(main, 0.9f))};
}

enum class Cut { Long, Rolled, Short, None };

P ArmAt(float t) {
  // Each half of the arm gets half of the range: 0 is the shoulder, 0.5 the elbow and 1 the wrist.
  // For 0.3 the point is 0.6 of the way from shoulder to elbow, about (145.4, 579.6).
  return t < 0.5f ? Lerp(kShoulder, kElbow, t * 2) : Lerp(kElbow, kWrist, t * 2 - 1);
}

// Both sleeves. `wide` scales their width; the cuff is drawn at the end of each.
void Sleeves(Canvas& c, const Cloth& cloth, Cut cut, float wide, Color cuff) {
  if (cut == Cut::None) return;
  // The rolled sleeve ends at 0.62, about y 688, some 38 below the elbow; the short one ends at
  // 0.3, well above it.
  float end = cut == Cut::Long ? 1.0f : cut == Cut::Rolled ? 0.62f : 0.3f;
  for (bool left : {true, false}) {
    std::vector<P> arm;
    std::vector<float> width;
    // Three points are enough for the bend: in a long sleeve the middle one, at 0.5, is exactly
    // the elbow. In the shorter cuts it lies on the upper arm.
    for (float t : {0.0f, end * 0.5f, end}) {
      arm.push_back(Side(ArmAt(t), left));
      // Narrows from 36 at the shoulder to 27 at the wrist when `wide` is 1. The bare arm in Body
      // goes from 31 to 20, so the sleeve covers it; a `wide` much below 1 would uncover it.
      width.push_back((36 - 9 * t) * wide);
    }
    // The sleeves have to be drawn before the garment body, whose shape then covers their upper
    // ends at the shoulder.
    c.Outlined(F(Limb(arm, width)), cloth.paint, cloth.line, 2.2f);
    P at = arm.back();
    float w = width.back() + 1;
    float h = cut == Cut::Rolled ? 16.0f : 10.0f;
    c.Outlined(F(Ellipse(at, w, h, left ? 5 : -5)), Paint::Solid(cuff), Outline(cuff), 2);
    // The elbow crease spans y 600 to 690, so it suits long sleeves alone: a short sleeve ends at
    // about 580 and a rolled one at about 688.
    if (cut == Cut::Long)
      c.Draw(S(SmoothOpen({Side({150, 600}, left), Side({157, 640}, left), Side({150, 690}, left)}),
               2, 0.6f),
             Paint::Solid(WithAlpha(cloth.line, 0.5f)));
  }
}

// The body of a garment down to the hem, open at the neckline given from right to left.
Field Garment(Canvas& c, const Cloth& cloth, const std::vector<K>& neckline) {
  // One side of the outline, from the shoulder down to the hem at y 940. The third value of a K
  // marks a sharp corner, used here for the hem.
  std::vector<K> half = {{188, 446}, {152, 462}, {144, 496},
                         {166, 590}, {178, 700}, {174, 940, true}};
  std::vector<K> outline = half;
  std::vector<K> right = Mirrored(half);
  // The order makes one closed line: down the first side, across the hem, up the mirrored side and
  // back over the neckline. A neckline given from left to right would make the outline cross
  // itself.
  outline.insert(outline.end(), right.begin(), right.end());
  outline.insert(outline.end(), neckline.begin(), neckline.end());
  Field torso = F(Shape(outline));
  c.Outlined(torso, cloth.paint, cloth.line, 2.2f);
  for (bool left : {true, false})
    c.Draw(S(SmoothOpen({Side({194, 520}, left), Side({202, 600}, left), Side({198, 680}, left)}),
             2.0f, 0.6f),
           Paint::Solid(WithAlpha(cloth.line, 0.45f)), 0, &torso, -2);
  // Callers clip later details to this shape. The neckline is cut out of it, so that clip also
  // keeps those details off the shirt or skin in the opening.
  return torso;
}

std::vector<K> VNeck(float bottom, float half = 32) {
  // With `half` at 32 the opening is 64 wide at y 438 and closes in a sharp point at `bottom`. A
  // shirt or tie put into it is placed by its own depth value, so the two must be changed
  // together.
  return {{250 + half, 438, true}, {250, bottom, true}, {250 - half, 438, true}};
}
std::vector<K> RoundNeck(float depth = 462) {
  // Unlike the point in VNeck, the lowest one here is not marked sharp, so the curve runs smoothly
  // through it. The callers give depths from 446 to 468.
  return {{278, 438, true}, {250, depth}, {222, 438, true}};
}
std::vector<K> HighNeck() {
  // Reaches up to y 404, above the shoulder line that starts at 446, so the cloth closes over the
  // lower neck. Both jackets that use it lay a separate collar on top.
  return {{272, 404, true}, {250, 410}, {228, 404, true}};
}

// A shirt front filling a V neckline, with its collar points.
void ShirtFront(Canvas& c, Color shirt, float bottom, bool collar = true, float half = 36) {
  // `half` is 4 to 6 wider than the value the callers give VNeck, so no gap opens between shirt
  // and coat. The overlap lies on the coat's edge, which is why lapels or front bands must be
  // drawn after the shirt.
  c.Draw(F(Polygon({{250 - half, 430}, {250 + half, 430}, {250, bottom}})), Paint::Solid(shirt));
  if (!collar) return;
  for (bool left : {true, false}) {
    Field point =
        F(Polygon({Side({217, 432}, left), Side({246, 466}, left), Side({228, 486}, left)}));
    c.Outlined(point, Paint::Solid(shirt), Outline(shirt), 1.6f);
  }
}

// An open collar: the neck and a little of the chest show in the V.
void OpenCollar(Canvas& c, Color shirt, Color skin, float bottom) {
  // The V is painted in skin colour over a garment with a round neck; nothing is cut out. The
  // colour has to match the one Body uses, so callers pass `look_.skin`.
  c.Draw(F(Polygon({{214, 430}, {286, 430}, {250, bottom}})), Paint::Solid(skin));
  c.Draw(S(SmoothOpen({{250, bottom - 30}, {250, bottom}}), 1.5f, 1.5f),
         Paint::Solid(WithAlpha(Shade(skin, 0.6f), 0.4f)));
  for (bool left : {true, false}) {
    // Each half of the collar runs from the neck to the bottom of the V, so the pair also covers
    // the edges of the skin triangle.
    Field point = F(Shape({SideK(K{212, 432, true}, left), SideK(K{250, bottom, true}, left),
                           SideK(K{230, bottom - 6, true}, left), SideK(K{198, 470, true}, left)}));
    c.Outlined(point, Paint::Solid(shirt), Outline(shirt), 1.6f);
  }
}

void NeckTie(Canvas& c, Color tie, float bottom, bool square = false) {
  Color line = Outline(tie);
  c.Outlined(F(Polygon({{241, 462}, {259, 462}, {255, 480}, {245, 480}})), Paint::Solid(tie), line,
             1.5f);
  std::vector<K> blade = {{245, 480, true}, {255, 480, true}, {262, bottom - 14}};
  // A square end needs two corners at `bottom`, a pointed one a single tip at x 250. The points go
  // round the blade in order, so the last side point can be added only after the tip; pushed
  // earlier, it would make the shape cross itself.
  if (square) {
    blade.push_back({262, bottom, true});
    blade.push_back({238, bottom, true});
  } else {
    blade.push_back({250, bottom, true});
  }
  blade.push_back({238, bottom - 14});
  c.Outlined(F(Shape(blade)), Paint::Solid(tie), line, 1.5f);
  c.Draw(S(SmoothOpen({{246, 482}, {244, bottom - 20}}), 2, 1),
         Paint::Solid(WithAlpha(Shade(tie, 1.4f), 0.5f)));
}

void BowTie(Canvas& c, Color tie, P at, float size = 1) {
  Color line = Outline(tie);
  for (bool left : {true, false}) {
    // The wing is mirrored by hand because it has to turn about `at`, wherever the tie is placed,
    // while Side mirrors about the middle of the body.
    float d = left ? -1.0f : 1.0f;
    Field wing = F(Shape({{at.x, at.y, true},
                          {at.x + d * 26 * size, at.y - 14 * size, true},
                          {at.x + d * 30 * size, at.y},
                          {at.x + d * 26 * size, at.y + 14 * size, true}}));
    c.Outlined(wing, Paint::Solid(tie), line, 1.6f);
  }
  c.Outlined(F(RoundRect(at, 11 * size, 14 * size, 3)), Paint::Solid(Shade(tie, 0.9f)), line, 1.5f);
}

// Lapels down both sides of a V neckline; `peak` points them up, and `piping` edges them.
void Lapels(Canvas& c, Color fill, Color line, float bottom, bool peak = false,
            Color piping = {0, 0, 0, 0}) {
  for (bool left : {true, false}) {
    std::vector<K> k = {SideK(K{218, 440, true}, left), SideK(K{190, 468, true}, left)};
    // With `peak` the outline goes out to x 184 before it turns in to 206. Without it, it steps in
    // to 210 and back out to 198, which leaves the notch.
    if (peak) {
      k.push_back(SideK(K{184, 494, true}, left));
      k.push_back(SideK(K{206, 500, true}, left));
    } else {
      k.push_back(SideK(K{210, 498, true}, left));
      k.push_back(SideK(K{198, 512, true}, left));
    }
    // Both lapels meet in the middle at `bottom`. Callers pass the depth given to VNeck or
    // slightly more, so the lapels close over the point of the opening.
    k.push_back(SideK(K{250, bottom, true}, left));
    Path lapel = Shape(k);
    Field f = F(lapel);
    c.Outlined(f,
               Paint::Linear(Side({200, 0}, left), Shade(fill, 1.12f), Side({240, 0}, left), fill),
               line, 2);
    // The default piping has alpha 0, which stands for no piping at all.
    if (piping.a > 0) c.Draw(S(lapel, 3, 3), Paint::Solid(piping));
  }
}

void Button(Canvas& c, P at, float r, Color colour) {
  c.Outlined(F(Ellipse(at, r, r)),
             Paint::Radial(at + P{-r * 0.3f, -r * 0.3f}, r * 1.4f, Shade(colour, 1.3f), colour),
             Outline(colour), 1.4f);
}

void Pocket(Canvas& c, P at, float w, float h, Color fill, Color line, bool flap = false) {
  Field p = F(RoundRect(at, w, h, 4));
  c.Outlined(p, Paint::Solid(fill), line, 1.8f);
  // The flap overlaps the pocket's top edge: with a height of 58 and a centre at y 780 the pocket
  // starts at 751, and the flap covers 750 to 766 and sticks out by 2 on each side.
  if (flap)
    c.Outlined(F(RoundRect(at + P{0, -h / 2 + 7}, w + 4, 16, 4)), Paint::Solid(Shade(fill, 0.92f)),
               line, 1.8f);
}

// A hood lying round the back of the neck.
void HoodBand(Canvas& c, const Cloth& cloth, float thickness = 26) {
  Field hood = S(SmoothOpen({{190, 434}, {204, 472}, {250, 492}, {296, 472}, {310, 434}}),
                 thickness, thickness, 6);
  c.Outlined(hood, Paint::Solid(cloth.dark), cloth.line, 2.2f);
}

void Flower(Canvas& c, P at, float r, Color petal, Color centre) {
  // The petals are 72 degrees apart and begin at the top, each turned to its own angle so that its
  // longer axis points outwards. The centre comes last and covers the place where they meet.
  for (int i = 0; i < 5; ++i) {
    P p = OnEllipse(at, r, r, -90 + 72.0f * i);
    c.Outlined(F(Ellipse(p, r * 0.85f, r * 0.65f, -90 + 72.0f * i)), Paint::Solid(petal),
               Outline(petal), 1.2f);
  }
  c.Outlined(F(Ellipse(at, r * 0.5f, r * 0.5f)), Paint::Solid(centre), Outline(centre), 1.0f);
}

// A wrapped band round the hand and wrist (boxing hand wraps).
void HandWraps(Canvas& c, Color wrap) {
  for (bool left : {true, false}) {
    P hand = Side(kHand, left);
    c.Outlined(F(Ellipse(hand + P{0, -4}, 25, 30, left ? 8 : -8)), Paint::Solid(wrap),
               Outline(wrap), 2);
    c.Outlined(F(Ellipse(Side(kWrist, left) + P{0, 8}, 22, 14, left ? 5 : -5)),
               Paint::Solid(Shade(wrap, 0.92f)), Outline(wrap), 2);
    // These offsets are added after mirroring, so the lines slant the same way on both hands.
    for (float y : {-20.0f, -6.0f, 8.0f})
      c.Draw(S(SmoothOpen({hand + P{-20, y + 6}, hand + P{20, y - 6}}), 2, 2),
             Paint::Solid(WithAlpha(Outline(wrap), 0.5f)));
  }
}

}  // namespace

Canvas Artist::Body() const {
  if (IsOwl()) return OwlBody();
  // Nothing below names `shifted`; constructing it is what counts. It must exist before the first
  // shape is placed, and Outfit builds one from the same `look_.build`, which keeps body and
  // clothes aligned for every shoulder width.
  BodyCoordinates shifted(look_.build);
  Canvas c(kCanvasW, kCanvasH);
  Color skin = look_.skin, line = Shade(skin, 0.55f);
  for (bool left : {true, false}) {
    // The arm reaches y 815, past the end of a long sleeve at 808, and the hand is drawn over it,
    // so no gap shows at the cuff.
    std::vector<P> arm = {Side({158, 478}, left), Side({136, 650}, left), Side({122, 815}, left)};
    c.Outlined(F(Limb(arm, {31, 25, 20})), Paint::Solid(Shade(skin, 0.95f)), line, 2);
    c.Outlined(F(Ellipse(Side(kHand, left), 22, 28, left ? 8 : -8)),
               Paint::Solid(Shade(skin, 0.97f)), line, 2);
  }
  // Drawn after the arms, so that it covers their inner edges at the shoulders. Its hem at y 940
  // is the same as that of the garments.
  Field torso = F(Shape({{206, 440},
                         {294, 440},
                         {330, 462},
                         {324, 600},
                         {318, 940, true},
                         {182, 940, true},
                         {176, 600},
                         {170, 462}}));
  c.Outlined(torso, Paint::Solid(skin), line, 2);
  Field neck = F(
      Shape({{219, 318}, {281, 318}, {284, 424}, {304, 452, true}, {196, 452, true}, {216, 424}}));
  // Filled without an outline, since a line all round would cut across the chest where the neck
  // joins the torso. The two strokes that follow draw just its sides and the slope to the
  // shoulders.
  c.Draw(neck, Paint::Solid(skin));
  c.Draw(S(SmoothOpen({{219, 330}, {217, 424}, {196, 450}}), 2, 2), Paint::Solid(line), 0);
  c.Draw(S(SmoothOpen({{281, 330}, {283, 424}, {304, 450}}), 2, 2), Paint::Solid(line), 0);
  // The shadow under the chin is clipped to the neck because it is wider: the ellipse reaches 42
  // to each side of x 250, the top of the neck just 31.
  c.Draw(F(Ellipse({250, 336}, 42, 36)), Paint::Solid(WithAlpha(Shade(skin, 0.78f), 0.8f)), 0,
         &neck, -1);
  // The throat and the collarbones.
  c.Draw(S(SmoothOpen({{246, 392}, {250, 398}, {254, 392}}), 1.8f, 1.8f),
         Paint::Solid(WithAlpha(line, 0.5f)));
  for (bool left : {true, false})
    c.Draw(S(SmoothOpen({Side({236, 462}, left), Side({212, 466}, left), Side({196, 462}, left)}),
             2, 0.8f),
           Paint::Solid(WithAlpha(line, 0.5f)));
  return c;
}

// Draws one outfit on a canvas of its own, taking the shapes from the style and the paints from
// the three colours. The cases paint from back to front, usually sleeves, then body, then details,
// so moving a call changes what covers what. The owl returns early, and the rest serves the men.
Canvas Artist::Outfit(const OutfitLook& o) const {
  if (IsOwl()) return OwlDial(o);
  BodyCoordinates shifted(look_.build);
  Canvas c(kCanvasW, kCanvasH);
  Cloth cloth = ClothOf(o.main);
  Color white = Hex(0xf8f8f8);
  // A crease that tapers from `w` to 0.6 and is clipped to the given shape. It captures `cloth`,
  // so it takes the line of the main colour even when the shape is a shirt or an apron in the
  // accent colour.
  auto fold = [&](const Field& within, std::vector<P> pts, float w = 2.0f) {
    c.Draw(S(SmoothOpen(pts), w, 0.6f), Paint::Solid(WithAlpha(cloth.line, 0.45f)), 0, &within, -2);
  };

  // There is no default label, so a compiler that checks enum switches can point out a style
  // without a case; such a style would return an empty canvas.
  switch (o.style) {
    case OutfitStyle::Tailcoat: {
      // Black tailcoat cut away over a grey waistcoat, wing-collar shirt and bow tie.
      Sleeves(c, cloth, Cut::Long, 1, o.trim);
      Field coat = Garment(c, cloth, VNeck(600, 34));
      ShirtFront(c, o.trim, 600, true, 38);
      // The part where the coat is cut away, widening from 100 at y 600 to 152 at the hem. It also
      // serves as the clip for the trouser stripes and the waistcoat.
      Field opening = F(Polygon({{216, 436},
                                 {284, 436},
                                 {300, 600},
                                 {322, 700},
                                 {326, 940},
                                 {174, 940},
                                 {178, 700},
                                 {200, 600}}));
      Color trousers = Mix(o.main, o.accent, 0.35f);
      // Clipping to the coat, which has the V cut out, keeps the trouser colour off the shirt
      // front drawn just before.
      c.Draw(opening, Paint::Solid(trousers), 0, &coat, -2);
      // The stripes spread towards the hem by 0.05 of their distance from the middle: the one at
      // 206 ends at 203.8, the one at 294 at 296.2.
      for (float x : {206.0f, 226.0f, 274.0f, 294.0f})
        c.Draw(S(SmoothOpen({{x, 740}, {x + (x - 250) * 0.05f, 940}}), 1.6f, 1.6f),
               Paint::Solid(WithAlpha(Shade(trousers, 1.4f), 0.6f)), 0, &opening, 0);
      Field vest = F(Shape({{230, 440, true},
                            {250, 548, true},
                            {270, 440, true},
                            {306, 470},
                            {312, 724, true},
                            {250, 756, true},
                            {188, 724, true},
                            {194, 470}}));
      // The shape is drawn twice, in the outline colour and then drawn in by 2 in the cloth
      // colour, which leaves a rim as its line. The second pass must come after the first or
      // nothing of it would show. The bibs and the robe's sash further down get their clipped
      // outlines the same way.
      c.Draw(vest, Paint::Solid(Outline(o.accent)), 0, &opening, 0);
      c.Draw(vest, Paint::Linear({0, 460}, Shade(o.accent, 1.1f), {0, 740}, o.accent), -2, &opening,
             -2);
      for (float y : {580.0f, 624.0f, 668.0f, 712.0f}) Button(c, {250, y}, 5, Hex(0xd8b25a));
      // The watch chain, from a button to the pocket.
      c.Draw(S(SmoothOpen({{250, 624}, {266, 640}, {284, 642}, {294, 632}}), 2.4f, 2.4f),
             Paint::Solid(Hex(0xd8b25a)));
      c.Draw(S(SmoothOpen({{286, 626}, {302, 626}}), 2.4f, 2.4f), Paint::Solid(Outline(o.accent)));
      for (bool left : {true, false})
        c.Draw(
            S(SmoothOpen({Side({232, 600}, left), Side({200, 660}, left), Side({182, 706}, left)}),
              2.4f, 2.4f),
            Paint::Solid(cloth.line));
      Lapels(c, Shade(o.main, 1.25f), cloth.line, 600);
      BowTie(c, o.main, {250, 458}, 0.85f);
      break;
    }
    case OutfitStyle::ZipHoodie: {
      Sleeves(c, cloth, Cut::Long, 1.04f, cloth.dark);
      Field jacket = Garment(c, cloth, RoundNeck(468));
      // The jacket's neckline stops at 468; the open part of the zip below it is painted on, as a
      // wedge of the inner shirt that ends at 560.
      c.Draw(F(Polygon({{226, 440}, {274, 440}, {262, 560}, {238, 560}})), Paint::Solid(o.accent),
             0, &jacket, 0);
      c.Draw(F(Polygon({{228, 442}, {272, 442}, {266, 460}, {234, 460}})),
             Paint::Solid(Shade(o.accent, 0.8f)), 0, &jacket, 0);
      for (bool left : {true, false})
        c.Draw(
            S(SmoothOpen({Side({238, 470}, left), Side({244, 560}, left), Side({250, 600}, left)}),
              2.2f, 2.2f),
            Paint::Solid(cloth.line));
      c.Draw(S(SmoothOpen({{250, 600}, {250, 940}}), 3, 3), Paint::Solid(Shade(o.main, 0.6f)));
      c.Outlined(F(RoundRect({250, 612}, 9, 20, 3)), Paint::Solid(Hex(0xc8ccd4)), Hex(0x6a6e76),
                 1.4f);
      HoodBand(c, cloth);
      for (float x : {230.0f, 270.0f}) {
        float dx = x < 250 ? -3.0f : 3.0f;
        c.Draw(S(SmoothOpen({{x, 486}, {x + dx, 540}, {x + dx * 0.5f, 590}}), 3.5f, 3.5f),
               Paint::Solid(o.trim));
        c.Outlined(F(RoundRect({x + dx * 0.5f, 598}, 7, 14, 3)), Paint::Solid(cloth.dark),
                   cloth.line, 1.2f);
      }
      for (bool left : {true, false}) {
        Field pocket = F(Shape({SideK(K{238, 760, true}, left), SideK(K{200, 760, true}, left),
                                SideK(K{182, 860, true}, left), SideK(K{238, 860, true}, left)}));
        c.Draw(pocket, Paint::Solid(WithAlpha(cloth.dark, 0.5f)), 0, &jacket, -2);
        c.Draw(S(SmoothOpen({Side({200, 760}, left), Side({182, 860}, left)}), 2.4f, 2.4f),
               Paint::Solid(cloth.line), 0, &jacket, -2);
      }
      fold(jacket, {{290, 640}, {300, 700}});
      break;
    }
    case OutfitStyle::DressSuit: {
      // The formal suit for the open house: midnight blue, double-breasted, trimmed with gold,
      // a cravat and a gold cord on the shoulder.
      Color gold = o.accent;
      // The cuffs and the shirt are a fixed white here, because the accent is taken by the gold
      // and the trim by the cravat.
      Sleeves(c, cloth, Cut::Long, 1, white);
      for (bool left : {true, false})
        c.Draw(S(Arc(Side(kWrist, left) + P{0, -22}, 26, 8, 200, 340), 4, 4), Paint::Solid(gold));
      Field coat = Garment(c, cloth, VNeck(570, 34));
      ShirtFront(c, white, 570, true, 38);
      // The cravat, puffed under the chin with a pin.
      Field cravat = F(Shape({{236, 452, true},
                              {264, 452, true},
                              {272, 500},
                              {262, 548, true},
                              {250, 540},
                              {238, 548, true},
                              {228, 500}}));
      c.Outlined(cravat, Paint::Linear({0, 452}, Shade(o.trim, 1.2f), {0, 548}, o.trim),
                 Outline(o.trim), 1.6f);
      c.Draw(S(SmoothOpen({{242, 470}, {240, 500}, {246, 530}}), 2, 1),
             Paint::Solid(WithAlpha(Outline(o.trim), 0.6f)));
      c.Outlined(F(Ellipse({250, 492}, 5, 5)), Paint::Solid(gold), Outline(gold), 1.2f);
      Lapels(c, Shade(o.main, 0.8f), cloth.line, 570, true, gold);
      // Two rows of two, each 28 from the middle, make the coat double-breasted. The edge line
      // that follows swings from the point of the V to about x 280 to show the overlap.
      for (float y : {620.0f, 690.0f})
        for (float x : {222.0f, 278.0f}) Button(c, {x, y}, 6.5f, gold);
      c.Draw(S(SmoothOpen({{252, 570}, {280, 640}, {282, 940}}), 2, 2), Paint::Solid(cloth.line));
      // Pocket square and the shoulder cord.
      c.Outlined(F(Polygon({{294, 520}, {322, 512}, {318, 532}, {310, 524}, {302, 534}})),
                 Paint::Solid(gold), Outline(gold), 1.2f);
      c.Draw(S(SmoothOpen({{292, 534}, {324, 534}}), 2.4f, 2.4f), Paint::Solid(cloth.line));
      Path cord = SmoothOpen({{156, 460}, {170, 520}, {200, 556}, {220, 540}});
      Path cord2 = SmoothOpen({{160, 464}, {166, 560}, {196, 600}, {222, 548}});
      c.Draw(S(cord, 4, 4), Paint::Solid(gold), 0, &coat, 0);
      c.Draw(S(cord2, 4, 4), Paint::Solid(Shade(gold, 0.85f)), 0, &coat, 0);
      // The shoulder tab is 42 wide and centred at x 158, close to the coat's edge, so without the
      // clip it would stick out over the sleeve.
      c.Draw(F(RoundRect({158, 462}, 42, 14, 5, 20)), Paint::Solid(gold), 0, &coat, 0);
      fold(coat, {{300, 640}, {306, 720}});
      break;
    }
    case OutfitStyle::KnitVest: {
      Color shirt = o.accent;
      Cloth shirtCloth = ClothOf(shirt);
      Sleeves(c, shirtCloth, Cut::Long, 1, Shade(shirt, 0.92f));
      Field body = Garment(c, shirtCloth, RoundNeck(446));
      OpenCollar(c, shirt, look_.skin, 500);
      c.Draw(S(SmoothOpen({{250, 500}, {250, 600}}), 2, 2), Paint::Solid(shirtCloth.line));
      Field vest = F(Shape({{226, 448, true},
                            {250, 590, true},
                            {274, 448, true},
                            {298, 450, true},
                            {304, 500},
                            {342, 556, true},
                            {334, 600},
                            {322, 700},
                            {326, 940, true},
                            {174, 940, true},
                            {178, 700},
                            {166, 600},
                            {158, 556, true},
                            {196, 500},
                            {202, 450, true}}));
      c.Outlined(vest, cloth.paint, cloth.line, 2.2f);
      c.Draw(S(SmoothOpen({{228, 452}, {250, 584}, {272, 452}}), 10, 10), Paint::Solid(cloth.dark),
             0, &vest, 0);
      // Argyle diamonds down the front.
      for (float y = 620; y < 940; y += 76)
        for (float x : {204.0f, 250.0f, 296.0f}) {
          // Rows are 76 apart, twice the half-height of 38, and columns 46 apart, twice the
          // half-width of 23, so neighbouring diamonds touch at their points. The last row, at y
          // 924, runs past the hem at 940 and is trimmed by the clip.
          Path diamond = Polygon({{x, y - 38}, {x + 23, y}, {x, y + 38}, {x - 23, y}});
          c.Draw(F(diamond), Paint::Solid(WithAlpha(Shade(o.main, 0.86f), 0.8f)), 0, &vest, -3);
          c.Draw(S(SmoothOpen({{x - 23, y - 38}, {x + 23, y + 38}}), 1.3f, 1.3f),
                 Paint::Solid(WithAlpha(o.trim, 0.6f)), 0, &vest, -3);
          c.Draw(S(SmoothOpen({{x + 23, y - 38}, {x - 23, y + 38}}), 1.3f, 1.3f),
                 Paint::Solid(WithAlpha(o.trim, 0.6f)), 0, &vest, -3);
        }
      c.Draw(S(SmoothOpen({{298, 452}, {304, 500}, {342, 556}}), 8, 8), Paint::Solid(cloth.dark), 0,
             &vest, 0);
      c.Draw(S(SmoothOpen({{202, 452}, {196, 500}, {158, 556}}), 8, 8), Paint::Solid(cloth.dark), 0,
             &vest, 0);
      fold(body, {{300, 640}, {306, 720}});
      break;
    }
    case OutfitStyle::Overalls: {
      // A cream work shirt with rolled sleeves under olive bib overalls.
      Cloth shirtCloth = ClothOf(o.accent);
      Sleeves(c, shirtCloth, Cut::Rolled, 1, Shade(o.accent, 0.92f));
      Field shirt = Garment(c, shirtCloth, RoundNeck(446));
      OpenCollar(c, o.accent, look_.skin, 500);
      Field bib = F(Shape({{204, 590, true},
                           {296, 590, true},
                           {300, 700},
                           {330, 716, true},
                           {330, 940, true},
                           {170, 940, true},
                           {170, 716, true},
                           {200, 700}}));
      c.Draw(bib, Paint::Solid(cloth.line), 0, &shirt, 0);
      c.Draw(bib, cloth.paint, -2.2f, &shirt, -2);
      for (bool left : {true, false}) {
        // Each strap is stroked at 24 and again at 19, which leaves 2.5 of the line colour on each
        // side. The buckle then covers its lower end.
        Path strap =
            SmoothOpen({Side({212, 596}, left), Side({200, 530}, left), Side({194, 446}, left)});
        c.Draw(S(strap, 24, 24), Paint::Solid(cloth.line), 0, &shirt, 0);
        c.Draw(S(strap, 19, 19), cloth.paint, 0, &shirt, 0);
        c.Outlined(F(RoundRect(Side({212, 598}, left), 22, 18, 4)), Paint::Solid(o.trim),
                   Outline(o.trim), 1.5f);
        c.Draw(S(SmoothOpen({Side({200, 710}, left), Side({178, 940}, left)}), 1.6f, 1.6f),
               Paint::Solid(WithAlpha(o.trim, 0.8f)), 0, &bib, -3);
      }
      // The bib pocket with a sprig in it, and the stitching.
      Field pocket = F(RoundRect({250, 660}, 62, 50, 6));
      // The sprig and the flower are drawn before the pocket. Their stems start at y 640, below
      // the pocket's top edge at 635, so the pocket hides the lower ends.
      c.Draw(S(SmoothOpen({{238, 640}, {232, 610}, {226, 596}}), 3, 2),
             Paint::Solid(Hex(0x4f8a3a)));
      c.Outlined(F(Ellipse({224, 600}, 9, 5, -40)), Paint::Solid(Hex(0x6aa84f)), Hex(0x3a6a2a),
                 1.2f);
      Flower(c, {262, 614}, 8, Hex(0xf7d24a), Hex(0xe07a2a));
      c.Draw(S(SmoothOpen({{262, 640}, {262, 622}}), 3, 2), Paint::Solid(Hex(0x4f8a3a)));
      c.Outlined(pocket, Paint::Solid(Shade(o.main, 0.95f)), cloth.line, 1.8f);
      c.Draw(S(RoundRect({250, 660}, 52, 40, 4), 1.2f, 1.2f),
             Paint::Solid(WithAlpha(o.trim, 0.8f)));
      break;
    }
    case OutfitStyle::Raincoat: {
      Sleeves(c, cloth, Cut::Long, 1.08f, cloth.dark);
      Field coat = Garment(c, cloth, RoundNeck(456));
      c.Draw(F(Polygon({{226, 440}, {274, 440}, {250, 460}})), Paint::Solid(o.trim), 0, &coat, 0);
      HoodBand(c, cloth, 30);
      // 520 high and centred at y 700, the placket runs from 440 to 960, beyond the hem at 940;
      // the clip to the coat cuts it off there.
      Field placket = F(RoundRect({262, 700}, 26, 520, 4));
      c.Draw(placket, Paint::Solid(cloth.line), 0, &coat, 0);
      c.Draw(placket, Paint::Solid(Shade(o.main, 1.03f)), -2, &coat, -2);
      for (float y : {500.0f, 570.0f, 640.0f, 710.0f, 780.0f, 850.0f})
        Button(c, {262, y}, 5.5f, o.accent);
      for (bool left : {true, false}) {
        P at = Side({204, 780}, left);
        Pocket(c, at, 56, 58, Shade(o.main, 0.97f), cloth.line, true);
      }
      c.Draw(S(SmoothOpen({{234, 480}, {232, 520}}), 2.5f, 2.5f), Paint::Solid(o.accent));
      c.Draw(S(SmoothOpen({{266, 478}, {268, 520}}), 2.5f, 2.5f), Paint::Solid(o.accent));
      fold(coat, {{200, 540}, {206, 620}});
      break;
    }
    case OutfitStyle::Suit: {
      // His best festival suit: purple, a yellow bow tie and a flower on the lapel.
      Sleeves(c, cloth, Cut::Long, 1, o.trim);
      Field coat = Garment(c, cloth, VNeck(580, 32));
      ShirtFront(c, o.trim, 580);
      Lapels(c, cloth.dark, cloth.line, 580);
      BowTie(c, o.accent, {250, 466});
      Button(c, {264, 640}, 6, Shade(o.main, 0.6f));
      c.Draw(S(SmoothOpen({{250, 580}, {252, 700}, {256, 940}}), 2, 2), Paint::Solid(cloth.line));
      c.Draw(S(SmoothOpen({{296, 706}, {330, 704}}), 2.5f, 2.5f), Paint::Solid(cloth.line));
      // Stem and leaf come before the flower, whose petals then cover the stem's upper end at y
      // 520.
      c.Draw(S(SmoothOpen({{302, 520}, {300, 556}}), 3, 2), Paint::Solid(Hex(0x4f8a3a)));
      c.Outlined(F(Ellipse({292, 540}, 8, 4, 40)), Paint::Solid(Hex(0x6aa84f)), Hex(0x3a6a2a), 1);
      Flower(c, {302, 512}, 11, Hex(0xf7a6c2), Hex(0xfff07a));
      fold(coat, {{196, 620}, {202, 700}});
      break;
    }
    case OutfitStyle::AlohaShirt: {
      Sleeves(c, cloth, Cut::Short, 1.05f, o.main);
      Field shirt = Garment(c, cloth, VNeck(560, 30));
      c.Draw(F(Polygon({{222, 430}, {278, 430}, {250, 520}})), Paint::Solid(o.accent));
      c.Draw(S(SmoothOpen({{226, 444}, {250, 470}, {274, 444}}), 3, 3),
             Paint::Solid(Shade(o.accent, 0.85f)));
      // Flowers printed all over.
      for (P at : {P{188, 520}, P{300, 600}, P{210, 700}, P{290, 790}, P{196, 860}, P{312, 880},
                   P{226, 610}, P{276, 500}}) {
        // Unlike the blossoms made by Flower, these petals have no outline and are clipped to the
        // shirt, so the print stops at its edge and at the neckline.
        for (int i = 0; i < 5; ++i) {
          P p = OnEllipse(at, 9, 9, -90 + 72.0f * i);
          c.Draw(F(Ellipse(p, 8, 5.5f, -90 + 72.0f * i)), Paint::Solid(o.trim), 0, &shirt, -3);
        }
        c.Draw(F(Ellipse(at, 3.5f, 3.5f)), Paint::Solid(Hex(0xfff07a)), 0, &shirt, -3);
        c.Draw(F(Ellipse(at + P{16, 10}, 9, 4, 30)), Paint::Solid(Hex(0x2f8a5a)), 0, &shirt, -3);
      }
      for (bool left : {true, false}) {
        P at = Side({150, 520}, left);
        // Sleeves returns no shape to clip to, so the print on each sleeve is one small ellipse
        // placed near the middle of its width, drawn without a clip.
        c.Draw(F(Ellipse(at, 8, 5.5f)), Paint::Solid(o.trim), 0, nullptr);
      }
      for (bool left : {true, false}) {
        Field lapel = F(Shape({SideK(K{220, 436, true}, left), SideK(K{194, 462, true}, left),
                               SideK(K{212, 490, true}, left), SideK(K{250, 560, true}, left)}));
        c.Outlined(lapel, Paint::Solid(Shade(o.main, 1.05f)), cloth.line, 1.8f);
      }
      for (float y : {600.0f, 680.0f, 760.0f, 840.0f}) Button(c, {256, y}, 4.5f, Hex(0xf4f1e6));
      c.Draw(S(SmoothOpen({{250, 560}, {250, 940}}), 2, 2), Paint::Solid(cloth.line));
      break;
    }
    case OutfitStyle::Cardigan: {
      // The librarian's cardigan over a shirt and tie.
      Sleeves(c, cloth, Cut::Long, 1.02f, cloth.dark);
      Field knit = Garment(c, cloth, VNeck(610, 36));
      ShirtFront(c, o.trim, 610, true, 40);
      NeckTie(c, o.accent, 600);
      for (bool left : {true, false}) {
        // The band follows the edge of the V and then runs straight down to the hem. The second
        // side is drawn last and lies over the first, and the buttons at x 254 sit on its centre
        // line.
        Path band =
            SmoothOpen({Side({216, 440}, left), Side({246, 604}, left), Side({246, 940}, left)});
        c.Draw(S(band, 14, 14), Paint::Solid(cloth.line), 0, &knit, 0);
        c.Draw(S(band, 10, 10), Paint::Solid(cloth.dark), 0, &knit, 0);
      }
      for (float y : {640.0f, 700.0f, 760.0f, 820.0f}) Button(c, {254, y}, 4.5f, Hex(0x5a3a24));
      for (bool left : {true, false})
        Pocket(c, Side({206, 800}, left), 50, 52, cloth.main, cloth.line);
      fold(knit, {{300, 660}, {306, 740}});
      break;
    }
    case OutfitStyle::TweedJacket: {
      Sleeves(c, cloth, Cut::Long, 1, o.trim);
      Field coat = Garment(c, cloth, VNeck(590, 32));
      // Herringbone: short slanted strokes in columns, alternating.
      for (int col = 0; col < 20; ++col) {
        // Twenty columns, 10 apart, cover x 150 to 340. `dir` flips with each column: the first
        // one's strokes go from 154 to 146, the next one's from 156 to 164. This is done straight
        // after the body, so shirt, tie and lapels cover the pattern.
        float x = 150 + col * 10.0f;
        float dir = col % 2 ? 1.0f : -1.0f;
        for (float y = 450; y < 940; y += 12)
          c.Draw(S(SmoothOpen({{x - 4 * dir, y}, {x + 4 * dir, y + 8}}), 1.2f, 1.2f),
                 Paint::Solid(WithAlpha(Shade(o.main, 0.7f), 0.35f)), 0, &coat, -2);
      }
      ShirtFront(c, o.trim, 590);
      NeckTie(c, o.accent, 580, true);
      Lapels(c, Shade(o.main, 0.95f), cloth.line, 590);
      Button(c, {262, 650}, 6, Hex(0x4a3424));
      Button(c, {262, 730}, 6, Hex(0x4a3424));
      c.Draw(S(SmoothOpen({{250, 590}, {254, 700}, {258, 940}}), 2, 2), Paint::Solid(cloth.line));
      for (bool left : {true, false})
        c.Outlined(F(RoundRect(Side({200, 790}, left), 52, 14, 3)), Paint::Solid(cloth.dark),
                   cloth.line, 1.8f);
      break;
    }
    case OutfitStyle::ChunkySweater: {
      // The thick green sweater of the rainy-day lesson, a shirt collar over its neck.
      Sleeves(c, cloth, Cut::Long, 1.14f, cloth.dark);
      for (bool left : {true, false})
        for (int i = -2; i <= 2; ++i)
          c.Draw(S(SmoothOpen(
                       {Side(kWrist, left) + P{i * 7.0f, -8}, Side(kWrist, left) + P{i * 7.0f, 8}}),
                   1.5f, 1.5f),
                 Paint::Solid(WithAlpha(cloth.line, 0.5f)));
      Field knit = Garment(c, cloth, RoundNeck(452));
      Field collar =
          S(SmoothOpen({{218, 436}, {234, 458}, {250, 464}, {266, 458}, {282, 436}}), 18, 18);
      c.Outlined(collar, Paint::Solid(cloth.dark), cloth.line, 2);
      for (int i = 0; i < 9; ++i) {
        float t = i / 8.0f;
        // The ribs run from x 222 to 278 and are lowered by up to 18 in the middle, following the
        // collar's curve: the fifth of the nine sits at (250, 462), close to the collar's lowest
        // point at 464.
        P p = Lerp({222, 444}, {278, 444}, t) + P{0, 18 * std::sin(kPi * t)};
        c.Draw(S(SmoothOpen({p + P{0, -7}, p + P{0, 7}}), 1.6f, 1.6f),
               Paint::Solid(WithAlpha(cloth.line, 0.5f)), 0, &collar, 0);
      }
      for (bool left : {true, false}) {
        Field point =
            F(Polygon({Side({226, 440}, left), Side({248, 452}, left), Side({232, 474}, left)}));
        c.Outlined(point, Paint::Solid(o.trim), Outline(o.trim), 1.5f);
      }
      for (float x : {206.0f, 250.0f, 294.0f}) {
        std::vector<P> a, b;
        for (int i = 0; i <= 20; ++i) {
          // The two strands swing to opposite sides of the column and cross where the sine is 0,
          // about every 58 units down, which makes the cable. The 21 points go from y 480 to 920,
          // just short of the hem.
          a.push_back({x + 7 * std::sin(i * 1.2f), 480 + i * 22.0f});
          b.push_back({x - 7 * std::sin(i * 1.2f), 480 + i * 22.0f});
        }
        c.Draw(S(SmoothOpen(a), 3.5f, 3.5f), Paint::Solid(WithAlpha(Shade(o.main, 0.7f), 0.7f)), 0,
               &knit, -2);
        c.Draw(S(SmoothOpen(b), 3.5f, 3.5f), Paint::Solid(WithAlpha(Shade(o.main, 1.2f), 0.5f)), 0,
               &knit, -2);
      }
      for (float x : {228.0f, 272.0f})
        for (float y = 490; y < 940; y += 26)
          c.Draw(F(Ellipse({x, y}, 3, 3)), Paint::Solid(WithAlpha(Shade(o.main, 0.7f), 0.6f)), 0,
                 &knit, -2);
      break;
    }
    case OutfitStyle::DuffleCoat: {
      Sleeves(c, cloth, Cut::Long, 1.06f, cloth.dark);
      Field coat = Garment(c, cloth, RoundNeck(456));
      HoodBand(c, cloth, 30);
      Field yoke =
          F(Shape({{160, 470}, {250, 490}, {340, 470}, {344, 540, true}, {156, 540, true}}));
      c.Draw(yoke, Paint::Solid(cloth.dark), 0, &coat, -1);
      c.Draw(S(SmoothOpen({{156, 540}, {344, 540}}), 2, 2), Paint::Solid(cloth.line), 0, &coat, 0);
      c.Draw(S(SmoothOpen({{262, 560}, {262, 940}}), 2.4f, 2.4f), Paint::Solid(cloth.line));
      for (float y : {600.0f, 680.0f, 760.0f}) {
        // Both loops are drawn before the toggle, which covers their inner ends at 262 and 274.
        c.Draw(S(SmoothOpen({{236, y}, {252, y - 4}, {262, y}}), 2.5f, 2.5f),
               Paint::Solid(Shade(o.trim, 0.8f)));
        c.Draw(S(SmoothOpen({{274, y}, {290, y - 4}, {302, y}}), 2.5f, 2.5f),
               Paint::Solid(Shade(o.trim, 0.8f)));
        c.Outlined(F(RoundRect({262, y}, 30, 10, 5, -6)), Paint::Solid(o.trim), Outline(o.trim),
                   1.4f);
      }
      // A tartan scarf wound round the neck, one end hanging down the front.
      Color tartan = o.accent;
      Field end = F(RoundRect({214, 560}, 40, 150, 6, 4));
      Field wound =
          S(SmoothOpen({{208, 440}, {226, 470}, {250, 478}, {274, 470}, {292, 440}}), 30, 30);
      // Each piece of the scarf is finished, stripes included, before the next. `end` goes first
      // so that the loop round the neck covers its top; outlining both first would let the stripes
      // of `end` run over the loop.
      for (const Field* f : {&end, &wound}) {
        c.Outlined(*f, Paint::Solid(tartan), Outline(tartan), 2);
        // The stripes have fixed positions and are cut to the piece by the clip, so the tartan
        // lines up between the two pieces. The thin yellow lines, from 189 in steps of 36, fall
        // midway between the green ones in every second gap.
        for (float x = 180; x < 320; x += 18)
          c.Draw(S(SmoothOpen({{x, 420}, {x, 660}}), 4, 4),
                 Paint::Solid(WithAlpha(Hex(0x2f5a44), 0.7f)), 0, f, -2);
        for (float y = 430; y < 660; y += 18)
          c.Draw(S(SmoothOpen({{170, y}, {330, y}}), 4, 4),
                 Paint::Solid(WithAlpha(Hex(0x2f5a44), 0.6f)), 0, f, -2);
        for (float x = 189; x < 320; x += 36)
          c.Draw(S(SmoothOpen({{x, 420}, {x, 660}}), 1.2f, 1.2f),
                 Paint::Solid(WithAlpha(Hex(0xf2d24a), 0.8f)), 0, f, -2);
      }
      for (int i = 0; i < 5; ++i)
        c.Draw(S(SmoothOpen({{198 + i * 8.0f, 634}, {198 + i * 8.0f, 648}}), 3, 2),
               Paint::Solid(tartan));
      break;
    }
    case OutfitStyle::ChefJacket: {
      // White double-breasted chef's jacket, standing collar and a red neckerchief.
      Color buttons = o.trim;
      Sleeves(c, cloth, Cut::Long, 1.04f, Shade(o.main, 0.93f));
      Field jacket = Garment(c, cloth, HighNeck());
      c.Draw(S(SmoothOpen({{262, 420}, {292, 500}, {296, 940}}), 2.4f, 2.4f),
             Paint::Solid(WithAlpha(cloth.line, 0.8f)));
      Field collar =
          F(Shape({{226, 398, true}, {274, 398, true}, {282, 440}, {250, 452}, {218, 440}}));
      c.Outlined(collar, Paint::Solid(Shade(o.main, 0.96f)), cloth.line, 2);
      Color red = o.accent;
      Field kerchief = F(Shape({{234, 436, true}, {266, 436, true}, {250, 478, true}}));
      c.Outlined(kerchief, Paint::Solid(red), Outline(red), 1.6f);
      c.Outlined(F(Ellipse({250, 440}, 9, 7)), Paint::Solid(Shade(red, 0.9f)), Outline(red), 1.4f);
      for (float y : {540.0f, 620.0f, 700.0f, 780.0f}) {
        Button(c, {214, y}, 6, buttons);
        Button(c, {274, y}, 6, buttons);
      }
      // A pen in the sleeve pocket.
      c.Draw(S(SmoothOpen({{150, 540}, {146, 572}}), 5, 5), Paint::Solid(Hex(0x2a5aa8)));
      // The pen ends at y 572 and the pocket's top edge lies at about 571, so drawing the pocket
      // second tucks the pen in.
      c.Outlined(F(RoundRect({148, 586}, 30, 30, 4, 6)), Paint::Solid(Shade(o.main, 0.95f)),
                 cloth.line, 1.6f);
      fold(jacket, {{236, 820}, {240, 900}});
      break;
    }
    case OutfitStyle::KitchenApron: {
      // The kitchen battle kit: dark work shirt, sleeves rolled up, a long apron and a towel.
      Color apron = o.accent;
      Sleeves(c, cloth, Cut::Rolled, 1.04f, Shade(o.main, 1.1f));
      Field shirt = Garment(c, cloth, RoundNeck(446));
      OpenCollar(c, o.main, look_.skin, 494);
      Field bib = F(Shape({{214, 520, true},
                           {286, 520, true},
                           {292, 690},
                           {328, 704, true},
                           {330, 940, true},
                           {170, 940, true},
                           {172, 704, true},
                           {208, 690}}));
      c.Draw(bib, Paint::Solid(Outline(apron)), 0, &shirt, 0);
      c.Draw(bib, Paint::Linear({0, 520}, Shade(apron, 1.08f), {0, 940}, Shade(apron, 0.9f)), -2.2f,
             &shirt, -2);
      for (bool left : {true, false})
        c.Draw(
            S(SmoothOpen({Side({220, 524}, left), Side({226, 480}, left), Side({232, 440}, left)}),
              5, 5),
            Paint::Solid(Shade(apron, 0.8f)));
      c.Draw(S(SmoothOpen({{172, 704}, {250, 712}, {328, 704}}), 4, 4),
             Paint::Solid(Shade(apron, 0.75f)), 0, &shirt, 0);
      Pocket(c, {250, 600}, 56, 40, Shade(apron, 0.95f), Outline(apron));
      c.Draw(S(SmoothOpen({{238, 586}, {236, 560}}), 4, 4), Paint::Solid(Hex(0xc8ccd4)));
      c.Draw(S(SmoothOpen({{256, 586}, {258, 566}}), 4, 4), Paint::Solid(Hex(0x2a2a30)));
      // The towel tucked in at the waist.
      Field towel =
          F(Shape({{286, 700, true}, {318, 698, true}, {322, 800, true}, {290, 804, true}}));
      c.Outlined(towel, Paint::Solid(o.trim), Outline(o.trim), 1.6f);
      for (float y : {740.0f, 760.0f})
        c.Draw(S(SmoothOpen({{288, y}, {320, y - 2}}), 3, 3), Paint::Solid(Hex(0x4a7ab8)));
      fold(bib, {{214, 760}, {208, 900}});
      break;
    }
    case OutfitStyle::Robe: {
      // A red dressing gown thrown over striped pyjamas.
      Sleeves(c, cloth, Cut::Long, 1.18f, o.accent);
      Field robe = Garment(c, cloth, VNeck(566, 36));
      Field under = F(Polygon({{212, 430}, {288, 430}, {250, 568}}));
      c.Draw(under, Paint::Solid(Hex(0xf4f6fa)));
      // The stripes run straight from y 420 to 580 and are cut to the triangle by the clip, so
      // they need not follow its slanted sides.
      for (float x = 206; x < 300; x += 14)
        c.Draw(S(SmoothOpen({{x, 420}, {x, 580}}), 5, 5), Paint::Solid(o.trim), 0, &under, 0);
      for (bool left : {true, false}) {
        Field point =
            F(Polygon({Side({216, 432}, left), Side({244, 462}, left), Side({226, 478}, left)}));
        c.Outlined(point, Paint::Solid(Hex(0xf4f6fa)), Shade(o.trim, 0.7f), 1.6f);
      }
      // The bands cross at (250, 566), the point of the V, and go on down the other side. The
      // second is drawn over the first, and the first gets a darker shade so that the overlap can
      // be seen.
      Path bandA = SmoothOpen({{212, 436}, {250, 566}, {274, 654}});
      Path bandB = SmoothOpen({{288, 436}, {250, 566}, {226, 654}});
      for (const Path* band : {&bandA, &bandB}) {
        Field f = S(*band, 22, 22);
        // Clipped to the robe, whose V is cut out, so the part of the band's width that falls into
        // the opening does not cover the pyjamas.
        c.Draw(f, Paint::Solid(Outline(o.accent)), 0, &robe, 1);
        c.Draw(f, Paint::Solid(band == &bandA ? Shade(o.accent, 0.88f) : o.accent), -1.6f, &robe,
               1);
      }
      Field sash = S(SmoothOpen({{170, 690}, {250, 700}, {330, 690}}), 22, 22);
      c.Draw(sash, Paint::Solid(Outline(o.accent)), 0, &robe, 0);
      c.Draw(sash, Paint::Solid(o.accent), -2, &robe, 0);
      c.Outlined(F(Ellipse({282, 696}, 14, 11)), Paint::Solid(o.accent), Outline(o.accent), 1.6f);
      for (float dx : {-8.0f, 10.0f})
        c.Outlined(
            F(Shape({{282 + dx * 0.3f, 704, true}, {282 + dx, 780}, {282 + dx + 12, 776, true}})),
            Paint::Solid(o.accent), Outline(o.accent), 1.6f);
      Pocket(c, {206, 790}, 54, 56, Shade(o.main, 0.96f), cloth.line);
      fold(robe, {{300, 740}, {306, 860}});
      break;
    }
    case OutfitStyle::WinterCoat: {
      Sleeves(c, cloth, Cut::Long, 1.06f, cloth.dark);
      Field coat = Garment(c, cloth, VNeck(580, 34));
      c.Draw(F(Polygon({{214, 430}, {286, 430}, {250, 580}})), Paint::Solid(Hex(0x3a3a44)));
      Lapels(c, Shade(o.main, 0.95f), cloth.line, 590, true);
      for (float y : {640.0f, 720.0f})
        for (float x : {220.0f, 280.0f}) Button(c, {x, y}, 7, Hex(0x5a3a24));
      for (bool left : {true, false})
        c.Outlined(F(RoundRect(Side({196, 820}, left), 54, 14, 3, left ? -8 : 8)),
                   Paint::Solid(cloth.dark), cloth.line, 1.8f);
      // The scarf: wound once, both ends hanging in front.
      Color scarf = o.accent;
      // Both tails come before the loop, which hides their upper ends: a tail 170 high and centred
      // at y 560 starts at 475, and the loop, 32 thick, reaches down to about 496.
      for (float x : {226.0f, 266.0f}) {
        Field tail = F(RoundRect({x, 560}, 36, 170, 6, x < 250 ? 3 : -3));
        c.Outlined(tail, Paint::Solid(scarf), Outline(scarf), 2);
        for (float y : {600.0f, 620.0f})
          c.Draw(S(SmoothOpen({{x - 20, y}, {x + 20, y}}), 6, 6), Paint::Solid(o.trim), 0, &tail,
                 -2);
        for (int i = 0; i < 4; ++i)
          c.Draw(S(SmoothOpen({{x - 12 + i * 8.0f, 644}, {x - 12 + i * 8.0f, 660}}), 3, 2),
                 Paint::Solid(scarf));
      }
      Field wound =
          S(SmoothOpen({{206, 438}, {226, 470}, {250, 480}, {274, 470}, {294, 438}}), 32, 32);
      c.Outlined(wound, Paint::Solid(scarf), Outline(scarf), 2);
      c.Draw(S(SmoothOpen({{214, 446}, {250, 470}, {286, 446}}), 6, 6), Paint::Solid(o.trim), 0,
             &wound, -2);
      break;
    }
    case OutfitStyle::BlackSuit: {
      Sleeves(c, cloth, Cut::Long, 1, o.trim);
      Field coat = Garment(c, cloth, VNeck(590, 30));
      ShirtFront(c, o.trim, 590);
      NeckTie(c, Shade(o.main, 0.8f), 586);
      c.Draw(F(RoundRect({250, 530}, 28, 5, 2)), Paint::Solid(Hex(0xc8ccd4)));
      // On this nearly black cloth a darker line would hardly show, so the seams are lighter than
      // the cloth. The lapels are lightened as well but keep a dark edge.
      Color seam = Shade(o.main, 1.35f);
      Lapels(c, Shade(o.main, 1.15f), Shade(o.main, 0.5f), 590);
      Button(c, {262, 650}, 6, Shade(o.main, 1.4f));
      c.Draw(S(SmoothOpen({{250, 590}, {254, 700}, {258, 940}}), 2, 2), Paint::Solid(seam));
      c.Draw(F(Polygon({{298, 520}, {322, 514}, {320, 526}})), Paint::Solid(white));
      c.Draw(S(SmoothOpen({{294, 526}, {326, 524}}), 2.5f, 2.5f), Paint::Solid(seam));
      for (bool left : {true, false})
        c.Draw(S(SmoothOpen({Side({176, 730}, left), Side({222, 728}, left)}), 2.4f, 2.4f),
               Paint::Solid(seam));
      c.Draw(S(SmoothOpen({{196, 560}, {204, 640}}), 2, 0.6f),
             Paint::Solid(WithAlpha(Shade(o.main, 1.8f), 0.4f)), 0, &coat, -2);
      break;
    }
    case OutfitStyle::LeatherJacket: {
      Color zip = o.accent;
      Sleeves(c, cloth, Cut::Long, 1.04f, cloth.dark);
      for (bool left : {true, false})
        c.Draw(S(SmoothOpen({Side({128, 760}, left), Side({122, 800}, left)}), 2.4f, 2.4f),
               Paint::Solid(zip));
      Field jacket = Garment(c, cloth, VNeck(560, 36));
      c.Draw(F(Polygon({{212, 430}, {288, 430}, {250, 560}})), Paint::Solid(o.trim));
      c.Draw(S(SmoothOpen({{226, 438}, {250, 458}, {274, 438}}), 3, 3),
             Paint::Solid(Shade(o.trim, 0.85f)));
      // Wide lapels with snaps, and the zip running down off centre.
      for (bool left : {true, false}) {
        Field lapel = F(Shape({SideK(K{214, 436, true}, left), SideK(K{176, 470, true}, left),
                               SideK(K{196, 540, true}, left), SideK(K{250, 566, true}, left)}));
        c.Outlined(lapel, Paint::Linear({0, 440}, Shade(o.main, 1.25f), {0, 560}, o.main),
                   cloth.line, 2);
        Button(c, Side({190, 486}, left), 4, zip);
      }
      c.Draw(S(SmoothOpen({{250, 566}, {280, 600}, {282, 940}}), 3, 3), Paint::Solid(zip));
      for (bool left : {true, false})
        c.Draw(S(SmoothOpen({Side({182, 620}, left), Side({222, 680}, left)}), 3, 3),
               Paint::Solid(zip), 0, &jacket, -2);
      c.Draw(F(RoundRect({250, 780}, 170, 22, 4)), Paint::Solid(cloth.dark), 0, &jacket, -2);
      // A fill with alpha 0 leaves just the outline, so the belt shows through the frame of the
      // buckle.
      c.Outlined(F(RoundRect({290, 780}, 20, 18, 3)), Paint::Solid(WithAlpha(zip, 0)), zip, 3);
      c.Draw(S(SmoothOpen({{204, 540}, {212, 620}}), 3, 0.6f),
             Paint::Solid(WithAlpha(Shade(o.main, 2.0f), 0.5f)), 0, &jacket, -2);
      break;
    }
    case OutfitStyle::TankTop: {
      // The old gym kit: a faded sleeveless top, a towel on one shoulder, red hand wraps.
      Color faded = Mix(o.main, Hex(0x9aa4b8), 0.25f);
      // `cloth` holds the unfaded colour, so this case builds its own Cloth. It also has its own
      // outline, as Garment would give it full shoulders, and draws no sleeves.
      Cloth top = ClothOf(faded);
      std::vector<K> outline = {{228, 440}, {212, 440},       {206, 470},       {184, 540},
                                {178, 600}, {180, 700},       {176, 940, true}, {324, 940, true},
                                {320, 700}, {322, 600},       {316, 540},       {294, 470},
                                {288, 440}, {272, 440, true}, {250, 492}};
      // The corners at x 228 and 272 are sharp while the point between them, at (250, 492), is
      // smooth, which makes a scooped neck instead of a V.
      outline.back().sharp = false;
      outline[0].sharp = true;
      Field tank = F(Shape(outline));
      c.Outlined(tank, top.paint, top.line, 2.2f);
      c.Draw(S(Shape({{272, 442, true}, {250, 490}, {228, 442, true}}, false), 6, 6),
             Paint::Solid(o.trim), 0, &tank, 0);
      for (bool left : {true, false})
        c.Draw(S(SmoothOpen({Side({210, 442}, left), Side({204, 480}, left), Side({184, 540}, left),
                             Side({180, 580}, left)}),
                 6, 6),
               Paint::Solid(o.trim), 0, &tank, 1);
      Field stripe = F(Polygon({{170, 640}, {330, 640}, {330, 664}, {170, 664}}));
      c.Draw(stripe, Paint::Solid(WithAlpha(o.trim, 0.85f)), 0, &tank, -2);
      c.Draw(F(Star({280, 580}, 16, 7)), Paint::Solid(WithAlpha(o.trim, 0.85f)), 0, &tank, -2);
      // The towel over his left shoulder.
      Field towel =
          F(Shape({{290, 430, true}, {316, 446}, {322, 620, true}, {288, 624, true}, {284, 470}}));
      c.Outlined(towel, Paint::Solid(Hex(0xf4f4f0)), Hex(0x9a9a96), 2);
      for (float y : {580.0f, 596.0f})
        c.Draw(S(SmoothOpen({{288, y}, {320, y - 2}}), 3, 3), Paint::Solid(Hex(0xc8463e)), 0,
               &towel, -1);
      HandWraps(c, o.accent);
      break;
    }
    case OutfitStyle::TrackJacket: {
      Color stripe = o.accent;
      Sleeves(c, cloth, Cut::Long, 1.02f, cloth.dark);
      // The offset is added before Side mirrors the point, so the stripes run along the outer edge
      // of both arms; added afterwards, it would push both the same way. It shrinks from 22 at the
      // shoulder to 14 at the wrist as the sleeve narrows, and the stripes stop 10 above the
      // wrist, where the cuff begins.
      for (bool left : {true, false})
        for (float d : {-4.0f, 6.0f})
          c.Draw(S(SmoothOpen({Side(kShoulder + P{-22 + d, 0}, left),
                               Side(kElbow + P{-18 + d, 0}, left),
                               Side(kWrist + P{-14 + d, -10}, left)}),
                   4, 4),
                 Paint::Solid(stripe));
      Field jacket = Garment(c, cloth, HighNeck());
      Field collar =
          F(Shape({{222, 398, true}, {278, 398, true}, {286, 446}, {250, 458}, {214, 446}}));
      c.Outlined(collar, Paint::Solid(cloth.dark), cloth.line, 2);
      c.Draw(S(SmoothOpen({{222, 402}, {278, 402}}), 3, 3), Paint::Solid(o.trim), 0, &collar, 0);
      // The zip is drawn after the collar because it runs up across it to y 400.
      c.Draw(S(SmoothOpen({{250, 400}, {250, 940}}), 3, 3), Paint::Solid(Shade(o.main, 2.0f)));
      c.Outlined(F(RoundRect({250, 520}, 9, 20, 3)), Paint::Solid(Hex(0xc8ccd4)), Hex(0x6a6e76),
                 1.4f);
      for (bool left : {true, false}) {
        c.Draw(
            S(SmoothOpen({Side({150, 470}, left), Side({172, 600}, left), Side({178, 940}, left)}),
              3, 3),
            Paint::Solid(o.trim), 0, &jacket, 0);
        c.Draw(S(SmoothOpen({Side({204, 760}, left), Side({196, 840}, left)}), 2.4f, 2.4f),
               Paint::Solid(Shade(o.main, 1.8f)), 0, &jacket, -2);
      }
      c.Draw(F(Star({292, 520}, 9, 4)), Paint::Solid(o.trim));
      break;
    }
    // The dial is the owl's, and the owl has already returned above; on a man this style leaves
    // the canvas empty.
    case OutfitStyle::ClockDial:
      break;
  }
  return c;
}

}  // namespace puppetgen
