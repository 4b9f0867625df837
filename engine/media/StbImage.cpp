// The one place the stb_image decoder is compiled. Only the formats bundles and the asset server
// carry are built in, and stb itself refuses sides beyond our limit as a second guard.
#include "engine/media/Picture.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS engine::kMaxPictureSide
// stb_image asserts on its own state where a malformed file can lead it (a JPEG Huffman code
// that is no code of its table), which aborts a build with assertions on a hostile picture. Its
// own checks right after refuse such a file, as a build without assertions does.
#define STBI_ASSERT(x) static_cast<void>(sizeof(x))
#include <stb_image.h>
