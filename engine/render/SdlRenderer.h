#pragma once
// The SDL2 backend of the renderer: a resizable window (or, offscreen, a software surface)
// showing the 720 x 1280 design canvas letterboxed, drawn from the UI draw order. It draws
// only when what the frame shows changed (see FramePlan), so an idle screen costs no drawing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Renderer.h"
#include "engine/media/Picture.h"
#include "engine/render/FontLocator.h"
#include "engine/render/FramePlan.h"
#include "engine/render/Letterbox.h"
#include "engine/ui/Color.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_FRect;
struct SDL_Rect;
struct SDL_Texture;

namespace engine {
class Object;
class Text;
struct Sprite;

class StretchCache;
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
    // A window even on SDL's offscreen or dummy video driver (tests of the window's path).
    bool anyVideoDriver = false;
  };
  // Null (and logged) when SDL cannot give a window or a renderer.
  static std::unique_ptr<SdlRenderer> Create(const Options& options);
  ~SdlRenderer() override;

  void Render(App& app) override;
  // The next Render draws the whole frame even if nothing changed (the window was exposed or
  // resized).
  void Invalidate() {
    dirty_ = true;
    drawnValid_ = false;
  }
  // The window must be shown again (it was uncovered): the kept frame is presented again, and
  // only a window without one is drawn whole.
  void Expose() { dirty_ = true; }

  bool DrewLastFrame() const { return drewLast_; }
  std::uint64_t FramesDrawn() const { return framesDrawn_; }
  // Frames (drawn or captured) of which only the changed part was drawn again.
  std::uint64_t PartFramesDrawn() const { return partFrames_; }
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

  // What a frame drew of its texts and what covers them, in canvas units, for checks that no
  // text leaves its box or runs into another. Recorded while set (the frames are then drawn
  // whole); null stops it.
  struct DrawnText {
    const Object* object;
    std::string text;
    Rect box;
    Rect ink;                  // where its glyphs are
    std::optional<Rect> clip;  // the list or mask it shows through
    size_t order;              // in the frame's draw order
    std::string brokenWord;    // a word broken between characters ("Locke/d"), or ""
  };
  struct DrawnCover {
    Rect rect;
    size_t order;
  };
  struct InkRecord {
    std::vector<DrawnText> texts;
    std::vector<DrawnCover> covers;
  };
  void RecordInk(InkRecord* record) { ink_ = record; }

  // A change of scene fades through plum: the old scene's last frame darkens to plum in the
  // first half, the new scene comes up out of it in the second.
  static constexpr double kSceneFadeSeconds = 0.25;
  bool SceneFading() const { return fadeStart_ >= 0; }

 private:
  // Pixel rectangles [x0, x1) x [y0, y1) of the output.
  struct Area {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    bool Meets(const Area& o) const {
      return !Empty() && !o.Empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    void Add(const Area& o);
    Area Within(const Area& o) const;
  };
  // What an entry drew in the last frame. `wholeOnly`: it cannot be drawn in part with the
  // same pixels (a scaled picture cut by its own clip, or one too big to keep stretched).
  struct Drawn {
    const void* object = nullptr;
    std::uint64_t hash = 0;
    Area area;
    bool wholeOnly = false;
  };
  enum class Pass { Whole, Measure, Part };

  SdlRenderer() = default;
  // In a window, makes sure the frame texture of the output's size exists; false when the
  // renderer cannot keep one.
  bool KeepFrame(int w, int h);
  // Draws the planned frame into what shows it (the kept frame, the window or the surface).
  void DrawFrame(App& app, int w, int h);
  void Present();
  // Notes a change of scene (and keeps the old scene's frame to fade from); works out the veil
  // of this frame.
  void FollowScene(App& app);
  void DrawVeil();
  // A text too big for its box even at its smallest size, as drawn: cut short with "…".
  // Worked out once for what the text shows, its size and its box.
  const std::string& Shortened(const Text& text, int size, const SDL_FRect& box, float scale);
  void Draw(const FramePlan& plan, const Letterbox& box);
  // Where this frame differs from the one the output holds, or none when it must be drawn
  // whole. Measures the changed entries into `changed_`.
  std::optional<Area> Damage(const FramePlan& plan, const Letterbox& box);
  void DrawWhole(const FramePlan& plan, const Letterbox& box);
  void DrawPart(const FramePlan& plan, const Letterbox& box, const Area& damage);
  // Draws one entry (or, measuring, only finds where it would draw) into `touched_`.
  void DrawEntryObject(const FramePlan& plan, size_t index, const Letterbox& box, Pass pass);
  void DrawObject(const FramePlan& plan, size_t index, const Letterbox& box, double angle);
  // The drawing primitives: each notes where it draws, and draws unless measuring.
  void Touch(float x0, float y0, float x1, float y1);
  void DrawCopy(SDL_Texture* texture, const SDL_FRect& to, double angle);
  void DrawImage(SDL_Texture* texture, std::uint64_t picture, const SDL_Rect& from,
                 const SDL_FRect& to, double angle);
  // A 9-slice picture: corners at their size, edges and middle stretched.
  void DrawSliced(SDL_Texture* texture, const Sprite& sprite, const SDL_FRect& to, float scale);
  void DrawFill(const SDL_FRect& rect, const Color& color, double angle);
  void DrawCircle(float cx, float cy, float radius, const Color& color);
  void DrawQuad(const std::array<Vec2, 4>& corners, const Color& tint, SDL_Texture* texture);
  bool SetClip(const DrawEntry& entry, const Letterbox& box);
  // A narrower clip inside the entry's (window pixels), and back to the entry's.
  bool PushClip(const SDL_FRect& area);
  void PopClip();
  bool ApplyClip(const Rect& windowArea);

  SDL_Window* window_ = nullptr;
  InkRecord* ink_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // offscreen target
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* frame_ = nullptr;  // in a window: the kept frame
  int frameWidth_ = 0, frameHeight_ = 0;
  bool frameRefused_ = false;
  int outputWidth_ = 0, outputHeight_ = 0;  // pixels of the frame being drawn
  bool persistent_ = false;                 // it keeps the last frame's pixels
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<StretchCache> stretches_;  // for the software renderer only
  std::unique_ptr<TextPainter> text_;
  class TextCache;
  std::unique_ptr<TextCache> textCache_;
  FramePlan plan_;
  Rect clip_;  // the current entry's clip in window pixels
  // The output keeps the last frame (offscreen the surface, in a window the kept frame): a frame
  // that changed in a few places is drawn again only there (and looks exactly as if it was
  // drawn whole).
  std::vector<Drawn> drawn_;
  bool drawnValid_ = false;
  Letterbox drawnBox_;
  struct Changed {
    size_t index;
    Area area;
    bool wholeOnly;
  };
  std::vector<Changed> changed_;
  Pass pass_ = Pass::Whole;
  Area damage_;     // in a Part pass
  Area entryClip_;  // the entry's own clip as set, in pixels
  Area touched_;    // where the entry draws
  bool wholeOnly_ = false;
  std::uint64_t partFrames_ = 0;
  std::uint64_t lastHash_ = 0;
  bool dirty_ = true;
  bool drewLast_ = false;
  bool videoStarted_ = false;
  std::uint64_t scenesSeen_ = 0;
  double fadeStart_ = -1;            // real time the scene fade began; < 0: none
  SDL_Texture* fadeFrom_ = nullptr;  // the old scene's last frame
  float veil_ = 0;                   // plum over this frame, 0 to 1
  bool veilOverOld_ = false;         // this frame shows the old scene under the veil
  struct Shortening {
    std::string text;
    int size = 0;
    bool bold = false, rich = false, wrap = false;
    float lineSpacing = 0, width = 0, height = 0, scale = 0;
    std::string shown;
  };
  // By text widget (never dereferenced); a widget's entry stands for what it showed last.
  std::unordered_map<const void*, Shortening> shortened_;
  std::uint64_t framesDrawn_ = 0;
};

}  // namespace engine
