// The one place the stb_image_write encoder is compiled (PNG screenshots, generated content).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
