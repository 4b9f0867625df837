#pragma once
// Pictures stretched once to the size they are drawn at, for the software renderer. There a
// scaled copy that is clipped samples the picture from a shifted origin (its clipped part does
// not match the same part of an unclipped copy); a stretched copy drawn unscaled has exactly
// the pixels of the unclipped scaled copy wherever it is clipped, and costs a plain copy instead
// of a stretch each frame.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace engine {

// How a texture is drawn: its blend mode and its colour and alpha modulation.
struct TextureModes {
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  Uint8 r = 255, g = 255, b = 255, a = 255;
  static TextureModes Of(SDL_Texture* texture);
  void ApplyTo(SDL_Texture* texture) const;
};

class StretchCache {
 public:
  explicit StretchCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~StretchCache();
  StretchCache(const StretchCache&) = delete;
  StretchCache& operator=(const StretchCache&) = delete;

  // Whether a stretched copy of this size may be kept at all.
  static bool Fits(int width, int height) {
    return width > 0 && height > 0 && Bytes(width, height) <= kMaxBytes;
  }
  // `from` of the picture's texture (serial `picture`) stretched to width x height, without
  // blending or tint (the caller sets those on the result); null if it cannot be made.
  SDL_Texture* Get(SDL_Texture* source, std::uint64_t picture, const SDL_Rect& from, int width,
                   int height);
  // Once per drawn frame: drops copies no frame drew for a while, and the least recently
  // drawn past the budget.
  void EndFrame();

  static constexpr size_t kMaxBytes = 8 << 20;

 private:
  static size_t Bytes(int width, int height) { return static_cast<size_t>(width) * height * 4; }
  struct Key {
    std::uint64_t picture;
    int fromX, fromY, fromWidth, fromHeight;  // the part of the picture
    int width, height;                        // the size it is stretched to
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Entry {
    SDL_Texture* texture = nullptr;
    size_t bytes = 0;
    std::uint64_t lastUsed = 0;
  };
  SDL_Renderer* renderer_;
  std::unordered_map<Key, Entry, KeyHash> entries_;
  size_t bytes_ = 0;
  std::uint64_t frame_ = 0;
};

}  // namespace engine
