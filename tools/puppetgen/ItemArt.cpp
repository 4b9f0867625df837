// Hair items (hats, bands and the like) and face items (glasses, masks, marks on the cheek).
#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "tools/puppetgen/Artist.h"
#include "tools/puppetgen/DrawHelpers.h"

namespace puppetgen {
namespace {

// A knitted cap over the crown down to `cuffY`, with a folded cuff.
Field KnitCap(Canvas& c, Color main, Color rib, float cuffY) {
  // A full dome: fuller than an ellipse so that it covers the hair under it.
  std::vector<K> k;
  // The angle runs from 180 to 360 degrees, from the left edge over the top to the right. The
  // power 0.7 pushes the sides out: a cosine of 0.5 gives 80 from the centre instead of 65. The
  // sign is applied separately because a negative base with a fractional power gives NaN.
  for (int i = 0; i <= 16; ++i) {
    float a = kPi * (1 + i / 16.0f);
    float cs = std::cos(a);
    float x = 130 * (cs < 0 ? -1.0f : 1.0f) * std::pow(std::fabs(cs), 0.7f);
    // The cuffY terms cancel at the top, so the dome peaks at y = 44 whatever the cuff height.
    // Only the two ends are sharp corners.
    k.push_back({250 + x, cuffY + 4 + (cuffY - 40) * std::sin(a), i == 0 || i == 16});
  }
  Field cap = F(Shape(k));
  Color line = Outline(main);
  c.Outlined(cap, Paint::Linear({0, 40}, Shade(main, 1.15f), {0, cuffY}, main), line, 2.2f);
  // Ribs start 20 apart and close in to 60 percent of their distance from the centre at the top,
  // so the one from x = 150 ends at 190. The cap is passed as the clip.
  for (int i = 1; i < 12; ++i) {
    float x = 130 + i * 20.0f;
    c.Draw(S(SmoothOpen({{x, cuffY - 40}, {250 + (x - 250) * 0.6f, 60}}), 1.4f, 0.8f),
           Paint::Solid(WithAlpha(line, 0.3f)), 0, &cap, -2);
  }
  // Painted after the dome, and 2 wider than it at each lower corner, so the cuff hides the dome's
  // bottom edge.
  Path cuff = Shape({{120, cuffY - 36},
                     {250, cuffY - 48},
                     {380, cuffY - 36},
                     {382, cuffY + 6, true},
                     {250, cuffY - 4},
                     {118, cuffY + 6, true}});
  Field f = F(cuff);
  c.Outlined(f, Paint::Solid(Shade(main, 0.9f)), line, 2.2f);
  // 22 ribs at a spacing of 12 run from x = 124 to 376, straight up and down to set the cuff apart
  // from the converging ribs above.
  for (int i = 0; i < 22; ++i) {
    float x = 124 + i * 12.0f;
    c.Draw(S(SmoothOpen({{x, cuffY - 44}, {x, cuffY + 6}}), 1.6f, 1.6f),
           Paint::Solid(WithAlpha(rib, 0.55f)), 0, &f, -2);
  }
  // The dome is returned so that the caller can clip further decoration to it, as the bobble hat
  // does with its stripes.
  return cap;
}

void Pompom(Canvas& c, P at, float r, Color colour) {
  Color line = Outline(colour);
  c.Outlined(F(Ellipse(at, r, r * 0.92f)),
             Paint::Radial(at + P{-r * 0.3f, -r * 0.3f}, r * 1.3f, Shade(colour, 1.2f), colour),
             line, 2);
  // Eight tufts, 45 degrees apart, run outwards from 0.55 of the radius to 0.77 of it, so they
  // stay within the ball's outline.
  for (int i = 0; i < 8; ++i) {
    P p = OnEllipse(at, r * 0.55f, r * 0.5f, 45.0f * i);
    c.Draw(S(SmoothOpen({p, p + (p - at) * 0.4f}), 1.4f, 0.6f),
           Paint::Solid(WithAlpha(line, 0.5f)));
  }
}

}  // namespace

// Draws at full canvas size in the same coordinates as the head, so positions can be read directly
// against the face. Later draws cover earlier ones, which is why the parts of a hat come in
// back-to-front order. A new style needs its own case that draws something, since an empty layer
// makes BuildCharacter return false.
Canvas Artist::HairItem(const HairItemLook& item) const {
  Canvas c(kCanvasW, kCanvasH);
  Color main = item.main, line = Outline(item.main);
  switch (item.style) {
    case HairItemStyle::TopHat: {
      // The crown is built first but painted after the brim, so that its base covers the middle of
      // the brim.
      Field crown =
          F(Shape({{180, 128, true}, {184, 30, true}, {316, 30, true}, {320, 128, true}}));
      Field brim = F(Shape(
          {{96, 128}, {250, 102}, {404, 128}, {394, 144, true}, {250, 140}, {106, 144, true}}));
      c.Outlined(brim, Paint::Solid(Shade(main, 1.15f)), line, 2.4f);
      c.Outlined(crown, Paint::Linear({184, 16}, Shade(main, 1.3f), {316, 16}, main), line, 2.4f);
      // The band's corners follow the slight taper of the crown, and the crown is passed as the
      // clip so the band cannot spill over its sides.
      c.Draw(F(Polygon({{181, 94}, {319, 94}, {320, 124}, {180, 124}})), Paint::Solid(item.accent),
             0, &crown, -2.4f);
      c.Draw(S(SmoothOpen({{208, 40}, {206, 86}}), 6, 4),
             Paint::Solid(WithAlpha(Hex(0xffffff), 0.18f)));
      break;
    }
    case HairItemStyle::Fedora: {
      Field brim = F(Shape({{90, 144},
                            {160, 120},
                            {250, 116},
                            {340, 120},
                            {410, 144},
                            {396, 156, true},
                            {250, 142},
                            {104, 156, true}}));
      c.Outlined(brim, Paint::Solid(Shade(main, 1.1f)), line, 2.4f);
      // The point at (250, 62) between two peaks at y = 46 makes the dent in the top; the V-shaped
      // stroke below continues it as a crease.
      Field crown = F(Shape({{174, 134, true},
                             {184, 70},
                             {222, 46},
                             {250, 62},
                             {278, 46},
                             {316, 70},
                             {326, 134, true}}));
      c.Outlined(crown, Paint::Linear({0, 46}, Shade(main, 1.2f), {0, 134}, main), line, 2.4f);
      c.Draw(S(SmoothOpen({{236, 56}, {250, 92}, {264, 56}}), 2.5f, 2.5f),
             Paint::Solid(WithAlpha(line, 0.5f)), 0, &crown, -2);
      c.Draw(F(Polygon({{176, 108}, {324, 108}, {326, 132}, {174, 132}})),
             Paint::Solid(item.accent), 0, &crown, -2.4f);
      break;
    }
    case HairItemStyle::Beanie:
      // With cuffY at 160 the cuff spans from y = 112 at its middle to 166 at its lower corners.
      KnitCap(c, main, item.accent, 160);
      break;
    case HairItemStyle::StrawHat: {
      Color band = item.accent;
      Field brim = F(Ellipse({250, 128}, 196, 44));
      c.Outlined(brim, Paint::Radial({250, 128}, 196, Shade(main, 0.92f), Shade(main, 1.08f)), line,
                 2.4f);
      // These weave lines cover angles 0 to 180, the lower half of the brim, which is the part in
      // front of the crown. The same factor scales both radii, so they stay parallel to the brim's
      // edge.
      for (float r : {0.62f, 0.74f, 0.86f})
        c.Draw(S(Arc({250, 128}, 196 * r, 44 * r, 0, 180, 32), 1.6f, 1.6f),
               Paint::Solid(WithAlpha(line, 0.35f)), 0, &brim, -2);
      std::vector<K> top;
      // Traces the upper half of an ellipse from left to right, peaking at y = 36. The three
      // points added afterwards close the crown with a base that bulges down to 134, as a round
      // hat looks from the front.
      for (int i = 0; i <= 12; ++i) {
        P p = OnEllipse({250, 120}, 104, 84, 180 + 180.0f * i / 12);
        top.push_back({p.x, p.y});
      }
      top.push_back({354, 126, true});
      top.push_back({250, 134});
      top.push_back({146, 126, true});
      Field crown = F(Shape(top));
      c.Outlined(crown, Paint::Linear({0, 36}, Shade(main, 1.12f), {0, 130}, main), line, 2.4f);
      // Here y is the height of each line's top: at 50 the vertical radius is 70, at 98 it is 22.
      // Stopping at 200 and 340 degrees keeps the ends short of the crown's sides.
      for (float y = 50; y < 100; y += 12)
        c.Draw(S(Arc({250, 120}, 104, 120 - y, 200, 340), 1.4f, 1.4f),
               Paint::Solid(WithAlpha(line, 0.3f)), 0, &crown, -2);
      // Its lower three points are the same as the crown's, so the ribbon ends exactly on the
      // crown's base. Keep the two lists in step.
      Field ribbon = F(Shape(
          {{146, 104}, {250, 112}, {354, 104}, {354, 126, true}, {250, 134}, {146, 126, true}}));
      c.Draw(ribbon, Paint::Solid(band), 0, &crown, -2.4f);
      break;
    }
    case HairItemStyle::FlowerCrown: {
      Color leaf = Hex(0x5a9a4a);
      std::vector<P> ring;
      // Angles fall from 180 to 0 by way of 90, so the vine follows the front of the ring from
      // left to right and dips to y = 160 in the middle.
      for (int i = 0; i <= 16; ++i)
        ring.push_back(OnEllipse({250, 126}, 132, 34, 180 - 180.0f * i / 16));
      c.Draw(S(SmoothOpen(ring), 6, 6), Paint::Solid(Shade(leaf, 0.8f)));
      for (int i = 0; i < 9; ++i) {
        // The nine flowers sit at 172 down to 8 degrees, which is symmetric about the middle at
        // 90.
        float a = 172 - i * 20.5f;
        P at = OnEllipse({250, 126}, 132, 34, a);
        c.Outlined(F(Ellipse(at + P{12, -6}, 11, 5, -30)), Paint::Solid(leaf), Shade(leaf, 0.6f),
                   1.2f);
        // Petal colours repeat in threes while sizes alternate in twos, so the same pairing
        // returns after six flowers.
        Color petal = i % 3 == 0 ? main : i % 3 == 1 ? Hex(0xffffff) : Hex(0xb9a3e8);
        float r = i % 2 ? 11.0f : 14.0f;
        for (int p = 0; p < 5; ++p) {
          // Petal centres are 72 degrees apart, and each ellipse is given the same angle as its
          // position so that its long axis points away from the flower's middle. The middle is
          // drawn last, over the inner ends.
          P q = OnEllipse(at, r, r, -90 + 72.0f * p);
          c.Outlined(F(Ellipse(q, r * 0.85f, r * 0.62f, -90 + 72.0f * p)), Paint::Solid(petal),
                     Outline(petal), 1.2f);
        }
        c.Outlined(F(Ellipse(at, r * 0.42f, r * 0.42f)), Paint::Solid(item.accent),
                   Outline(item.accent), 1);
      }
      break;
    }
    case HairItemStyle::Bandana: {
      // The first five points run along the top edge from left to right and the last five come
      // back along the bottom; the ends are sharp so the band stops cleanly at the hairline.
      Path band = Shape({{124, 170},
                         {180, 134},
                         {250, 124},
                         {320, 134},
                         {378, 170},
                         {376, 196, true},
                         {320, 164},
                         {250, 156},
                         {180, 164},
                         {124, 196, true}});
      Field f = F(band);
      c.Outlined(f, Paint::Linear({0, 124}, Shade(main, 1.1f), {0, 196}, main), line, 2.2f);
      for (P d : {P{150, 172}, P{196, 146}, P{250, 140}, P{304, 146}, P{350, 172}, P{222, 150},
                  P{278, 150}, P{172, 166}, P{328, 166}})
        c.Draw(F(Ellipse(d, 3.2f, 3.2f)), Paint::Solid(item.accent), 0, &f, -2);
      P knot{378, 176};
      // The two tails hang to the lower right of the knot at 30 and 70 degrees. Both start inside
      // the knot's ellipse, which is drawn afterwards and hides where they begin.
      for (float a : {30.0f, 70.0f}) {
        P tip = OnEllipse(knot, 44, 44, a);
        c.Outlined(F(Shape({{knot.x - 4, knot.y - 8, true},
                            {tip.x + 8, tip.y},
                            {tip.x, tip.y + 10, true},
                            {knot.x - 4, knot.y + 8}})),
                   Paint::Solid(Shade(main, 0.92f)), line, 2);
      }
      c.Outlined(F(Ellipse(knot, 12, 11)), Paint::Solid(main), line, 2);
      break;
    }
    case HairItemStyle::FlatCap: {
      Field crown = F(Shape({{116, 150},
                             {124, 102},
                             {180, 64},
                             {260, 56},
                             {340, 70},
                             {384, 108},
                             {386, 150, true},
                             {250, 140},
                             {114, 152, true}}));
      c.Outlined(crown, Paint::Linear({0, 56}, Shade(main, 1.15f), {0, 150}, main), line, 2.4f);
      for (int i = 0; i < 26; ++i) {
        float x = 120 + i * 10.0f;
        c.Draw(S(SmoothOpen({{x, 60}, {x + 6, 150}}), 1.2f, 1.2f),
               Paint::Solid(WithAlpha(Shade(main, 0.7f), 0.3f)), 0, &crown, -2);
      }
      c.Draw(S(SmoothOpen({{160, 118}, {250, 104}, {340, 118}}), 2.4f, 2.4f),
             Paint::Solid(WithAlpha(line, 0.6f)), 0, &crown, -2);
      // The peak's top edge lies at y = 132 in the middle, 8 above the crown's lower edge, so no
      // gap opens between them.
      Field peak = F(Shape(
          {{160, 140, true}, {250, 132}, {340, 140, true}, {320, 162}, {250, 170}, {180, 162}}));
      c.Outlined(peak, Paint::Solid(Shade(main, 0.85f)), line, 2.2f);
      c.Outlined(F(Ellipse({254, 62}, 7, 5)), Paint::Solid(item.accent), line, 1.4f);
      break;
    }
    case HairItemStyle::Pencil: {
      // Tucked behind his left ear, the point towards the face.
      P tip{338, 236}, end{412, 196};
      // The pencil is laid out along the unit vector u, from tip to end, and n across it. Moving
      // either end point therefore carries the other parts along, but the two must not coincide or
      // the division by the length fails.
      P d = end - tip;
      float len = std::sqrt(d.x * d.x + d.y * d.y);
      P u = d * (1 / len), n{-u.y, u.x};
      // The sharpened wood takes the first 18 of the length of about 84 and the last 16 are kept
      // for the metal and the rubber, leaving a barrel of about 50.
      P woodEnd = tip + u * 18, body = end - u * 16;
      c.Outlined(
          F(Polygon({woodEnd + n * 7, body + n * 7, body - n * 7, woodEnd - n * 7})),
          Paint::Linear(woodEnd + n * 7, Shade(main, 1.2f), woodEnd - n * 7, Shade(main, 0.85f)),
          line, 1.6f);
      c.Outlined(F(Polygon({tip, woodEnd + n * 7, woodEnd - n * 7})), Paint::Solid(Hex(0xf0d2a8)),
                 Hex(0x8a6a4a), 1.4f);
      // The lead is 3 to each side at a distance of 7, where the wood is about 2.7 to each side,
      // so it covers the whole point.
      c.Draw(F(Polygon({tip, tip + u * 7 + n * 3, tip + u * 7 - n * 3})),
             Paint::Solid(Hex(0x3a3a40)));
      c.Outlined(F(Polygon({body + n * 7.5f, body + u * 6 + n * 7.5f, body + u * 6 - n * 7.5f,
                            body - n * 7.5f})),
                 Paint::Solid(Hex(0xc8ccd4)), Hex(0x6a6e76), 1.2f);
      c.Outlined(F(Ellipse(end + u * 2, 8, 7.5f)), Paint::Solid(item.accent), Outline(item.accent),
                 1.4f);
      break;
    }
    case HairItemStyle::Tam: {
      Color tartan = main;
      Field top = F(Ellipse({240, 96}, 156, 46, -7));
      c.Outlined(top, Paint::Solid(tartan), line, 2.4f);
      // The plaid is three sets of strokes clipped to the top: dark lines down, dark lines across
      // that rise by 30 towards the right, and thin accent lines.
      for (float x = 90; x < 400; x += 22)
        c.Draw(S(SmoothOpen({{x, 40}, {x + 10, 150}}), 5, 5),
               Paint::Solid(WithAlpha(Hex(0x1e3a2c), 0.6f)), 0, &top, -2);
      for (float y = 56; y < 150; y += 20)
        c.Draw(S(SmoothOpen({{80, y + 10}, {400, y - 20}}), 5, 5),
               Paint::Solid(WithAlpha(Hex(0x1e3a2c), 0.5f)), 0, &top, -2);
      for (float x = 101; x < 400; x += 44)
        c.Draw(S(SmoothOpen({{x, 40}, {x + 10, 150}}), 1.4f, 1.4f),
               Paint::Solid(WithAlpha(item.accent, 0.9f)), 0, &top, -2);
      // The band is a stroke 16 wide used as a shape in its own right, so it can be filled and
      // outlined. It follows the upper part of an ellipse and covers the lower edge of the top.
      Field band = S(Arc({250, 150}, 122, 40, 196, 344, 24), 16, 16);
      c.Outlined(band, Paint::Solid(Hex(0x22303e)), Hex(0x10161e), 2);
      Pompom(c, {262, 56}, 20, item.accent);
      break;
    }
    case HairItemStyle::ChefHat: {
      Color shade = item.accent;
      std::vector<std::pair<P, float>> puffs = {
          {{166, 88}, 52}, {{222, 56}, 60}, {{282, 54}, 60}, {{336, 88}, 52}};
      Field cloud = F(Polygon({{134, 140}, {366, 140}, {366, 100}, {134, 100}}));
      // The puffs are merged with the base into one field before painting, so the outline runs
      // round the whole cloud instead of round each puff.
      for (auto [at, r] : puffs) cloud = Field::Union(cloud, F(Ellipse(at, r, r * 0.9f)));
      c.Outlined(cloud, Paint::Linear({0, 0}, Shade(main, 1.0f), {0, 150}, shade), Hex(0x9a9a92),
                 2.4f);
      // Short creases from 100 to 160 degrees mark the lower left of the puffs and bring back the
      // separate shapes that the merge removed.
      for (auto [at, r] : puffs)
        c.Draw(S(Arc(at, r * 0.8f, r * 0.7f, 100, 160), 2, 1),
               Paint::Solid(WithAlpha(Hex(0x9a9a92), 0.5f)), 0, &cloud, -2);
      // The band begins at y = 118 while the cloud's base reaches 140; painted second, it hides
      // that straight base.
      Field band = F(Shape(
          {{140, 176, true}, {144, 118, true}, {356, 118, true}, {360, 176, true}, {250, 166}}));
      c.Outlined(band, Paint::Solid(main), Hex(0x9a9a92), 2.4f);
      for (float x = 164; x < 350; x += 24)
        c.Draw(S(SmoothOpen({{x, 122}, {x, 168}}), 1.6f, 1.6f),
               Paint::Solid(WithAlpha(Hex(0x9a9a92), 0.5f)), 0, &band, -2);
      break;
    }
    case HairItemStyle::Beret: {
      Field beret = F(Ellipse({228, 104}, 136, 44, -10));
      // The light centre is placed up and to the left of the beret's middle, which gives the flat
      // ellipse its volume.
      c.Outlined(beret, Paint::Radial({200, 84}, 160, Shade(main, 1.5f), main), line, 2.4f);
      c.Draw(S(Arc({232, 114}, 126, 30, 20, 160), 5, 5), Paint::Solid(WithAlpha(item.accent, 0.9f)),
             0, &beret, -2);
      c.Outlined(F(RoundRect({236, 58}, 7, 16, 3, 12)), Paint::Solid(main), line, 1.6f);
      break;
    }
    case HairItemStyle::PomHat: {
      // The rib colour comes from the main colour because the accent is used for the stripes and
      // the bobble. The higher cuffY moves the cuff down, not the top of the dome.
      Field cap = KnitCap(c, main, Shade(main, 0.7f), 164);
      // The stripes dip by 20 towards the sides. At the middle they lie at 92 and 106, above the
      // cuff, whose top edge is at 164 - 48 = 116 there.
      for (float y : {92.0f, 106.0f})
        c.Draw(S(SmoothOpen({{100, y + 20}, {250, y}, {400, y + 20}}), 7, 7),
               Paint::Solid(item.accent), 0, &cap, -2);
      // The bobble reaches down to about y = 60, so it covers the peak of the dome at 44.
      Pompom(c, {250, 36}, 26, item.accent);
      break;
    }
    case HairItemStyle::ChauffeurCap: {
      Field top = F(Ellipse({250, 86}, 150, 40));
      c.Outlined(top, Paint::Linear({0, 46}, Shade(main, 1.4f), {0, 126}, main), line, 2.4f);
      // The band overlaps the flat top, which reaches down to 126, and the visor in turn overlaps
      // the band's lower edge; the paint order makes the cap stack from back to front.
      Field band = F(Shape(
          {{142, 96, true}, {358, 96, true}, {352, 144, true}, {250, 140}, {148, 144, true}}));
      c.Outlined(band, Paint::Solid(Shade(main, 0.9f)), line, 2.2f);
      c.Draw(S(SmoothOpen({{150, 106}, {350, 106}}), 3, 3),
             Paint::Solid(WithAlpha(item.accent, 0.7f)), 0, &band, 0);
      Field badge = F(Shape({{250, 100, true}, {266, 114}, {250, 130, true}, {234, 114}}));
      c.Outlined(badge, Paint::Solid(item.accent), Outline(item.accent), 1.6f);
      Field visor = F(Shape(
          {{164, 138, true}, {250, 132}, {336, 138, true}, {318, 162}, {250, 172}, {182, 162}}));
      c.Outlined(visor, Paint::Linear({0, 136}, Shade(main, 1.6f), {0, 172}, main), line, 2.2f);
      break;
    }
    case HairItemStyle::Earpiece: {
      // A clear earpiece in his left ear, its coiled cord running down into the collar.
      P ear{356, 262};
      std::vector<P> coil;
      // The sine makes seven full swings of 5 to either side and is zero at both ends, so the cord
      // starts and finishes on the straight line. With 40 steps there are fewer than six samples
      // to a swing, so more coils would need more steps.
      for (int i = 0; i <= 40; ++i) {
        float t = i / 40.0f;
        P on = Lerp(ear + P{6, 14}, {344, 372}, t);
        coil.push_back(on + P{5 * std::sin(t * 14 * kPi), 0});
      }
      c.Draw(S(SmoothOpen(coil), 2.6f, 2.6f), Paint::Solid(WithAlpha(item.accent, 0.9f)));
      // Painted over the cord, after which a short tube links the bud to the place where the cord
      // begins.
      c.Outlined(F(Ellipse(ear + P{-2, -4}, 9, 12, -10)), Paint::Solid(WithAlpha(main, 0.95f)),
                 item.accent, 1.6f);
      c.Draw(S(SmoothOpen({ear + P{-2, 4}, ear + P{4, 14}}), 4, 3),
             Paint::Solid(WithAlpha(main, 0.95f)));
      break;
    }
    case HairItemStyle::Sweatband: {
      Path band = Shape({{124, 176},
                         {180, 146},
                         {250, 138},
                         {320, 146},
                         {376, 176},
                         {374, 204, true},
                         {320, 176},
                         {250, 168},
                         {180, 176},
                         {126, 204, true}});
      Field f = F(band);
      c.Outlined(f, Paint::Solid(main), line, 2.2f);
      // The stripe runs midway between the band's edges: 138 and 168 give 153 in the middle, and
      // 176 and 204 give 190 near the sides. Changing the band means changing these points too.
      c.Draw(S(SmoothOpen({{128, 190}, {180, 161}, {250, 153}, {320, 161}, {372, 190}}), 5, 5),
             Paint::Solid(item.accent), 0, &f, -2);
      // Vertical ticks 10.4 apart suggest towelling; they are longer than the band is high and are
      // cut to it by the clip.
      for (int i = 0; i < 24; ++i) {
        float x = 130 + i * 10.4f;
        c.Draw(S(SmoothOpen({{x, 140}, {x, 206}}), 1.2f, 1.2f), Paint::Solid(WithAlpha(line, 0.3f)),
               0, &f, -2);
      }
      break;
    }
  }
  return c;
}

// Eyewear is placed from EyeCentre and drawn on both sides by mirroring left-hand coordinates,
// while marks on the skin use fixed positions. The two helpers below paint straight onto the
// canvas, so their place in the sequence decides what covers them.
Canvas Artist::FaceItem(const FaceItemLook& item) const {
  Canvas c(kCanvasW, kCanvasH);
  Color main = item.main;
  // The scale shrinks the streak's offsets from the centre but not its width of 4.
  auto glint = [&](P centre, float s = 1) {
    c.Draw(S(SmoothOpen({centre + P{-14 * s, 7 * s}, centre + P{5 * s, -12 * s}}), 4, 4),
           Paint::Solid(WithAlpha(Hex(0xffffff), 0.5f)));
  };
  // The arms are given for the left side, from x = 160 out to 140 and 6 higher; Side turns that
  // into 340 to 360 for the other.
  auto temples = [&](float width, float y) {
    for (bool left : {true, false})
      c.Draw(S(SmoothOpen({Side({160, y}, left), Side({140, y - 6}, left)}), width, width * 0.9f),
             Paint::Solid(main));
  };
  switch (item.style) {
    case FaceItemStyle::SquareGlasses:
    case FaceItemStyle::RoundGlasses:
    case FaceItemStyle::HornRims:
    case FaceItemStyle::RoundSunglasses:
    case FaceItemStyle::Sunglasses: {
      // Five frame styles share this branch and differ in rim shape, line width, lens opacity and
      // the height of bridge and arms.
      bool round =
          item.style == FaceItemStyle::RoundGlasses || item.style == FaceItemStyle::RoundSunglasses;
      float width = item.style == FaceItemStyle::HornRims     ? 7.5f
                    : item.style == FaceItemStyle::Sunglasses ? 6.0f
                                                              : 3.5f;
      for (bool left : {true, false}) {
        P centre = EyeCentre(left) + P{0, 4};
        // Lens sizes are fixed and do not follow EyeRx. Round rims span x = 160 to 236 on the left
        // and 264 to 340 on the right, so their inner edges meet the bridge drawn below.
        Path rim = round ? Ellipse(centre, 38, 35)
                   : item.style == FaceItemStyle::Sunglasses
                       ? Shape({SideK(K{160, 244, true}, left), SideK(K{240, 244, true}, left),
                                SideK(K{234, 284}, left), SideK(K{202, 294}, left),
                                SideK(K{166, 282}, left)})
                       : RoundRect(centre, 80, 48, item.style == FaceItemStyle::HornRims ? 14 : 8);
        // The tint decides how much of the eyes shows: sunglasses are nearly opaque, round
        // sunglasses are 0.55 and clear lenses 0.22.
        if (item.style == FaceItemStyle::Sunglasses) {
          c.Draw(F(rim), Paint::Linear(centre + P{0, -24}, Hex(0x0c0c10), centre + P{0, 30},
                                       WithAlpha(item.accent, 0.95f)));
        } else if (item.style == FaceItemStyle::RoundSunglasses) {
          c.Draw(F(rim), Paint::Solid(WithAlpha(item.accent, 0.55f)));
        } else {
          c.Draw(F(rim), Paint::Solid(WithAlpha(item.accent, 0.22f)));
        }
        // The glint comes between lens and rim, so the frame covers any part of it that reaches
        // the edge.
        glint(centre);
        c.Draw(S(rim, width, width), Paint::Solid(main));
        if (item.style == FaceItemStyle::HornRims)
          for (P d : {P{-34, -16}, P{-20, -22}, P{30, -14}, P{36, 6}, P{-36, 10}})
            c.Draw(F(Ellipse(centre + d, 3, 2)), Paint::Solid(WithAlpha(item.accent, 0.5f)));
      }
      // Sunglasses have a straight top edge at y = 244, so their bridge and arms sit higher than
      // those of the other frames.
      if (item.style == FaceItemStyle::Sunglasses) {
        c.Draw(S(SmoothOpen({{236, 250}, {250, 246}, {264, 250}}), 6, 6), Paint::Solid(main));
        temples(6, 252);
      } else {
        c.Draw(S(SmoothOpen({{236, 260}, {250, 252}, {264, 260}}), width * 0.9f, width * 0.9f),
               Paint::Solid(main));
        temples(width, 258);
      }
      break;
    }
    case FaceItemStyle::HalfMoonGlasses: {
      // Reading glasses low on the nose, the eyes looking over them.
      for (bool left : {true, false}) {
        // Sits 22 below the eye centre, which puts the flat top of the lens at y = 280 and its
        // lowest point at 308.
        P centre = EyeCentre(left) + P{0, 22};
        Path lens = Shape({{centre.x - 34, centre.y - 4, true},
                           {centre.x + 34, centre.y - 4, true},
                           {centre.x + 26, centre.y + 16},
                           {centre.x, centre.y + 24},
                           {centre.x - 26, centre.y + 16}});
        c.Draw(F(lens), Paint::Solid(WithAlpha(item.accent, 0.25f)));
        glint(centre + P{0, 8}, 0.6f);
        c.Draw(S(lens, 3, 3), Paint::Solid(main));
      }
      // The bridge ends at 232 and 268, exactly the inner corners of the two lenses: 198 + 34 and
      // 302 - 34.
      c.Draw(S(SmoothOpen({{232, 282}, {250, 276}, {268, 282}}), 3, 3), Paint::Solid(main));
      temples(3, 280);
      // A fine chain hanging from the arms.
      for (bool left : {true, false})
        c.Draw(
            S(SmoothOpen({Side({160, 282}, left), Side({164, 340}, left), Side({190, 380}, left)}),
              1.6f, 1.6f),
            Paint::Solid(WithAlpha(main, 0.8f)));
      break;
    }
    case FaceItemStyle::Monocle: {
      // Passing false picks the eye at x = 302, so the glass is on the right of the canvas.
      P centre = EyeCentre(false) + P{0, 4};
      Path rim = Ellipse(centre, 42, 40);
      c.Draw(F(rim), Paint::Solid(WithAlpha(item.accent, 0.28f)));
      glint(centre);
      c.Draw(S(rim, 5, 5), Paint::Solid(main));
      // A thin lighter line along the middle of the thick rim makes it look like rounded metal.
      c.Draw(S(rim, 1.5f, 1.5f), Paint::Solid(Shade(main, 1.4f)), 0);
      // The chain starts just outside the rim at its lower right, so it joins the frame and does
      // not cross the lens.
      std::vector<P> chain = {centre + P{30, 30}, {346, 330}, {352, 380}, {340, 420}};
      c.Draw(S(SmoothOpen(chain), 2.2f, 2.2f), Paint::Solid(Shade(main, 0.85f)));
      break;
    }
    case FaceItemStyle::MasqueradeMask: {
      Path mask = Shape({{250, 250},
                         {290, 232},
                         {336, 230},
                         {362, 208, true},
                         {358, 254},
                         {340, 288},
                         {300, 296},
                         {264, 280},
                         {250, 288, true},
                         {236, 280},
                         {200, 296},
                         {160, 288},
                         {142, 254},
                         {138, 208, true},
                         {164, 230},
                         {210, 232}});
      for (bool left : {true, false}) {
        P centre = EyeCentre(left);
        // The eye holes are reversed ellipses added to the mask's path, and the opposite direction
        // is what cuts them out. Reordering the mask's points to run the other way would break
        // that. Their size and tilt come from the character's eyes, so EyeRx of 31 gives a hole 39
        // to each side.
        mask = Joined(mask,
                      Reversed(Ellipse(centre + P{0, 2}, EyeRx() + 8, EyeRy() + 9, EyeTilt(left))));
      }
      Field f = F(mask);
      // The holes belong to the same field as the mask, so one call outlines both the outer edge
      // and the eye openings.
      c.Outlined(f, Paint::Linear({0, 220}, Shade(main, 1.5f), {0, 300}, main), item.accent, 2.6f);
      c.Outlined(F(Shape({{250, 238, true}, {258, 250, true}, {250, 262, true}, {242, 250, true}})),
                 Paint::Solid(Hex(0xb8324a)), item.accent, 2);
      for (bool left : {true, false})
        c.Draw(
            S(SmoothOpen({Side({150, 262}, left), Side({166, 280}, left), Side({196, 286}, left)}),
              2, 1),
            Paint::Solid(WithAlpha(item.accent, 0.8f)));
      break;
    }
    case FaceItemStyle::FaceMask: {
      Path mask = Shape({{164, 292},
                         {206, 282},
                         {250, 280},
                         {294, 282},
                         {336, 292},
                         {346, 330},
                         {320, 370},
                         {250, 392},
                         {180, 370},
                         {154, 330}});
      Field f = F(mask);
      c.Outlined(f, Paint::Linear({0, 280}, Shade(main, 1.3f), {0, 390}, main), Outline(main),
                 2.2f);
      // The pleats rise by 6 in the middle to follow the curve of the face and are clipped to the
      // mask.
      for (float y : {316.0f, 340.0f})
        c.Draw(S(SmoothOpen({{168, y}, {250, y - 6}, {332, y}}), 1.8f, 1.8f),
               Paint::Solid(WithAlpha(item.accent, 0.9f)), 0, &f, -3);
      for (bool left : {true, false})
        c.Draw(
            S(SmoothOpen({Side({158, 300}, left), Side({144, 270}, left), Side({150, 320}, left)}),
              2, 2),
            Paint::Solid(WithAlpha(Hex(0x2a2a30), 0.9f)));
      break;
    }
    case FaceItemStyle::DirtSmudge: {
      // Position, two radii and angle for each smear. The paint fades towards the edge over the
      // longer radius, so along the short side the shape ends before the fade is complete.
      for (auto [at, rx, ry, a] : std::vector<std::tuple<P, float, float, float>>{
               {{312, 316}, 16, 6, -16}, {{326, 304}, 9, 4, -20}, {{254, 308}, 5, 4, 0}})
        c.Draw(F(Ellipse(at, rx, ry, a)),
               Paint::Radial(at, rx, WithAlpha(main, 0.7f), WithAlpha(main, 0.1f)));
      break;
    }
    case FaceItemStyle::FlourSmudge: {
      // Three patches lie around the nose and cheek; the fourth, at y = 178, is on the forehead
      // well above the eyes.
      for (auto [at, r] : std::vector<std::pair<P, float>>{
               {{314, 314}, 15}, {{296, 300}, 8}, {{250, 306}, 6}, {{212, 178}, 12}})
        c.Draw(F(Ellipse(at, r, r * 0.75f)),
               Paint::Radial(at, r, WithAlpha(main, 0.95f), WithAlpha(item.accent, 0.2f)));
      break;
    }
    case FaceItemStyle::InkSmudge: {
      // The stroke narrows from 7 to 3, which makes it look like ink dragged by a finger; the
      // second one is shorter and fainter.
      c.Draw(S(SmoothOpen({{168, 318}, {186, 314}, {204, 318}}), 7, 3),
             Paint::Solid(WithAlpha(main, 0.8f)));
      c.Draw(S(SmoothOpen({{176, 328}, {194, 326}}), 4, 2), Paint::Solid(WithAlpha(main, 0.6f)));
      c.Draw(F(Ellipse({210, 330}, 3, 3)), Paint::Solid(WithAlpha(item.accent, 0.8f)));
      break;
    }
    case FaceItemStyle::Bandage: {
      // Strip and pad share one centre and a tilt of -22 degrees, so both must be changed
      // together.
      Field band = F(RoundRect({314, 318}, 48, 17, 8, -22));
      c.Outlined(band, Paint::Solid(main), Outline(main), 1.5f);
      c.Draw(F(RoundRect({314, 318}, 18, 13, 3, -22)), Paint::Solid(item.accent));
      // These offsets already include the tilt: 16 across and 6 up is close to a slope of 22
      // degrees. They are not turned by code, so a new angle needs new offsets.
      for (P d : {P{-16, 6}, P{-12, -2}, P{12, 2}, P{16, -6}})
        c.Draw(F(Ellipse(P{314, 318} + d, 1.2f, 1.2f)), Paint::Solid(Shade(item.accent, 0.8f)));
      break;
    }
    case FaceItemStyle::NoseStrip: {
      Field band = F(RoundRect({252, 290}, 66, 15, 7, -6));
      c.Outlined(band, Paint::Solid(main), Outline(main), 1.5f);
      // The pad repeats the strip's centre and tilt, and its height of 11 leaves a margin of 2
      // above and below.
      c.Draw(F(RoundRect({252, 290}, 20, 11, 3, -6)), Paint::Solid(item.accent));
      break;
    }
    case FaceItemStyle::Mustache: {
      for (bool left : {true, false}) {
        // One half is described on the left and mirrored for the other. The halves meet at x = 250
        // between y = 318 and 326 and are outlined separately, which leaves a parting line in the
        // middle.
        Path half = Shape(
            {SideK(K{250, 318, true}, left), SideK(K{232, 314}, left), SideK(K{212, 320}, left),
             SideK(K{198, 312}, left), SideK(K{200, 300, true}, left), SideK(K{190, 312}, left),
             SideK(K{206, 330}, left), SideK(K{232, 330}, left), SideK(K{250, 326, true}, left)});
        c.Outlined(F(half), Paint::Linear({0, 312}, Shade(main, 1.1f), {0, 330}, main), item.accent,
                   1.8f);
      }
      break;
    }
  }
  return c;
}

}  // namespace puppetgen
