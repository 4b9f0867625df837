#pragma once
// GPU copies of pictures, keyed by Picture::serial. A texture goes when its picture is gone or
// has not been drawn for a while, and comes back the next time the picture is drawn.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/media/Picture.h"

namespace engine {

class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~TextureCache() { Clear(); }
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The picture's texture, made on first use; null if it cannot be made. `opaque` tells
  // whether every pixel of the picture is opaque (it may then be copied without blending).
  SDL_Texture* Get(const std::shared_ptr<Picture>& picture, bool* opaque = nullptr);
  // Called once per drawn frame: drops textures of dead or long-unused pictures.
  void EndFrame();
  void Clear();
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    std::weak_ptr<Picture> picture;
    std::uint64_t lastUsed = 0;
    bool opaque = false;
  };
  SDL_Renderer* renderer_;
  std::unordered_map<std::uint64_t, Entry> entries_;
  std::uint64_t frame_ = 0;
};

}  // namespace engine
