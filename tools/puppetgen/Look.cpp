#include "tools/puppetgen/Look.h"

namespace puppetgen {

std::vector<Look> AllLooks() {
  std::vector<Look> looks;

  Look a;
  a.letter = "A";
  a.skin = Hex(0xfbe3d2);
  a.hair = Hex(0x2b3350);
  a.hairDark = Hex(0x161a2c);
  a.hairLight = Hex(0x56648f);
  a.eye = Hex(0x3f8fe0);
  a.eyeDark = Hex(0x1b3f86);
  a.lash = Hex(0x1d1822);
  a.hairStyle = HairStyle::Spiky;
  a.eyeTilt = 6;
  a.eyeScale = 0.95f;
  a.jaw = 0.7f;
  a.browThickness = 6;
  a.outfits = {{OutfitStyle::Uniform, Hex(0x27335c), Hex(0xc23a4a), Hex(0xf4f4f8)},
               {OutfitStyle::Hoodie, Hex(0x8a919e), Hex(0xf2f2f2), Hex(0x5b6270)},
               {OutfitStyle::Suit, Hex(0x22232b), Hex(0x3c6fc4), Hex(0xf0f0f4)},
               {OutfitStyle::Sweater, Hex(0xe9dcc3), Hex(0xb79e76), Hex(0xfaf3e4)}};
  a.hairItems = {{HairItemStyle::StarPin, Hex(0xf2c744), Hex(0xfff3b0)},
                 {HairItemStyle::Headband, Hex(0xd8404f), Hex(0xffffff)},
                 {HairItemStyle::CatEars, Hex(0x2b3350), Hex(0xf3a7b5)}};
  a.faceItems = {{FaceItemStyle::SquareGlasses, Hex(0x26262e), Hex(0xbfe3ff)},
                 {FaceItemStyle::Bandage, Hex(0xf1cfa8), Hex(0xd9a97c)},
                 {FaceItemStyle::StarSticker, Hex(0xf7d44a), Hex(0xffffff)}};
  looks.push_back(a);

  Look b;
  b.letter = "B";
  b.skin = Hex(0xfdeee6);
  b.hair = Hex(0xcfd3e6);
  b.hairDark = Hex(0x8d91ad);
  b.hairLight = Hex(0xf7f8ff);
  b.eye = Hex(0x9b5fd6);
  b.eyeDark = Hex(0x4b2580);
  b.lash = Hex(0x3a3040);
  b.hairStyle = HairStyle::Long;
  b.eyeTilt = -2;
  b.eyeScale = 1.05f;
  b.jaw = 0.4f;
  b.browThickness = 4;
  b.outfits = {{OutfitStyle::Wrap, Hex(0xf3f1f7), Hex(0x3b3f82), Hex(0x8a8fcf)},
               {OutfitStyle::Dress, Hex(0xb9a3e3), Hex(0x6f4fb0), Hex(0xffffff)},
               {OutfitStyle::Suit, Hex(0x3b3a4a), Hex(0x9b5fd6), Hex(0xf4f0fa)},
               {OutfitStyle::Sailor, Hex(0xf8f8fc), Hex(0x34407a), Hex(0xd9414f)}};
  b.hairItems = {{HairItemStyle::Flower, Hex(0xf1a6c4), Hex(0xffe07a)},
                 {HairItemStyle::Ribbon, Hex(0x5b4bb0), Hex(0x8d7fe0)},
                 {HairItemStyle::Feather, Hex(0x7fc7d9), Hex(0x3a8aa6)}};
  b.faceItems = {{FaceItemStyle::Monocle, Hex(0xc9a243), Hex(0xe6f3ff)},
                 {FaceItemStyle::HeartSticker, Hex(0xf06f9b), Hex(0xffffff)},
                 {FaceItemStyle::RoundGlasses, Hex(0x8a6a3a), Hex(0xf0e6ff)}};
  looks.push_back(b);

  Look c;
  c.letter = "C";
  c.skin = Hex(0xf6d2b4);
  c.hair = Hex(0xe0662f);
  c.hairDark = Hex(0x9c3516);
  c.hairLight = Hex(0xffa25a);
  c.eye = Hex(0x46b06a);
  c.eyeDark = Hex(0x1d6b3a);
  c.lash = Hex(0x4a2418);
  c.hairStyle = HairStyle::Bob;
  c.eyeTilt = 0;
  c.eyeScale = 1.1f;
  c.jaw = 0.1f;
  c.browThickness = 5;
  c.outfits = {{OutfitStyle::Hoodie, Hex(0xf08a2a), Hex(0xffffff), Hex(0xb85a12)},
               {OutfitStyle::Sailor, Hex(0xfbfbfb), Hex(0x2f7a4b), Hex(0xf2c744)},
               {OutfitStyle::Sweater, Hex(0x6fb58a), Hex(0x3f8a5c), Hex(0xe8f5ec)},
               {OutfitStyle::Dress, Hex(0xf6d35b), Hex(0xe0662f), Hex(0xffffff)}};
  c.hairItems = {{HairItemStyle::Ribbon, Hex(0x2fa35a), Hex(0x8fdaa8)},
                 {HairItemStyle::Beret, Hex(0x7a2c2c), Hex(0xa54646)},
                 {HairItemStyle::StarPin, Hex(0x6ec6ff), Hex(0xe0f4ff)}};
  c.faceItems = {{FaceItemStyle::RoundGlasses, Hex(0xb5452a), Hex(0xfff0e0)},
                 {FaceItemStyle::StarSticker, Hex(0x64c2f0), Hex(0xffffff)},
                 {FaceItemStyle::Bandage, Hex(0xf4d6b0), Hex(0xd8a878)}};
  looks.push_back(c);

  Look d;
  d.letter = "D";
  d.skin = Hex(0xd9a883);
  d.hair = Hex(0x6b3f25);
  d.hairDark = Hex(0x3a1f10);
  d.hairLight = Hex(0xa8714a);
  d.eye = Hex(0xe0a23a);
  d.eyeDark = Hex(0x8a4f12);
  d.lash = Hex(0x2a160c);
  d.hairStyle = HairStyle::Ponytail;
  d.eyeTilt = 3;
  d.eyeScale = 1.0f;
  d.jaw = 0.5f;
  d.browThickness = 6;
  d.outfits = {{OutfitStyle::Sweater, Hex(0x3f7a52), Hex(0x2a5538), Hex(0xdfeee3)},
               {OutfitStyle::Uniform, Hex(0x6a5238), Hex(0xe7c35a), Hex(0xfbf6ea)},
               {OutfitStyle::Wrap, Hex(0xc2484f), Hex(0xf2d98c), Hex(0x7a1f29)},
               {OutfitStyle::Hoodie, Hex(0x2f3440), Hex(0xe0a23a), Hex(0x1c2029)}};
  d.hairItems = {{HairItemStyle::Headband, Hex(0xe0a23a), Hex(0xffe2a0)},
                 {HairItemStyle::Feather, Hex(0xe9ddc4), Hex(0xb07a3a)},
                 {HairItemStyle::Flower, Hex(0xf4f0e0), Hex(0xf2c744)}};
  d.faceItems = {{FaceItemStyle::SquareGlasses, Hex(0x6b3f25), Hex(0xfff4e0)},
                 {FaceItemStyle::HeartSticker, Hex(0xe85b5b), Hex(0xffffff)},
                 {FaceItemStyle::Monocle, Hex(0xb8b8c8), Hex(0xeaf6ff)}};
  looks.push_back(d);

  Look e;
  e.letter = "E";
  e.skin = Hex(0xf9dcc8);
  e.hair = Hex(0xee7fb0);
  e.hairDark = Hex(0xb0406f);
  e.hairLight = Hex(0xffc0dc);
  e.eye = Hex(0x2fb5b0);
  e.eyeDark = Hex(0x11676a);
  e.lash = Hex(0x4a2036);
  e.hairStyle = HairStyle::TwinTails;
  e.eyeTilt = -5;
  e.eyeScale = 1.12f;
  e.jaw = 0.0f;
  e.browThickness = 4;
  e.outfits = {{OutfitStyle::Dress, Hex(0xd8404f), Hex(0xffffff), Hex(0x8a1f2c)},
               {OutfitStyle::Sailor, Hex(0xffffff), Hex(0xee7fb0), Hex(0x2fb5b0)},
               {OutfitStyle::Uniform, Hex(0x2c5a66), Hex(0xee7fb0), Hex(0xf6f9fa)},
               {OutfitStyle::Hoodie, Hex(0xbfe6e4), Hex(0xee7fb0), Hex(0x7ab8b5)}};
  e.hairItems = {{HairItemStyle::CatEars, Hex(0xee7fb0), Hex(0xffe0ee)},
                 {HairItemStyle::StarPin, Hex(0xf7d44a), Hex(0xfff6c8)},
                 {HairItemStyle::Ribbon, Hex(0x2fb5b0), Hex(0x9ae4e0)}};
  e.faceItems = {{FaceItemStyle::HeartSticker, Hex(0xff5f8f), Hex(0xffffff)},
                 {FaceItemStyle::RoundGlasses, Hex(0xee7fb0), Hex(0xfff0f6)},
                 {FaceItemStyle::StarSticker, Hex(0x2fb5b0), Hex(0xffffff)}};
  looks.push_back(e);

  Look w;
  w.letter = "W";
  w.skin = Hex(0xf3d7bf);
  w.hair = Hex(0x9aa0a8);
  w.hairDark = Hex(0x5c626b);
  w.hairLight = Hex(0xdfe3e8);
  w.eye = Hex(0x6f7f8f);
  w.eyeDark = Hex(0x37414c);
  w.lash = Hex(0x2a2a30);
  w.hairStyle = HairStyle::Neat;
  w.eyeTilt = -3;
  w.eyeScale = 0.85f;
  w.jaw = 0.9f;
  w.browThickness = 7;
  w.outfits = {{OutfitStyle::Suit, Hex(0x1d1e26), Hex(0x6e2233), Hex(0xf6f6f6)}};
  w.faceItems = {{FaceItemStyle::Monocle, Hex(0xc9a243), Hex(0xeef6ff)}};
  looks.push_back(w);

  return looks;
}

}  // namespace puppetgen
