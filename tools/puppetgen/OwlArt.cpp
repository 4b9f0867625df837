// "W", the manor's talking owl clock: the same layers as the men, drawn as an owl with a
// clock face on his chest.
#include <cmath>

#include "tools/puppetgen/Artist.h"
#include "tools/puppetgen/DrawHelpers.h"

namespace puppetgen {
namespace {

// Rows of scalloped feathers over a shape.
void Scallops(Canvas& c, const Field& within, Color colour, float top, float bottom, float size) {
  int row = 0;
  // Rows sit 0.8 of a scallop apart so they overlap like shingles: size 34 from 300 to 400 gives
  // rows at 300, 327.2, 354.4 and 381.6.
  for (float y = top; y < bottom; y += size * 0.8f, ++row) {
    // Odd rows shift by half a scallop, so each arc falls between two of the row above.
    float offset = row % 2 ? size / 2 : 0;
    // The run spans a fixed width rather than that of `within`. The clip cuts off the excess, and
    // its -3 keeps the strokes about three units inside the edge, clear of the outline.
    for (float x = 60 + offset; x < 440; x += size)
      c.Draw(S(Arc({x, y}, size / 2, size * 0.4f, 20, 160, 8), 1.8f, 1.8f), Paint::Solid(colour), 0,
             &within, -3);
  }
}

// The two lobes of the face disc round the eyes.
Field FaceDisc(float grow) {
  // The lobes overlap between x 230 and 270 at zero grow. Merging their distances makes one shape,
  // so no edge shows where they cross.
  return Field::Union(F(Ellipse({196, 262}, 74 + grow, 70 + grow)),
                      F(Ellipse({304, 262}, 74 + grow, 70 + grow)));
}

}  // namespace

// Uses the hair colour darkened to 0.85, so this back layer reads as being behind OwlHairFront,
// which takes the same colour at full strength.
Canvas Artist::OwlHairBack() const {
  Canvas c(kCanvasW, kCanvasH);
  Color base = Shade(look_.hair, 0.85f);
  Path head = Shape({{250, 110},
                     {350, 120},
                     {400, 190},
                     {410, 270},
                     {390, 350},
                     {330, 392},
                     {250, 402},
                     {170, 392},
                     {110, 350},
                     {90, 270},
                     {100, 190},
                     {150, 120}});
  Field f = F(head);
  c.Outlined(f, Paint::Linear({0, 110}, Shade(base, 1.1f), {0, 400}, base), Outline(look_.hairDark),
             2.5f);
  // Feathers go on after the fill and only from y 300 down, since anything drawn earlier would be
  // painted over.
  Scallops(c, f, WithAlpha(look_.hairDark, 0.35f), 300, 400, 34);
  return c;
}

// Paints back to front on one canvas: ledge, body, belly, wings, feet. Later shapes cover earlier
// ones, so the order of the blocks is what puts the owl in front of the perch and his toes on top
// of it.
Canvas Artist::OwlBody() const {
  BodyCoordinates shifted(1);
  Canvas c(kCanvasW, kCanvasH);
  Color feathers = look_.hair, line = Outline(look_.hairDark);
  Color wood = Hex(0x6b4a2e);
  // The perch: the carved ledge of the clock he lives in.
  Field ledge = F(RoundRect({250, 906}, 420, 44, 10));
  // The gradient runs from 884 to 928, the top and bottom of a 44 high ledge centred on 906. Move
  // the ledge and these must move too.
  c.Outlined(ledge, Paint::Linear({0, 884}, Shade(wood, 1.2f), {0, 928}, Shade(wood, 0.8f)),
             Outline(wood), 2.5f);
  // Ten studs, from x 70 to 430, clipped to the ledge so that they stay off its outline.
  for (float x = 70; x < 440; x += 40)
    c.Draw(F(Ellipse({x, 900}, 8, 6)), Paint::Solid(Shade(wood, 0.75f)), 0, &ledge, -3);
  Field body = F(Shape({{250, 380},
                        {360, 430},
                        {410, 560},
                        {414, 720},
                        {380, 850},
                        {310, 900},
                        {190, 900},
                        {120, 850},
                        {86, 720},
                        {90, 560},
                        {140, 430}}));
  c.Outlined(body,
             Paint::Linear({0, 400}, Shade(feathers, 1.05f), {0, 900}, Shade(feathers, 0.85f)),
             line, 2.5f);
  // The belly spans y 480 to 880. OwlDial centres its clock at (250, 640), inside this patch, so
  // the two must be moved together.
  Field belly = F(Ellipse({250, 680}, 128, 200));
  c.Draw(belly, Paint::Solid(Mix(look_.skin, feathers, 0.25f)), 0, &body, -3);
  // The rows are asked for down to 900, past the belly's end at 880; the belly clip trims them to
  // its curve.
  Scallops(c, belly, WithAlpha(look_.hairDark, 0.35f), 520, 900, 30);
  // Folded wings on both sides, their tips fanned into feathers.
  for (bool left : {true, false}) {
    // One list of points serves both wings, with SideK placing each for its side. The three points
    // marked true are sharp feather tips, at y 860, 852 and 834, and the smooth points between
    // them at 820 and 800 form the notches.
    std::vector<K> wing = {SideK(K{150, 440}, left),       SideK(K{100, 520}, left),
                           SideK(K{80, 660}, left),        SideK(K{96, 800}, left),
                           SideK(K{126, 860, true}, left), SideK(K{138, 820}, left),
                           SideK(K{152, 852, true}, left), SideK(K{162, 800}, left),
                           SideK(K{180, 834, true}, left), SideK(K{186, 700}, left),
                           SideK(K{190, 540}, left)};
    Field w = F(Shape(wing));
    c.Outlined(w,
               Paint::Linear(Side({80, 0}, left), Shade(feathers, 0.8f), Side({190, 0}, left),
                             Shade(feathers, 0.95f)),
               line, 2.4f);
    // Three shallow creases across each wing, clipped two units inside it so they don't break its
    // outline.
    for (float y : {600.0f, 680.0f, 760.0f})
      c.Draw(S(SmoothOpen({Side({98, y}, left), Side({140, y + 20}, left), Side({180, y}, left)}),
               2, 2),
             Paint::Solid(WithAlpha(look_.hairDark, 0.4f)), 0, &w, -2);
  }
  // Feet gripping the ledge.
  for (bool left : {true, false})
    for (int i = -1; i <= 1; ++i)
      c.Outlined(F(Ellipse(Side({206 + i * 14.0f, 892}, left), 7, 12)), Paint::Solid(Hex(0xe0a040)),
                 Hex(0x8a5a1a), 1.8f);
  return c;
}

// Draws the clock from the outside in, then the bow tie above it. The outfit supplies the brass
// from its accent colour and the dial from its trim, so the clock changes with the clothes while
// the owl's body doesn't.
Canvas Artist::OwlDial(const OutfitLook& o) const {
  BodyCoordinates shifted(1);
  Canvas c(kCanvasW, kCanvasH);
  P at{250, 640};
  Color brass = o.accent;
  Field rim = F(Ellipse(at, 104, 104));
  // The gradient's centre sits up and to the left of the dial's, which puts the highlight there
  // and lets the far side of the rim darken.
  c.Outlined(rim, Paint::Radial(at + P{-40, -40}, 180, Shade(brass, 1.3f), Shade(brass, 0.8f)),
             Outline(brass), 2.5f);
  // A radius of 88 inside the rim's 104 leaves a brass ring 16 wide.
  Field dial = F(Ellipse(at, 88, 88));
  c.Outlined(dial, Paint::Radial(at, 88, o.trim, Shade(o.trim, 0.92f)), Shade(brass, 0.6f), 2);
  for (int i = 0; i < 12; ++i) {
    // Angles grow clockwise because y points down, and -90 is straight up. Mark 0 is therefore
    // twelve o'clock, and mark 3, at 0 degrees, is three o'clock on the right.
    float a = -90 + 30.0f * i;
    P outer = OnEllipse(at, 78, 78, a);
    // Every third mark starts at 60 instead of 68, making it 18 long against 10, and it is also
    // twice as thick.
    P inner = OnEllipse(at, i % 3 == 0 ? 60 : 68, i % 3 == 0 ? 60 : 68, a);
    c.Draw(S(SmoothOpen({inner, outer}), i % 3 == 0 ? 6.0f : 3.0f, i % 3 == 0 ? 6.0f : 3.0f),
           Paint::Solid(Hex(0x3a2a1c)));
  }
  // Nine o'clock, when he wakes the house.
  Color hand = Hex(0x2a1e14);
  // The hour hand is the shorter and thicker one, 46 long and pointing left at 180 degrees; the
  // minute hand reaches 66 straight up. Both taper towards the tip.
  c.Draw(S(SmoothOpen({at, OnEllipse(at, 46, 46, 180)}), 7, 3), Paint::Solid(hand));
  c.Draw(S(SmoothOpen({at, OnEllipse(at, 66, 66, -90)}), 5, 2), Paint::Solid(hand));
  // The hub comes after the hands to hide where their blunt ends meet.
  c.Outlined(F(Ellipse(at, 9, 9)), Paint::Solid(brass), Outline(brass), 2);
  // The little key hole and the bow tie of a proper house clock.
  c.Draw(F(Ellipse(at + P{0, 34}, 4, 4)), Paint::Solid(Hex(0x3a2a1c)));
  Color bow = o.main;
  // Both halves start at a sharp point on the knot's centre, with `d` mirroring them outwards.
  for (bool left : {true, false}) {
    float d = left ? -1.0f : 1.0f;
    P knot{250, 450};
    c.Outlined(F(Shape({{knot.x, knot.y, true},
                        {knot.x + d * 36, knot.y - 20, true},
                        {knot.x + d * 40, knot.y},
                        {knot.x + d * 36, knot.y + 20, true}})),
               Paint::Solid(Hex(0x7a1f35)), Hex(0x3a0c18), 1.8f);
  }
  // Drawn last so that the knot covers the point where the two halves touch.
  c.Outlined(F(RoundRect({250, 450}, 14, 18, 4)), Paint::Solid(Hex(0x6a1a2e)), Hex(0x3a0c18), 1.6f);
  (void)bow;
  return c;
}

// The rim is the larger disc painted first in the dark colour. The same disc without the extra 6
// units then covers all but a thin border.
Canvas Artist::OwlFace() const {
  Canvas c(kCanvasW, kCanvasH);
  Color disc = look_.skin, rim = Shade(look_.hairDark, 1.1f);
  Field outer = FaceDisc(6);
  c.Draw(outer, Paint::Solid(rim));
  Field inner = FaceDisc(0);
  c.Draw(inner, Paint::Radial({250, 270}, 150, Shade(disc, 1.04f), Shade(disc, 0.9f)));
  // Fine feathers fanning out from each eye.
  for (bool left : {true, false}) {
    P eye = EyeCentre(left);
    for (int i = 0; i < 16; ++i) {
      // Sixteen spokes of 22.5 degrees make a full turn.
      float a = 22.5f * i;
      // Each spoke starts away from the eye's centre, leaving room for the eye, and is clipped to
      // the inner disc so it can't run over the dark rim.
      P from = OnEllipse(eye, 48, 46, a), to = OnEllipse(eye, 66, 62, a);
      c.Draw(S(SmoothOpen({from, to}), 1.6f, 0.6f),
             Paint::Solid(WithAlpha(Shade(disc, 0.7f), 0.6f)), 0, &inner, -2);
    }
  }
  return c;
}

Canvas Artist::OwlBeak() const {
  Canvas c(kCanvasW, kCanvasH);
  Color beak = Hex(0xe8a43a);
  // Only the bottom point is sharp, so the beak is rounded at the top and ends in a tip at y 336.
  Field f =
      F(Shape({{234, 290}, {250, 282}, {266, 290}, {260, 318}, {250, 336, true}, {240, 318}}));
  c.Outlined(f, Paint::Linear({240, 284}, Shade(beak, 1.2f), {262, 330}, Shade(beak, 0.85f)),
             Hex(0x7a4a12), 2);
  c.Draw(F(Ellipse({244, 296}, 4, 6, -20)), Paint::Solid(WithAlpha(Hex(0xffffff), 0.5f)));
  return c;
}

// The mouth starts at y 318, level with the lower side points of OwlBeak, so the two drawings have
// to keep matching coordinates.
Canvas Artist::OwlBeakOpen() const {
  Canvas c(kCanvasW, kCanvasH);
  Field mouth =
      F(Shape({{236, 318, true}, {264, 318, true}, {258, 352}, {250, 358, true}, {242, 352}}));
  c.Outlined(mouth, Paint::Solid(Hex(0x6e1f2c)), Hex(0x3a0e16), 2);
  c.Draw(F(Ellipse({250, 348}, 7, 5)), Paint::Solid(Hex(0xe07a86)), 0, &mouth, -2);
  // The lower beak is drawn after the tongue and hides its bottom part, which makes the tongue
  // seem to lie inside.
  Field lower = F(Shape({{240, 346}, {260, 346}, {256, 360}, {250, 366, true}, {244, 360}}));
  c.Outlined(lower, Paint::Solid(Hex(0xd8943a)), Hex(0x7a4a12), 1.8f);
  return c;
}

Canvas Artist::OwlBrow(bool left) const {
  Canvas c(kCanvasW, kCanvasH);
  P b = BrowCentre(left);
  // `dir` points away from the middle of the face, so one set of offsets serves both brows. The
  // angle changes sign with it to keep the tilt symmetrical.
  float dir = left ? -1.0f : 1.0f;
  float angle = left ? -look_.browAngle : look_.browAngle;
  // A tuft of light feathers over each eye, lower at the inner end.
  P inner = Rotate(b + P{-dir * 40, 8}, b, angle);
  P outer = Rotate(b + P{dir * 44, -6}, b, angle);
  // Only the two sharp ends turn with the brow angle. The three points between them stay fixed
  // around the brow centre, so a steeper angle bends the tuft instead of turning it rigidly.
  Path tuft = Shape({{inner.x, inner.y, true},
                     {b.x, b.y - 10},
                     {outer.x, outer.y, true},
                     {b.x + dir * 10, b.y + 6},
                     {b.x - dir * 20, b.y + 10}});
  c.Outlined(F(tuft), Paint::Solid(look_.hairLight), Shade(look_.hairDark, 0.9f), 2);
  return c;
}

// Three points are sharp: the ear tips at (96, 80) and (404, 80), and the peak at (250, 262). The
// rest are smoothed, so these alone give the crown its corners.
Canvas Artist::OwlHairFront() const {
  Canvas c(kCanvasW, kCanvasH);
  Color base = look_.hair, line = Outline(look_.hairDark);
  // The crown comes down in a point between the eyes; the ear tufts stand up at the sides.
  Path crown = Shape({{130, 230},
                      {124, 170},
                      {96, 80, true},
                      {170, 128},
                      {250, 110},
                      {330, 128},
                      {404, 80, true},
                      {376, 170},
                      {370, 230},
                      {350, 212},
                      {320, 194},
                      {290, 196},
                      {262, 222},
                      {250, 262, true},
                      {238, 222},
                      {210, 196},
                      {180, 194},
                      {150, 212}});
  Field f = F(crown);
  c.Outlined(f, Paint::Linear({0, 90}, Shade(base, 1.12f), {0, 250}, Shade(base, 0.92f)), line,
             2.5f);
  Scallops(c, f, WithAlpha(look_.hairDark, 0.4f), 140, 230, 30);
  // A tapering line down each ear tuft, clipped to the crown, suggests its fold.
  for (bool left : {true, false})
    c.Draw(S(SmoothOpen({Side({112, 96}, left), Side({136, 140}, left), Side({150, 170}, left)}),
             2.4f, 0.8f),
           Paint::Solid(WithAlpha(look_.hairDark, 0.6f)), 0, &f, -3);
  return c;
}

}  // namespace puppetgen
