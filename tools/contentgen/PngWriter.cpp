/*
 * Turns an RGBA picture into PNG bytes held in a string, which the encoder fills through a
 * callback as it produces output. A malformed picture or a failed encode gives an empty string.
 */
#include "tools/contentgen/PngWriter.h"

// A private copy of the writer, so the engine's own stays as it is.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace contentgen {

std::string EncodePng(const engine::Picture& picture) {
  // Widening before the multiplication keeps a large width times height from overflowing int.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgba.size() != static_cast<std::size_t>(picture.width) * picture.height * 4) {
    return {};
  }
  std::string out;
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &out, picture.width, picture.height, 4, picture.rgba.data(),
                              picture.width * 4)) {
    return {};
  }
  return out;
}

}  // namespace contentgen
