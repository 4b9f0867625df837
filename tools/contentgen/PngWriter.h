#pragma once
// PNG bytes of a picture, for the content build. Same output format as engine::EncodePng, but
// compiled with optimisation in every build type: encoding is most of the generator's time.
#include <string>

#include "engine/media/Picture.h"

namespace contentgen {

std::string EncodePng(const engine::Picture& picture);

}  // namespace contentgen
