// The one place the stb_vorbis decoder is compiled; we only use it to read a clip's length.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>
