#pragma once
// The decoders of pictures from outside: Debian's libpng and libjpeg-turbo, hardened and fuzzed
// for years. Both refuse a side beyond kMaxPictureSide before any pixel memory is taken.
#include <memory>
#include <string_view>

#include "engine/media/Picture.h"

namespace engine {

bool LooksLikePng(std::string_view bytes);
bool LooksLikeJpeg(std::string_view bytes);

std::shared_ptr<Picture> DecodePng(std::string_view bytes);
std::shared_ptr<Picture> DecodeJpeg(std::string_view bytes);

}  // namespace engine
