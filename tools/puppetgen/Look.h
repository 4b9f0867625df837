#pragma once
// What makes each generated character look like himself: colours, build, hair cut, eye shape,
// and the outfits, hair items and face items of his wardrobe.
#include <string>
#include <vector>

#include "tools/puppetgen/Raster.h"

namespace puppetgen {

// The five men of the manor are drawn one way; "W", the talking owl clock, another.
enum class Species { Man, Owl };

enum class HairStyle {
  SidePart,   // neat and short, parted at the side
  Messy,      // fluffy, sticking out every way
  Tousled,    // soft waves that cover the ears a little
  SweptBack,  // short, the fringe pushed up and back
  Undercut,   // long on top, the sides cut close
  Feathers    // the owl's head feathers and ear tufts
};

enum class OutfitStyle {
  Tailcoat,
  ZipHoodie,
  DressSuit,
  KnitVest,
  Overalls,
  Raincoat,
  Suit,
  AlohaShirt,
  Cardigan,
  TweedJacket,
  ChunkySweater,
  DuffleCoat,
  ChefJacket,
  KitchenApron,
  Robe,
  WinterCoat,
  BlackSuit,
  LeatherJacket,
  TankTop,
  TrackJacket,
  ClockDial  // the owl's front: the clock face on his chest
};

enum class HairItemStyle {
  TopHat,
  Fedora,
  Beanie,
  StrawHat,
  FlowerCrown,
  Bandana,
  FlatCap,
  Pencil,
  Tam,
  ChefHat,
  Beret,
  PomHat,
  ChauffeurCap,
  Earpiece,
  Sweatband
};

enum class FaceItemStyle {
  SquareGlasses,
  RoundGlasses,
  HalfMoonGlasses,
  HornRims,
  Monocle,
  MasqueradeMask,
  Sunglasses,
  RoundSunglasses,
  FaceMask,
  DirtSmudge,
  FlourSmudge,
  InkSmudge,
  Bandage,
  NoseStrip,
  Mustache
};

// Face items that sit over the eyes (and so above them in the drawing order).
bool OverEyes(FaceItemStyle style);

struct OutfitLook {
  OutfitStyle style;
  Color main, accent, trim;
};

struct HairItemLook {
  HairItemStyle style;
  Color main, accent;
};

struct FaceItemLook {
  FaceItemStyle style;
  Color main, accent;
};

struct Look {
  std::string letter;  // "A".."E", "W"
  Species species = Species::Man;
  Color skin;
  Color hair, hairDark, hairLight;
  Color eye, eyeDark;
  Color lash;  // eyelid and lash line
  HairStyle hairStyle;
  float eyeTilt = 0;       // degrees, outer corners up when positive
  float eyeScale = 1;      // size of the eyes
  float eyeHeight = 0.7f;  // height of the eyes against their width
  float jaw = 0;           // 0 softer .. 1 longer and more angular
  float browThickness = 6;
  float browAngle = 0;  // degrees, inner ends lower when positive (a stern look)
  float build = 1.1f;   // shoulder width against the base body
  float energy = 1;     // how big his motions are
  float smile = 0.3f;   // how far the resting mouth turns up
  bool scar = false;    // an old scar through one eyebrow
  bool freckles = false;
  std::vector<OutfitLook> outfits;  // outfit 1 (his own work clothes) first
  std::vector<HairItemLook> hairItems;
  std::vector<FaceItemLook> faceItems;
};

// The five story characters and the built-in "W".
std::vector<Look> AllLooks();

}  // namespace puppetgen
