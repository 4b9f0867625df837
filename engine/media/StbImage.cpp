// The one place the stb_image decoder is compiled. Only the formats bundles and the asset server
// carry are built in, and stb itself refuses sides beyond our limit as a second guard.
#include "engine/media/Picture.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS engine::kMaxPictureSide
#include <stb_image.h>
