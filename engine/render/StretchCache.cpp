/*
 * Keeps pictures stretched to the exact size they are drawn at, so the scaling is paid once and
 * later draws are plain copies. Get looks a copy up by picture serial, source part and target
 * size, makes it on a miss by rendering into a target texture, and stamps it with the current
 * frame number. EndFrame ages the copies by those stamps and then trims to the byte budget, so it
 * has to run after the frame's last Get. The cache owns the textures it hands out.
 */
#include "engine/render/StretchCache.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
// With the count at 120, a copy last stamped in frame 10 is dropped by the EndFrame of frame 130.
constexpr std::uint64_t kUnusedFrames = 120;  // drawn frames a copy may sit unused
}

TextureModes TextureModes::Of(SDL_Texture* texture) {
  TextureModes modes;
  SDL_GetTextureBlendMode(texture, &modes.blend);
  SDL_GetTextureColorMod(texture, &modes.r, &modes.g, &modes.b);
  SDL_GetTextureAlphaMod(texture, &modes.a);
  return modes;
}

void TextureModes::ApplyTo(SDL_Texture* texture) const {
  SDL_SetTextureBlendMode(texture, blend);
  SDL_SetTextureColorMod(texture, r, g, b);
  SDL_SetTextureAlphaMod(texture, a);
}

size_t StretchCache::KeyHash::operator()(const Key& k) const {
  std::uint64_t h = k.picture * 0x9e3779b97f4a7c15ULL;
  // Multiplying after each value makes the order count, so 100 x 200 and 200 x 100 normally hash
  // apart.
  for (int v : {k.fromX, k.fromY, k.fromWidth, k.fromHeight, k.width, k.height})
    h = (h ^ static_cast<std::uint32_t>(v)) * 0x100000001b3ULL;
  return static_cast<size_t>(h ^ (h >> 31));
}

StretchCache::~StretchCache() {
  for (auto& [key, entry] : entries_)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
}

SDL_Texture* StretchCache::Get(SDL_Texture* source, std::uint64_t picture, const SDL_Rect& from,
                               int width, int height) {
  if (!source || !Fits(width, height)) return nullptr;
  Key key{picture, from.x, from.y, from.w, from.h, width, height};
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture;
  }
  Uint32 format = 0;
  if (SDL_QueryTexture(source, &format, nullptr, nullptr, nullptr) != 0) return nullptr;
  SDL_Texture* stretched =
      SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!stretched) return nullptr;
  // The renderer's own scaled copy, made without blending or tint into a surface of exactly
  // the drawn size: what it does itself for a copy reaching past the output's edge.
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  // The source texture's modes and the renderer's target are shared with other drawing, so both
  // are put back before the result is checked, on failure as well.
  const TextureModes modes = TextureModes::Of(source);
  TextureModes{.blend = SDL_BLENDMODE_NONE}.ApplyTo(source);
  bool ok = SDL_SetRenderTarget(renderer_, stretched) == 0;
  SDL_Rect all{0, 0, width, height};
  ok = ok && SDL_RenderCopy(renderer_, source, &from, &all) == 0;
  SDL_SetRenderTarget(renderer_, target);
  modes.ApplyTo(source);
  if (!ok) {
    SDL_DestroyTexture(stretched);
    return nullptr;
  }
  entries_[key] = {stretched, Bytes(width, height), frame_};
  bytes_ += Bytes(width, height);
  return stretched;
}

void StretchCache::EndFrame() {
  std::vector<std::pair<std::uint64_t, Key>> idle;  // (last used, key), not drawn this frame
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed >= kUnusedFrames) {
      SDL_DestroyTexture(it->second.texture);
      bytes_ -= it->second.bytes;
      it = entries_.erase(it);
      continue;
    }
    // Copies stamped in this frame are never candidates for trimming, so a frame that needs more
    // than the budget by itself keeps all of them and stays over it.
    if (it->second.lastUsed != frame_) idle.emplace_back(it->second.lastUsed, it->first);
    ++it;
  }
  if (bytes_ > kMaxBytes) {
    std::sort(idle.begin(), idle.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < idle.size() && bytes_ > kMaxBytes; ++i) {
      auto it = entries_.find(idle[i].second);
      SDL_DestroyTexture(it->second.texture);
      bytes_ -= it->second.bytes;
      entries_.erase(it);
    }
  }
  ++frame_;
}

}  // namespace engine
