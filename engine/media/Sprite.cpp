/*
 * Wraps a picture in a sprite whose rect spans it entirely, leaving pivot and scale at their
 * defaults.
 */
#include "engine/media/Sprite.h"

namespace engine {

std::shared_ptr<Sprite> SpriteFromPicture(std::shared_ptr<Picture> picture, std::string name) {
  if (!picture) return nullptr;
  auto sprite = std::make_shared<Sprite>();
  sprite->name = std::move(name);
  sprite->rect =
      Rect{0, 0, static_cast<float>(picture->width), static_cast<float>(picture->height)};
  // Moved last, because the rect above still reads the picture's size.
  sprite->picture = std::move(picture);
  return sprite;
}

}  // namespace engine
