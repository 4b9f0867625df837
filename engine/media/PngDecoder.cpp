#include <png.h>

#include <cstring>

#include "engine/media/PictureDecoders.h"

namespace engine {

bool LooksLikePng(std::string_view bytes) {
  return bytes.size() >= 8 &&
         png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) == 0;
}

std::shared_ptr<Picture> DecodePng(std::string_view bytes) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return nullptr;
  const bool fits = image.width > 0 && image.height > 0 && image.width <= kMaxPictureSide &&
                    image.height <= kMaxPictureSide;
  if (!fits) {
    png_image_free(&image);
    return nullptr;
  }
  // 8-bit RGBA whatever the file holds (palette, grey, 16 bits), alpha not premultiplied.
  image.format = PNG_FORMAT_RGBA;
  auto picture = std::make_shared<Picture>();
  picture->width = static_cast<int>(image.width);
  picture->height = static_cast<int>(image.height);
  picture->rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture->rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return nullptr;
  }
  // A damaged file may still give a picture, with warnings; only errors refuse it.
  png_image_free(&image);
  return picture;
}

}  // namespace engine
