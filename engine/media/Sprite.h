#pragma once
// A sprite: a region of a picture with a pivot, placed in world units by pixelsPerUnit.
#include <memory>
#include <string>

#include "engine/media/Geometry.h"
#include "engine/media/Picture.h"

namespace engine {

// The edges of a 9-slice picture, in pixels: corners keep their size, edges stretch one way.
struct SpriteBorder {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return left <= 0 && top <= 0 && right <= 0 && bottom <= 0; }
};

struct Sprite {
  std::string name;
  std::shared_ptr<Picture> picture;
  Rect rect;               // in pixels of the picture, origin top left
  Vec2 pivot{0.5f, 0.5f};  // 0..1 inside rect
  float pixelsPerUnit = 100;
  SpriteBorder border;
};

// A sprite covering the whole picture, pivot in the centre, 100 pixels per unit.
// nullptr when there is no picture.
std::shared_ptr<Sprite> SpriteFromPicture(std::shared_ptr<Picture> picture, std::string name = {});

}  // namespace engine
