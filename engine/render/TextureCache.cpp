/*
 * Uploads a picture's RGBA bytes to a static SDL texture on the first request and hands back the
 * same texture while the picture lives. Get stamps each entry it serves with the current frame
 * number; EndFrame advances that number and destroys what went stale. The cache owns the textures,
 * so callers must not destroy them.
 */
#include "engine/render/TextureCache.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr std::uint64_t kUnusedFrames = 300;  // drawn frames a texture may sit unused
}

SDL_Texture* TextureCache::Get(const std::shared_ptr<Picture>& picture, bool* opaque) {
  // The upload reads width * 4 bytes per row, so a 2x3 picture must hold exactly 24 bytes. On this
  // return `opaque` stays unwritten.
  if (!picture || picture->width <= 0 || picture->height <= 0 ||
      picture->rgba.size() != static_cast<size_t>(picture->width) * picture->height * 4)
    return nullptr;
  auto it = entries_.find(picture->serial);
  if (it != entries_.end() && !it->second.picture.expired()) {
    it->second.lastUsed = frame_;
    if (opaque) *opaque = it->second.opaque;
    return it->second.texture;
  }
  if (it != entries_.end()) {
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    entries_.erase(it);
  }
  SDL_Texture* texture = SDL_CreateTexture(
      renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, picture->width, picture->height);
  if (texture) {
    SDL_UpdateTexture(texture, nullptr, picture->rgba.data(), picture->width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  } else {
    Log::Warning(Cat("render: no texture for a ", picture->width, "x", picture->height,
                     " picture: ", SDL_GetError()));
  }
  bool allOpaque = true;
  // Alpha is the fourth byte of a pixel, hence the start at 3.
  for (size_t i = 3; i < picture->rgba.size() && allOpaque; i += 4)
    allOpaque = picture->rgba[i] == 255;
  if (opaque) *opaque = allOpaque;
  // A failed texture is remembered too, so it is not retried every frame.
  entries_[picture->serial] = {texture, picture, frame_, allOpaque};
  return texture;
}

void TextureCache::EndFrame() {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // A texture last drawn in frame 10 goes when the counter reaches 311.
    if (it->second.picture.expired() || frame_ - it->second.lastUsed > kUnusedFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::Clear() {
  for (auto& [serial, entry] : entries_)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  entries_.clear();
}

}  // namespace engine
