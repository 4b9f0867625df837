// clang-format off
#include <cstdio>  // jpeglib.h wants FILE and size_t declared before it
#include <jpeglib.h>
// clang-format on

#include <csetjmp>

#include "engine/media/PictureDecoders.h"

namespace engine {

namespace {

// More scans than any encoder writes: a progressive file of thousands of tiny scans costs a
// pass over the whole picture each.
constexpr int kMaxScans = 256;
// The decoder's working memory for one picture (a progressive picture keeps all of its
// coefficients); past it the picture is refused.
constexpr long kMaxDecoderMemory = 512L << 20;

struct ErrorTrap {
  jpeg_error_mgr manager;
  jpeg_progress_mgr progress;
  std::jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorTrap*>(info->err)->jump, 1);
}

// Warnings (corrupt data the decoder works around) go nowhere; errors end the decoding.
void OnMessage(j_common_ptr, int) {}

void OnProgress(j_common_ptr info) {
  auto* decoding = reinterpret_cast<j_decompress_ptr>(info);
  if (decoding->input_scan_number > kMaxScans) OnError(info);
}

}  // namespace

bool LooksLikeJpeg(std::string_view bytes) {
  return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
         static_cast<unsigned char>(bytes[1]) == 0xD8;
}

namespace {

// The decoding between the decoder's jump point and its end. It holds nothing that needs a
// destructor (a longjmp back skips them): the pixels belong to the caller's picture.
bool DecodeInto(jpeg_decompress_struct& info, ErrorTrap& trap, std::string_view bytes,
                Picture& picture) {
  if (setjmp(trap.jump) != 0) return false;
  jpeg_create_decompress(&info);  // clears everything but the error manager
  info.mem->max_memory_to_use = kMaxDecoderMemory;
  trap.progress.progress_monitor = OnProgress;
  info.progress = &trap.progress;
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
  if (info.image_width == 0 || info.image_height == 0 || info.image_width > kMaxPictureSide ||
      info.image_height > kMaxPictureSide)
    return false;
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  picture.width = static_cast<int>(info.output_width);
  picture.height = static_cast<int>(info.output_height);
  const size_t stride = static_cast<size_t>(picture.width) * 4;
  picture.rgba.assign(stride * static_cast<size_t>(picture.height), 0);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = picture.rgba.data() + static_cast<size_t>(info.output_scanline) * stride;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  return true;
}

}  // namespace

std::shared_ptr<Picture> DecodeJpeg(std::string_view bytes) {
  jpeg_decompress_struct info{};
  ErrorTrap trap{};
  info.err = jpeg_std_error(&trap.manager);
  trap.manager.error_exit = OnError;
  trap.manager.emit_message = OnMessage;
  auto picture = std::make_shared<Picture>();
  const bool decoded = DecodeInto(info, trap, bytes, *picture);
  jpeg_destroy_decompress(&info);
  return decoded ? picture : nullptr;
}

}  // namespace engine
