/*
 * Builds the table of character looks and tells which face items belong above the eyes. AllLooks
 * fills one local Look per character, appends it to a vector and returns the six in the order A to
 * E, then W. The looks are plain data: the outfit drawing picks its shapes by style and its paints
 * from the colours listed beside it, and the motion clips scale head and body movement by
 * `energy`. Nothing is kept between calls, so each call builds a fresh set.
 */
#include "tools/puppetgen/Look.h"

namespace puppetgen {

// A style without a case here falls to the default and counts as not over the eyes, as the
// smudges, the bandage, the nose strip and the mustache do. The default also silences compiler
// warnings about missing cases, so a new item that covers the eyes has to be added by hand.
bool OverEyes(FaceItemStyle style) {
  switch (style) {
    case FaceItemStyle::SquareGlasses:
    case FaceItemStyle::RoundGlasses:
    case FaceItemStyle::HalfMoonGlasses:
    case FaceItemStyle::HornRims:
    case FaceItemStyle::Monocle:
    case FaceItemStyle::MasqueradeMask:
    case FaceItemStyle::Sunglasses:
    case FaceItemStyle::RoundSunglasses:
    case FaceItemStyle::FaceMask:  // over the nose and mouth, so above them too
      return true;
    default:
      return false;
  }
}

std::vector<Look> AllLooks() {
  std::vector<Look> looks;

  // 지석, the butler: precise and formal, neat dark hair, tailcoat.
  Look a;
  a.letter = "A";
  a.skin = Hex(0xf8e1d0);
  a.hair = Hex(0x2a2e3d);
  a.hairDark = Hex(0x14161f);
  a.hairLight = Hex(0x56607e);
  a.eye = Hex(0x56729e);
  a.eyeDark = Hex(0x1e2c4a);
  a.lash = Hex(0x1b1a22);
  // Look gives `hairStyle` no default, so each character has to set one; left out, it would hold
  // an indeterminate value.
  a.hairStyle = HairStyle::SidePart;
  a.eyeTilt = 4;
  a.eyeScale = 0.95f;
  a.eyeHeight = 0.6f;
  a.jaw = 0.8f;
  a.browThickness = 6;
  a.browAngle = 5;
  a.build = 1.08f;
  a.energy = 0.6f;
  a.smile = 0.1f;
  // The order matters twice. The first outfit is his work clothes, and the colours after each
  // style are main, accent and trim, whose use depends on the style: the tailcoat takes its
  // waistcoat from the accent and its shirt and cuffs from the trim, while the knit vest takes the
  // shirt from the accent and the thin argyle lines from the trim.
  a.outfits = {{OutfitStyle::Tailcoat, Hex(0x1d1e26), Hex(0x5d616d), Hex(0xf7f7f9)},
               {OutfitStyle::ZipHoodie, Hex(0x8e939c), Hex(0x2d3038), Hex(0xe9e9ec)},
               {OutfitStyle::DressSuit, Hex(0x1e2546), Hex(0xd8b25a), Hex(0x7a1f35)},
               {OutfitStyle::KnitVest, Hex(0xe3d3b4), Hex(0xa9c0dc), Hex(0x6d5a44)}};
  a.hairItems = {{HairItemStyle::TopHat, Hex(0x1c1c23), Hex(0x6e2233)},
                 {HairItemStyle::Fedora, Hex(0x5e6069), Hex(0x1f1f26)},
                 {HairItemStyle::Beanie, Hex(0x434a5c), Hex(0x8c95a8)}};
  a.faceItems = {{FaceItemStyle::SquareGlasses, Hex(0x8f96a3), Hex(0xdfefff)},
                 {FaceItemStyle::Monocle, Hex(0xc9a243), Hex(0xeef6ff)},
                 {FaceItemStyle::MasqueradeMask, Hex(0x1c1c26), Hex(0xd8b25a)}};
  // The look is copied in here, so a field set after this line would not reach the result.
  looks.push_back(a);

  // 하늘, the gardener: sunny, light brown messy hair, overalls.
  Look b;
  b.letter = "B";
  b.skin = Hex(0xfbe0c8);
  b.hair = Hex(0xbc875a);
  b.hairDark = Hex(0x7a5032);
  b.hairLight = Hex(0xeac592);
  b.eye = Hex(0xc98a30);
  b.eyeDark = Hex(0x6a3e12);
  b.lash = Hex(0x4a2e1c);
  b.hairStyle = HairStyle::Messy;
  b.eyeTilt = -3;
  b.eyeScale = 1.04f;
  b.eyeHeight = 0.76f;
  b.jaw = 0.5f;
  b.browThickness = 5.5f;
  b.browAngle = -4;
  b.build = 1.05f;
  b.energy = 1.3f;
  b.smile = 1;
  // For the overalls the main colour is the bib and trousers, the accent the shirt and the trim
  // the buckles and stitching; the raincoat uses its accent for buttons and cords.
  b.outfits = {{OutfitStyle::Overalls, Hex(0x667f48), Hex(0xfaf3df), Hex(0xd9a441)},
               {OutfitStyle::Raincoat, Hex(0xf2c63a), Hex(0x3d6b8f), Hex(0xfff4c8)},
               {OutfitStyle::Suit, Hex(0x6c4b9e), Hex(0xf3cf4a), Hex(0xf6f2fb)},
               {OutfitStyle::AlohaShirt, Hex(0x4cb2c6), Hex(0xf6f6ee), Hex(0xf47a8a)}};
  b.hairItems = {{HairItemStyle::StrawHat, Hex(0xe9c979), Hex(0xc8463f)},
                 {HairItemStyle::FlowerCrown, Hex(0xf5a3b8), Hex(0xfff07a)},
                 {HairItemStyle::Bandana, Hex(0x3f8a5a), Hex(0xffffff)}};
  b.faceItems = {{FaceItemStyle::DirtSmudge, Hex(0x8a6a4a), Hex(0x6a4a30)},
                 {FaceItemStyle::Bandage, Hex(0xf1cfa8), Hex(0xd9a97c)},
                 {FaceItemStyle::RoundSunglasses, Hex(0x6b4a2a), Hex(0xf0a040)}};
  looks.push_back(b);

  // 코윈, the librarian from Edinburgh: bookish, auburn hair, cardigan.
  Look c;
  c.letter = "C";
  c.skin = Hex(0xfbe6da);
  c.hair = Hex(0xad4a2c);
  c.hairDark = Hex(0x682410);
  c.hairLight = Hex(0xe08456);
  c.eye = Hex(0x4f9a6a);
  c.eyeDark = Hex(0x1f5a38);
  c.lash = Hex(0x3a1a10);
  c.hairStyle = HairStyle::Tousled;
  c.eyeTilt = 0;
  c.eyeScale = 0.98f;
  c.eyeHeight = 0.58f;
  c.jaw = 0.7f;
  c.browThickness = 5;
  c.browAngle = 1;
  c.build = 1.03f;
  c.energy = 0.8f;
  c.smile = 0.35f;
  c.freckles = true;
  // Cardigan and tweed jacket both take the tie from the accent and the shirt from the trim; the
  // duffle coat uses the accent for its scarf and the trim for its toggles.
  c.outfits = {{OutfitStyle::Cardigan, Hex(0x8e6e4c), Hex(0x2f5a44), Hex(0xf4f1e8)},
               {OutfitStyle::TweedJacket, Hex(0x7c6449), Hex(0x7a2a33), Hex(0xdfe7ef)},
               {OutfitStyle::ChunkySweater, Hex(0x3f7a4e), Hex(0x2c5a38), Hex(0xf5f2ea)},
               {OutfitStyle::DuffleCoat, Hex(0x2e3b5e), Hex(0xb8323a), Hex(0xd9c8a0)}};
  c.hairItems = {{HairItemStyle::FlatCap, Hex(0x6e5c49), Hex(0x4a3a2c)},
                 {HairItemStyle::Pencil, Hex(0xf2c230), Hex(0xf08aa0)},
                 {HairItemStyle::Tam, Hex(0x2f5a44), Hex(0xc0323a)}};
  c.faceItems = {{FaceItemStyle::RoundGlasses, Hex(0x8a5a2a), Hex(0xfff0e0)},
                 {FaceItemStyle::HalfMoonGlasses, Hex(0xc9a243), Hex(0xfff0e0)},
                 {FaceItemStyle::InkSmudge, Hex(0x26305a), Hex(0x3a4a80)}};
  looks.push_back(c);

  // 토비아스, the chef from Vienna: loud and warm, blond hair, chef's jacket.
  Look d;
  d.letter = "D";
  d.skin = Hex(0xf5d6bc);
  d.hair = Hex(0xebc25a);
  d.hairDark = Hex(0xa67a22);
  d.hairLight = Hex(0xfff0b4);
  d.eye = Hex(0x3d8fd6);
  d.eyeDark = Hex(0x184a86);
  d.lash = Hex(0x5a3a1a);
  d.hairStyle = HairStyle::SweptBack;
  d.eyeTilt = 2;
  d.eyeScale = 1.04f;
  d.eyeHeight = 0.72f;
  d.jaw = 0.65f;
  d.browThickness = 7;
  d.browAngle = -3;
  d.build = 1.13f;
  // The highest energy of the six: the laugh's head tilt of -4 to 6 grows to -5.4 to 8.1.
  d.energy = 1.35f;
  d.smile = 0.9f;
  // In the apron outfit the main colour is the work shirt and the accent the apron itself, which
  // leaves the trim for the towel.
  d.outfits = {{OutfitStyle::ChefJacket, Hex(0xf8f8f4), Hex(0xd33a3a), Hex(0x2b2b30)},
               {OutfitStyle::KitchenApron, Hex(0x34404e), Hex(0x8a5a34), Hex(0xf2f2ee)},
               {OutfitStyle::Robe, Hex(0xc2363f), Hex(0x8a1f29), Hex(0x7aa0d0)},
               {OutfitStyle::WinterCoat, Hex(0xc49a6c), Hex(0x2f6b4a), Hex(0xd33a3a)}};
  d.hairItems = {{HairItemStyle::ChefHat, Hex(0xfbfbf8), Hex(0xe2e2dc)},
                 {HairItemStyle::Beret, Hex(0x1e1e26), Hex(0x3a3a44)},
                 {HairItemStyle::PomHat, Hex(0xd33a3a), Hex(0xf8f8f4)}};
  d.faceItems = {{FaceItemStyle::FlourSmudge, Hex(0xffffff), Hex(0xf2ece0)},
                 {FaceItemStyle::Mustache, Hex(0xd0a03c), Hex(0x8a6418)},
                 {FaceItemStyle::HornRims, Hex(0x6a3f22), Hex(0xfff4e0)}};
  looks.push_back(d);

  // 태민, the bodyguard and driver: few words, ex-boxer, black undercut, black suit.
  Look e;
  e.letter = "E";
  e.skin = Hex(0xeec9ad);
  e.hair = Hex(0x1e1e25);
  e.hairDark = Hex(0x0b0b10);
  e.hairLight = Hex(0x4c4e5e);
  e.eye = Hex(0x7a5242);
  e.eyeDark = Hex(0x24160f);
  e.lash = Hex(0x111114);
  e.hairStyle = HairStyle::Undercut;
  e.eyeTilt = 7;
  e.eyeScale = 0.92f;
  e.eyeHeight = 0.52f;
  e.jaw = 1.0f;
  e.browThickness = 8;
  e.browAngle = 9;
  // The widest build of the six. Body and Outfit both pass it to BodyCoordinates, so his clothes
  // widen with him.
  e.build = 1.2f;
  e.energy = 0.5f;
  e.smile = 0;
  e.scar = true;
  e.outfits = {{OutfitStyle::BlackSuit, Hex(0x18191f), Hex(0x0d0d11), Hex(0xf6f6f6)},
               {OutfitStyle::LeatherJacket, Hex(0x3b2b23), Hex(0xc8c8cc), Hex(0xe8e8e8)},
               {OutfitStyle::TankTop, Hex(0x33446b), Hex(0xb8463e), Hex(0xe9e4d6)},
               {OutfitStyle::TrackJacket, Hex(0x1e1f27), Hex(0xf2f2f2), Hex(0xc8323a)}};
  e.hairItems = {{HairItemStyle::ChauffeurCap, Hex(0x1a1b22), Hex(0xc9ccd4)},
                 {HairItemStyle::Earpiece, Hex(0xdfe4ea), Hex(0x8e959e)},
                 {HairItemStyle::Sweatband, Hex(0xc8323a), Hex(0xffffff)}};
  e.faceItems = {{FaceItemStyle::Sunglasses, Hex(0x15151a), Hex(0x3a4052)},
                 {FaceItemStyle::NoseStrip, Hex(0xf1cfa8), Hex(0xd9a97c)},
                 {FaceItemStyle::FaceMask, Hex(0x1f2026), Hex(0x34353e)}};
  looks.push_back(e);

  // The manor's talking owl clock: brown feathers, a brass clock face, a monocle.
  Look w;
  w.letter = "W";
  w.species = Species::Owl;
  w.skin = Hex(0xf3e4c6);
  w.hair = Hex(0x8c6a48);
  w.hairDark = Hex(0x4e3926);
  w.hairLight = Hex(0xc9a57a);
  w.eye = Hex(0xf2b83a);
  w.eyeDark = Hex(0x9a5a10);
  w.lash = Hex(0x3a2a1c);
  w.hairStyle = HairStyle::Feathers;
  w.eyeTilt = 0;
  w.eyeScale = 1.28f;
  w.eyeHeight = 0.94f;
  w.browThickness = 7;
  w.browAngle = 6;
  w.build = 1;
  w.energy = 1.0f;
  w.smile = 0;
  w.outfits = {{OutfitStyle::ClockDial, Hex(0x6b4a2e), Hex(0xd8b25a), Hex(0xfbf4e2)}};
  // `hairItems` stays empty for the owl, so code that walks the wardrobe has to cope with an empty
  // list.
  w.faceItems = {{FaceItemStyle::Monocle, Hex(0xc9a243), Hex(0xeef6ff)}};
  looks.push_back(w);

  return looks;
}

}  // namespace puppetgen
