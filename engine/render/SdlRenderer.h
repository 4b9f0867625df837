#pragma once
// The SDL2 backend of the renderer: a resizable window (or, offscreen, a software surface)
// showing the 720 x 1280 design canvas letterboxed, drawn from the UI draw order. It draws
// only when what the frame shows changed (see FramePlan), so an idle screen costs no drawing.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Renderer.h"
#include "engine/media/Picture.h"
#include "engine/render/FontLocator.h"
#include "engine/render/FramePlan.h"
#include "engine/render/Letterbox.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_FRect;

namespace engine {

class TextPainter;
class TextureCache;

class SdlRenderer final : public Renderer {
 public:
  struct Options {
    bool offscreen = false;  // draw into a surface without any display
    // Window size (0: fitted to the display) or surface size (0: the canvas size).
    int width = 0, height = 0;
    std::string title = "Velmora";
    bool vsync = true;
    std::string fontFamily = kDefaultFontFamily;
  };
  // Null (and logged) when SDL cannot give a window or a renderer.
  static std::unique_ptr<SdlRenderer> Create(const Options& options);
  ~SdlRenderer() override;

  void Render(App& app) override;
  // The next Render draws even if nothing changed (the window was exposed or resized).
  void Invalidate() { dirty_ = true; }

  bool DrewLastFrame() const { return drewLast_; }
  std::uint64_t FramesDrawn() const { return framesDrawn_; }
  bool HasFont() const { return text_ != nullptr; }
  // Memory kept for painted texts: their textures and the painter's rasterised pieces.
  size_t TextBytes() const;

  // Where the canvas lies in window coordinates (those of mouse and touch events).
  Letterbox EventLetterbox(const App& app) const;
  // Draws the app's current frame now and returns it as RGBA (the whole output).
  std::shared_ptr<Picture> Capture(App& app);
  // Capture written as a PNG file; false (logged) on failure.
  bool SaveScreenshot(App& app, const std::filesystem::path& file);

  SDL_Window* window() const { return window_; }

 private:
  SdlRenderer() = default;
  void Draw(const FramePlan& plan, const Letterbox& box);
  void DrawObject(const FramePlan& plan, size_t index, const Letterbox& box, double angle);
  bool SetClip(const DrawEntry& entry, const Letterbox& box);
  // A narrower clip inside the entry's (window pixels), and back to the entry's.
  bool PushClip(const SDL_FRect& area);
  void PopClip();
  bool ApplyClip(const Rect& windowArea);

  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // offscreen target
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<TextPainter> text_;
  class TextCache;
  std::unique_ptr<TextCache> textCache_;
  FramePlan plan_;
  Rect clip_;  // the current entry's clip in window pixels
  std::uint64_t lastHash_ = 0;
  bool dirty_ = true;
  bool drewLast_ = false;
  bool videoStarted_ = false;
  std::uint64_t framesDrawn_ = 0;
};

}  // namespace engine
