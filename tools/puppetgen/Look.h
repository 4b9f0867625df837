#pragma once
// What makes each generated character look like itself: colours, hair style, eye shape, and
// the outfits, hair items and face accessories of its wardrobe.
#include <string>
#include <vector>

#include "tools/puppetgen/Raster.h"

namespace puppetgen {

enum class HairStyle { Spiky, Long, Bob, Ponytail, TwinTails, Neat };
enum class OutfitStyle { Uniform, Hoodie, Dress, Sweater, Sailor, Suit, Wrap };
enum class HairItemStyle { Ribbon, Flower, StarPin, Beret, CatEars, Headband, Feather };
enum class FaceItemStyle {
  RoundGlasses,
  SquareGlasses,
  HeartSticker,
  StarSticker,
  Bandage,
  Monocle
};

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
  Color skin;
  Color hair, hairDark, hairLight;
  Color eye, eyeDark;
  Color lash;
  HairStyle hairStyle;
  float eyeTilt = 0;   // degrees, outer corners up when positive
  float eyeScale = 1;  // size of the eyes
  float jaw = 0;       // 0 soft and round .. 1 longer and sharper
  float browThickness = 5;
  std::vector<OutfitLook> outfits;  // outfit 1 (the own outfit) first
  std::vector<HairItemLook> hairItems;
  std::vector<FaceItemLook> faceItems;
};

// The five story characters and the built-in "W".
std::vector<Look> AllLooks();

}  // namespace puppetgen
