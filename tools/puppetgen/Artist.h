#pragma once
// Draws the layers of one character on the 500 x 900 model canvas, each on its own canvas so
// that each becomes one texture of the puppet.
#include "tools/puppetgen/Look.h"
#include "tools/puppetgen/Raster.h"

namespace puppetgen {

inline constexpr int kCanvasW = 500;
inline constexpr int kCanvasH = 900;

// Points the model's deformations turn or scale about.
inline constexpr P kNeck{250, 372};
inline constexpr P kHip{250, 880};
inline constexpr P kMouth{250, 338};

class Artist {
 public:
  explicit Artist(const Look& look) : look_(look) {}

  P EyeCentre(bool left) const { return {left ? 198.0f : 302.0f, 262.0f}; }
  float EyeRx() const { return 31 * look_.eyeScale; }
  float EyeRy() const { return EyeRx() * look_.eyeHeight; }
  // Where the eyelids meet when the eye closes.
  P EyeHinge(bool left) const { return EyeCentre(left) + P{0, EyeRy() * 0.45f}; }
  P BrowCentre(bool left) const { return EyeCentre(left) + P{0, -EyeRy() - 22}; }

  Canvas HairBack() const;
  Canvas Body() const;
  Canvas Outfit(const OutfitLook& outfit) const;
  Canvas Face() const;
  Canvas Blush() const;
  Canvas Nose() const;
  Canvas Mouth() const;
  Canvas MouthOpen() const;
  Canvas EyeWhite(bool left) const;
  Canvas Iris(bool left) const;
  Canvas Lash(bool left) const;
  Canvas EyeClosed(bool left) const;
  Canvas EyeSmile(bool left) const;
  Canvas Brow(bool left) const;
  Canvas HairFront() const;
  Canvas HairItem(const HairItemLook& item) const;
  Canvas FaceItem(const FaceItemLook& item) const;

 private:
  bool IsOwl() const { return look_.species == Species::Owl; }
  float EyeTilt(bool left) const { return left ? look_.eyeTilt : -look_.eyeTilt; }
  Path FacePath() const;
  Path EyePath(bool left, float scaleY = 1) const;
  Path HairFrontPath() const;
  Path HairBackPath() const;
  void PaintHair(Canvas& canvas, const Path& path, bool back) const;
  void PaintStrands(Canvas& canvas, const Field& hair,
                    const std::vector<std::vector<P>>& strands) const;

  // The owl clock's own drawings of the shared layers.
  Canvas OwlHairBack() const;
  Canvas OwlBody() const;
  Canvas OwlDial(const OutfitLook& outfit) const;
  Canvas OwlFace() const;
  Canvas OwlBeak() const;
  Canvas OwlBeakOpen() const;
  Canvas OwlBrow(bool left) const;
  Canvas OwlHairFront() const;

  const Look& look_;
};

}  // namespace puppetgen
