/*
 * Turns a planned frame of UI objects into pixels through SDL, in a window or on an offscreen
 * surface. Render follows scene loads, plans the frame and skips it if nothing changed; otherwise
 * DrawFrame draws into a kept target and Present shows it under the scene fade's veil. Damage
 * first runs the changed entries through the drawing code in a measuring pass, and from the areas
 * they touch it picks DrawPart or DrawWhole. Both end in DrawObject, so measuring and drawing
 * share one path. pass_, touched_, wholeOnly_ and the clip fields carry state between these
 * methods for one entry at a time.
 */
#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <functional>
#include <unordered_map>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessClock.h"
#include "engine/media/Sprite.h"
#include "engine/render/StretchCache.h"
#include "engine/render/TextFit.h"
#include "engine/render/TextPainter.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine {

namespace {

constexpr float kFieldPadding = 12;  // canvas units between an input field's edge and text
constexpr float kCaretWidth = 2;     // canvas units
// Counted in frames that were drawn, not in time: EndFrame runs from Draw, so while Render skips
// an unchanged screen nothing grows older. The records of which widget showed which text use the
// same limit.
constexpr std::uint64_t kTextUnusedFrames = 120;
// Painted texts no frame drew lately are kept up to this many bytes (a screen's worth at the
// canvas size is about 2 MB).
constexpr size_t kIdleTextBytes = 6 << 20;

// Values outside 0 to 1 are clamped before the cast, which would otherwise wrap. The product is
// rounded, not cut: 0.5 gives 127.5 and so 128.
Uint8 Byte(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
}

SDL_Color ToSdl(const Color& c) {
  return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

SDL_FRect ToF(const Rect& r) {
  return {r.x, r.y, r.width, r.height};
}

Rect ToRect(const SDL_FRect& r) {
  return {r.x, r.y, r.w, r.h};
}

// The largest 9:16 window that fits comfortably on the display.
void DefaultWindowSize(int& width, int& height) {
  // The wanted size is 720 by 1280, shrunk to 90 percent of the usable area but not enlarged. On
  // 1920 by 1080 the height decides: 1080 * 0.9 / 1280 is about 0.76, a window of about 546 by
  // 972. If the display cannot be asked, the design size stands in for its bounds.
  SDL_Rect usable{0, 0, 720, 1280};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 720, 1280};
  float scale = std::min({1.f, usable.w * 0.9f / 720, usable.h * 0.9f / 1280});
  width = std::max(180, static_cast<int>(720 * scale));
  height = std::max(320, static_cast<int>(1280 * scale));
}

// Unrotated copies take the plain path, which the software renderer does much faster.
void Copy(SDL_Renderer* r, SDL_Texture* texture, const SDL_Rect* from, const SDL_FRect& to,
          double angle) {
  // The null centre in the rotated call turns the copy about the middle of `to`. RotatedCorners
  // uses the same centre, so the area measured for a rotated copy is the one it covers.
  if (angle == 0)
    SDL_RenderCopyF(r, texture, from, &to);
  else
    SDL_RenderCopyExF(r, texture, from, &to, angle, nullptr, SDL_FLIP_NONE);
}

// The corners must go round the quad in order, since the two triangles 0-1-2 and 0-2-3 share the
// diagonal from corner 0 to corner 2. Corner 0 gets the texture's top left and the whole texture
// is spread over the quad; a null texture gives a plain coloured quad.
void FillQuad(SDL_Renderer* r, const std::array<Vec2, 4>& corners, SDL_Color color,
              SDL_Texture* texture) {
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  static const SDL_FPoint kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {{corners[i].x, corners[i].y}, color, kUv[i]};
  SDL_RenderGeometry(r, texture, v, 4, kIndices, 6);
}

// Corners come out in the order FillQuad needs, starting from the unrotated top left. With y
// pointing down, positive degrees turn clockwise, as SDL's rotated copies do: a 4 by 2 box at the
// origin turned by 90 degrees has its centre at (2, 1), and its corner (0, 0) goes to (3, -1).
std::array<Vec2, 4> RotatedCorners(const SDL_FRect& r, double degrees) {
  float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
  float c = static_cast<float>(std::cos(degrees * M_PI / 180)),
        s = static_cast<float>(std::sin(degrees * M_PI / 180));
  std::array<Vec2, 4> out;
  const float xs[4] = {r.x, r.x + r.w, r.x + r.w, r.x}, ys[4] = {r.y, r.y, r.y + r.h, r.y + r.h};
  for (int i = 0; i < 4; ++i) {
    float dx = xs[i] - cx, dy = ys[i] - cy;
    out[i] = {cx + dx * c - dy * s, cy + dx * s + dy * c};
  }
  return out;
}

void FillRect(SDL_Renderer* r, const SDL_FRect& rect, const Color& color, double angle) {
  if (color.a <= 0 || rect.w <= 0 || rect.h <= 0) return;
  SDL_Color c = ToSdl(color);
  if (angle != 0) {
    FillQuad(r, RotatedCorners(rect, angle), c, nullptr);
    return;
  }
  // DrawWhole and DrawPart leave the blend mode at none after painting the black background, so it
  // is set for each fill here. Without it a translucent fill would replace the pixels below it
  // instead of mixing with them.
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
  SDL_RenderFillRectF(r, &rect);
}

// A fan of 32 triangles round the centre, which is vertex 0; the rim is vertices 1 to 32.
// Neighbouring triangles share their rim vertices, so 33 vertices are enough.
void FillCircle(SDL_Renderer* r, float cx, float cy, float radius, const Color& color) {
  constexpr int kSegments = 32;
  SDL_Color c = ToSdl(color);
  SDL_Vertex v[kSegments + 1];
  int indices[kSegments * 3];
  v[0] = {{cx, cy}, c, {0, 0}};
  for (int i = 0; i < kSegments; ++i) {
    double a = 2 * M_PI * i / kSegments;
    v[i + 1] = {{cx + radius * static_cast<float>(std::cos(a)),
                 cy + radius * static_cast<float>(std::sin(a))},
                c,
                {0, 0}};
    indices[i * 3] = 0;
    indices[i * 3 + 1] = i + 1;
    // The modulo closes the fan: for the last segment, i = 31, it gives 32 % 32 + 1 = 1, the first
    // rim vertex. Vertex 0 is the centre and must not be reached here.
    indices[i * 3 + 2] = (i + 1) % kSegments + 1;
  }
  SDL_RenderGeometry(r, nullptr, v, kSegments + 1, indices, kSegments * 3);
}

// A GL renderer whose GL is itself a software rasteriser (no GPU: Mesa's llvmpipe under Xvfb,
// in a virtual machine or a remote desktop) runs every copy, the whole frame's too, through
// shaders on the CPU; SDL's own software renderer draws the same frame for a fraction of that.
bool GlDrawsInSoftware(SDL_Renderer* renderer, std::string& glRenderer) {
  // Answers true for an OpenGL renderer whose own name contains one of the known software
  // rasterisers. The name goes to glRenderer for the caller's log, and it is filled in even when
  // the answer is false. A missing function or name counts as hardware, so the accelerated
  // renderer is kept.
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  // The prefix also takes in SDL's OpenGL ES drivers, whose names begin the same way. Other
  // backends leave here, before the GL function is looked up: it needs a GL context to be current.
  if (!std::string_view(info.name ? info.name : "").starts_with("opengl")) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const auto* name = getString ? getString(kGlRenderer) : nullptr;
  if (!name) return false;
  glRenderer = reinterpret_cast<const char*>(name);
  for (std::string_view soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
    if (glRenderer.find(soft) != std::string::npos) return true;
  return false;
}

}  // namespace

// Rasterised texts by everything that shapes them, so a text that stays the same is laid out
// and rasterised once. An entry goes when no frame drew it for a while, when the widget that
// showed it shows another text instead (a typed line leaves one entry behind per character),
// or, least recently drawn first, when the entries not drawn in this frame pass a budget.
class SdlRenderer::TextCache {
 public:
  // A copyable view of a cache entry. The texture belongs to the entry, not to the copy, so a
  // Painted must not be kept past the frame or destroyed by its holder. The default value, without
  // a texture and with size 0, stands for a text that was not painted.
  struct Painted {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;                       // pixels
    int inkX0 = 0, inkY0 = 0, inkX1 = 0, inkY1 = 0;  // where the glyphs are, in those pixels
    std::uint64_t hash = 0;
    std::string brokenWord;  // a word the layout broke between characters
  };

  // Returns the cached raster or paints it now. The colour's alpha is left out of the key on
  // purpose: DrawObject asks with alpha 1 and applies the real one while drawing, so a fading text
  // stays one entry.
  Painted Get(SDL_Renderer* renderer, TextPainter& painter, const TextPainter::Request& req) {
    Key key{std::string(req.text),
            std::string(req.hiddenTail),
            req.base.size,
            req.base.bold,
            ToSdl(req.base.color).r,
            ToSdl(req.base.color).g,
            ToSdl(req.base.color).b,
            req.richText,
            req.wrap,
            static_cast<int>(req.alignment),
            req.lineSpacing,
            static_cast<int>(std::lround(req.boxWidth * req.scale)),
            req.scale};
    std::uint64_t hash = key.Hash();
    // The map is keyed by the hash alone, so a hit counts only if the full key matches too. Using
    // the text again also clears `replaced`, which saves an entry another widget has just given
    // up.
    auto it = entries_.find(hash);
    if (it != entries_.end() && it->second.key == key) {
      it->second.lastUsed = frame_;
      it->second.replaced = false;
      return it->second.painted;
    }
    // The result is stored even when the painter gave no surface. Such an entry has no texture and
    // size 0, and it keeps the same text from being tried again on each frame.
    Entry entry{std::move(key), {}, frame_};
    entry.painted.hash = hash;
    auto painted = painter.Paint(req);
    if (painted.surface) {
      entry.painted.texture = SDL_CreateTextureFromSurface(renderer, painted.surface.get());
      if (entry.painted.texture)
        SDL_SetTextureBlendMode(entry.painted.texture, SDL_BLENDMODE_BLEND);
      entry.painted.width = painted.pixelWidth;
      entry.painted.height = painted.pixelHeight;
      entry.painted.inkX0 = painted.inkX0, entry.painted.inkY0 = painted.inkY0;
      entry.painted.inkX1 = painted.inkX1, entry.painted.inkY1 = painted.inkY1;
      entry.painted.brokenWord = std::move(painted.brokenWord);
    }
    // Counts four bytes per pixel plus the text itself: a raster of 200 by 40 takes 32000 bytes
    // and the length of its text. Drop subtracts exactly this number, so it must not change while
    // the entry lives.
    entry.bytes =
        entry.key.text.size() +
        (entry.painted.texture ? 4 * static_cast<size_t>(painted.pixelWidth) * painted.pixelHeight
                               : 0);
    bytes_ += entry.bytes;
    // On a collision the newcomer wins. The old entry's texture and bytes must go before the
    // assignment overwrites them, or the texture would leak and bytes_ would stay too high.
    if (it != entries_.end()) {  // another text with the same hash
      Drop(it->second);
      it->second = std::move(entry);
      return it->second.painted;
    }
    return entries_.emplace(hash, std::move(entry)).first->second.painted;
  }

  // The widget `owner` shows `painted` in this frame; the text it showed before goes at the
  // end of the frame unless something drew it in this frame.
  void Shown(const void* owner, const Painted& painted) {
    // An owner seen for the first time starts with hash 0. When a field goes from "ab" to "abc",
    // the entry of "ab" is marked here and EndFrame removes it, unless a widget drawn later in the
    // frame fetches it through Get, which takes the mark away.
    auto& shown = owners_[owner];
    if (shown.hash != painted.hash) {
      if (auto it = entries_.find(shown.hash);
          it != entries_.end() && it->second.lastUsed != frame_)
        it->second.replaced = true;
      shown.hash = painted.hash;
    }
    shown.frame = frame_;
  }

  // Works in three steps: entries that were replaced or unused too long go first, then the oldest
  // idle ones until the rest fits the budget, then forgotten owners. Entries drawn in this frame
  // are kept in all of these, whatever they weigh.
  void EndFrame() {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> idle;  // (last used, hash)
    size_t idleBytes = 0;
    for (auto it = entries_.begin(); it != entries_.end();) {
      Entry& e = it->second;
      if (e.lastUsed != frame_ && (e.replaced || frame_ - e.lastUsed >= kTextUnusedFrames)) {
        Drop(e);
        it = entries_.erase(it);
        continue;
      }
      if (e.lastUsed != frame_) {
        idle.emplace_back(e.lastUsed, it->first);
        idleBytes += e.bytes;
      }
      ++it;
    }
    // Sorting the pairs puts the smallest last-used frame first. With 7 MB idle the oldest entries
    // go one by one and the loop stops as soon as the rest is at or below kIdleTextBytes, so newer
    // ones survive.
    if (idleBytes > kIdleTextBytes) {
      std::sort(idle.begin(), idle.end());
      for (size_t i = 0; i < idle.size() && idleBytes > kIdleTextBytes; ++i) {
        auto it = entries_.find(idle[i].second);
        idleBytes -= it->second.bytes;
        Drop(it->second);
        entries_.erase(it);
      }
    }
    // Owners are plain addresses that may outlive their widget, so they have to age out as well. A
    // widget that is on the screen but not redrawn loses its record too; its old text then goes by
    // age or budget instead of by the mark.
    for (auto it = owners_.begin(); it != owners_.end();)
      it = frame_ - it->second.frame >= kTextUnusedFrames ? owners_.erase(it) : std::next(it);
    // Must come last: all tests above read "lastUsed equals frame_" as "drawn in this frame".
    ++frame_;
  }

  size_t bytes() const { return bytes_; }

  ~TextCache() {
    for (auto& [hash, entry] : entries_) Drop(entry);
  }

 private:
  // All that decides the pixels of a raster, apart from alpha. The box width is kept in whole
  // pixels, so differences that round to the same pixel share an entry. A new request field that
  // changes the result has to be added here and to Hash, or texts would be mixed up.
  struct Key {
    std::string text;
    std::string tail;
    int size;
    bool bold;
    Uint8 r, g, b;
    bool rich, wrap;
    int alignment;
    float lineSpacing;
    int boxPixels;
    float scale;
    bool operator==(const Key&) const = default;
    std::uint64_t Hash() const {
      std::uint64_t h = std::hash<std::string>{}(text);
      // The tail's hash is multiplied before it is mixed in. With a plain xor, a text and a tail
      // that are equal would cancel to 0, and swapping the two would give the same hash.
      h ^= std::hash<std::string>{}(tail)*0x9e3779b97f4a7c15ULL;
      auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 0x100000001b3ULL + (h >> 29); };
      mix(static_cast<std::uint64_t>(size));
      // Packs the flags and the alignment without overlap: bold is bit 0, rich bit 1, wrap bit 2,
      // and the alignment starts at bit 3. Bold and wrap with alignment 4 give 1 + 4 + 32 = 37.
      mix(bold | rich << 1 | wrap << 2 | static_cast<std::uint64_t>(alignment) << 3);
      mix(static_cast<std::uint64_t>(r) << 16 | g << 8 | b);
      // The float's bits are hashed, not its value cast to an integer, which would make 1.0 and
      // 1.2 the same.
      mix(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(lineSpacing)));
      mix(static_cast<std::uint64_t>(boxPixels));
      mix(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(scale)));
      return h;
    }
  };
  struct Entry {
    Key key;
    Painted painted;
    std::uint64_t lastUsed = 0;
    bool replaced = false;  // its widget shows another text now
    size_t bytes = 0;
  };
  struct Owner {
    std::uint64_t hash = 0;
    std::uint64_t frame = 0;
  };
  // Frees the texture and takes the entry out of the byte count, but leaves it in the map; the
  // caller erases or overwrites it. Both fields are cleared, so a second call changes nothing.
  void Drop(Entry& e) {
    if (e.painted.texture) SDL_DestroyTexture(e.painted.texture);
    e.painted.texture = nullptr;
    bytes_ -= e.bytes;
    e.bytes = 0;
  }
  std::unordered_map<std::uint64_t, Entry> entries_;
  std::unordered_map<const void*, Owner> owners_;  // never dereferenced
  std::uint64_t frame_ = 0;
  size_t bytes_ = 0;
};

namespace {

// Once per process, the first frame that shows anything: how long the player waited for it.
void NoteFirstFrame(const FramePlan& plan) {
  // The order of the test matters: an empty plan returns before the exchange, so it does not use
  // up the one message. The flag is shared by all renderers in the process.
  static std::atomic<bool> noted{false};
  if (plan.entries.empty() || noted.exchange(true)) return;
  Log::Info(Cat("render: first frame drawn ", std::lround(MillisecondsSinceProcessStart()),
                " ms after start"));
}

}  // namespace

// Gives null when no surface, window or renderer can be had. `self` already owns whatever was made
// up to then, so an early return lets the destructor clean up the parts that exist.
std::unique_ptr<SdlRenderer> SdlRenderer::Create(const Options& options) {
  std::unique_ptr<SdlRenderer> self(new SdlRenderer());
  // SDL reads this hint when a texture is created, so it has to be set before any of them; "1"
  // asks for linear filtering.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  if (options.offscreen) {
    int w = options.width > 0 ? options.width : 720, h = options.height > 0 ? options.height : 1280;
    self->surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!self->surface_) {
      Log::Error(Cat("render: no offscreen surface: ", SDL_GetError()));
      return nullptr;
    }
    self->renderer_ = SDL_CreateSoftwareRenderer(self->surface_);
  } else {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      Log::Error(Cat("render: no video: ", SDL_GetError()));
      return nullptr;
    }
    // Set only after the subsystem came up, so that the destructor's quit matches a successful
    // start.
    self->videoStarted_ = true;
    // SDL falls back to these without a display: a window there is drawn for no one.
    std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !options.anyVideoDriver) {
      Log::Info(Cat("render: the video driver \"", driver, "\" shows no window"));
      return nullptr;
    }
    // One missing dimension is enough to replace both, which keeps the default window's 9:16
    // shape.
    int w = options.width, h = options.height;
    if (w <= 0 || h <= 0) DefaultWindowSize(w, h);
    self->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                         h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!self->window_) {
      Log::Error(Cat("render: no window: ", SDL_GetError()));
      return nullptr;
    }
    SDL_SetWindowMinimumSize(self->window_, 180, 320);
    Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    self->renderer_ = SDL_CreateRenderer(self->window_, -1, flags);
    std::string glRenderer;
    // If a render driver was chosen by hint, that choice stands and no switch to software is
    // tried.
    if (self->renderer_ && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) &&
        GlDrawsInSoftware(self->renderer_, glRenderer)) {
      Log::Info(Cat("render: GL draws in software here (", glRenderer,
                    "); SDL's software renderer is faster"));
      // A window can have one renderer at a time, so the old one goes before the new one is made.
      // The hint set next has default priority and gives way to a value from the environment.
      SDL_DestroyRenderer(self->renderer_);
      // The window's pixels go straight to the display, not through GL again.
      SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
      self->renderer_ = SDL_CreateRenderer(self->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    // Reached when the accelerated renderer could not be made, and also when the software one that
    // should replace it failed; in both cases software is tried once more before giving up.
    if (!self->renderer_) {
      Log::Warning(Cat("render: no accelerated renderer (", SDL_GetError(), "), using software"));
      self->renderer_ = SDL_CreateRenderer(self->window_, -1, SDL_RENDERER_SOFTWARE);
    }
  }
  if (!self->renderer_) {
    Log::Error(Cat("render: no renderer: ", SDL_GetError()));
    return nullptr;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(self->renderer_, &info);
  Log::Info(Cat("render: ", options.offscreen ? "offscreen " : "window ", "renderer ",
                info.name ? info.name : "?"));
  self->textures_ = std::make_unique<TextureCache>(self->renderer_);
  // The software renderer scales a clipped copy from the clipped rectangles, so a picture drawn
  // again in part would not match; kept stretched copies make it the same pixels.
  if (options.offscreen || std::string_view(info.name ? info.name : "") == "software")
    self->stretches_ = std::make_unique<StretchCache>(self->renderer_);
  self->textCache_ = std::make_unique<TextCache>();
  self->text_ = TextPainter::Create(options.fontFamily);
  return self;
}

SdlRenderer::~SdlRenderer() {
  if (framesDrawn_ > 0)
    Log::Info(Cat("render: ", framesDrawn_, " frames drawn, ", partFrames_,
                  " of them again only where they changed"));
  // The caches destroy textures of renderer_, so they go before it. SDL frees a renderer's
  // textures along with it, and destroying one afterwards would touch freed memory. The window and
  // the surface are drawn into by the renderer and therefore go after it, and the subsystem last.
  textCache_.reset();
  stretches_.reset();
  textures_.reset();
  text_.reset();
  if (frame_) SDL_DestroyTexture(frame_);
  if (fadeFrom_) SDL_DestroyTexture(fadeFrom_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (surface_) SDL_FreeSurface(surface_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Uses the window's size in window units, because SDL reports mouse positions in them, while
// drawing uses the output size in pixels. On a high-density display a window of 360 by 640 may
// have 720 by 1280 pixels, and the drawing letterbox would put the pointer in the wrong place.
Letterbox SdlRenderer::EventLetterbox(const App& app) const {
  int w = 720, h = 1280;
  if (window_)
    SDL_GetWindowSize(window_, &w, &h);
  else if (surface_)
    w = surface_->w, h = surface_->h;
  return Letterbox::Fit(w, h, app.input().screenWidth, app.input().screenHeight);
}

void SdlRenderer::Render(App& app) {
  drewLast_ = false;
  // Has to run before anything is drawn, since it copies the old scene's last frame out of the
  // target. It may also set dirty_, which the test further down reads.
  FollowScene(app);
  // Rows scrolled far out of their lists are left out of the frame, unless the texts drawn
  // are being recorded (they are checked against the whole order).
  PlanFrame(app, plan_, ink_ ? Rows::All : Rows::InView);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  // The output size is packed into one number, width in the upper 32 bits and height in the lower,
  // and mixed into the plan's hash. A resize alone therefore causes a redraw.
  std::uint64_t hash =
      plan_.hash ^ (static_cast<std::uint64_t>(w) << 32 | static_cast<std::uint32_t>(h));
  // Leaves the screen as it is when neither the plan nor the size changed and no redraw was asked
  // for. During a scene fade the hash may stay the same while the veil changes, so these frames
  // are drawn regardless.
  if (!dirty_ && hash == lastHash_ && !SceneFading()) return;
  DrawFrame(app, w, h);
  Present();
  NoteFirstFrame(plan_);
  lastHash_ = hash;
  dirty_ = false;
  drewLast_ = true;
  ++framesDrawn_;
}

// Makes sure frame_ exists at the output's size and returns whether it can be used. A new texture
// has undefined content, so drawnValid_ is cleared with it and the next Draw is a whole one.
// Offscreen there is no window and the surface itself plays this part.
bool SdlRenderer::KeepFrame(int w, int h) {
  if (!window_) return false;
  if (frame_ && (frameWidth_ != w || frameHeight_ != h)) {
    SDL_DestroyTexture(frame_);
    frame_ = nullptr;
    drawnValid_ = false;
  }
  if (!frame_ && !frameRefused_) {
    if (SDL_RenderTargetSupported(renderer_))
      frame_ =
          SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!frame_) {
      // Then every frame is drawn whole into the window, as before.
      Log::Warning(Cat("render: no kept frame texture (", SDL_GetError(), ")"));
      // The refusal is remembered, so the creation is not tried and the warning not logged on each
      // frame.
      frameRefused_ = true;
      return false;
    }
    // The kept frame is copied to the window as it is, pixel for pixel, so neither blending nor
    // filtering may alter it.
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
    frameWidth_ = w, frameHeight_ = h;
    drawnValid_ = false;
  }
  return frame_ != nullptr;
}

void SdlRenderer::DrawFrame(App& app, int w, int h) {
  // A window's back buffer is undefined after a present, so the frame is drawn into a texture
  // that keeps it, and only where it changed; the window is given the texture whole.
  bool kept = KeepFrame(w, h);
  if (kept && SDL_SetRenderTarget(renderer_, frame_) != 0) {
    Log::Warning(Cat("render: cannot draw into the kept frame (", SDL_GetError(), ")"));
    drawnValid_ = false;
    kept = false;
  }
  outputWidth_ = w, outputHeight_ = h;
  // True when the target still holds the last frame's pixels. Damage refuses to draw in part
  // without it, because the untouched rest would be undefined.
  persistent_ = surface_ != nullptr || kept;
  Draw(plan_, Letterbox::Fit(w, h, app.input().screenWidth, app.input().screenHeight));
}

void SdlRenderer::Present() {
  // Copies the kept frame into the window first and lays the veil over it there. The veil never
  // enters frame_, so the next frame can still be drawn in part. When the frame went directly into
  // the output, the copy is skipped.
  if (persistent_ && frame_) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
  }
  DrawVeil();
  SDL_RenderPresent(renderer_);
}

void SdlRenderer::FollowScene(App& app) {
  const std::uint64_t loads = app.scenes().LoadCount();
  const double now = app.clock().realTime;
  // A new load count starts a fade. The old picture needs its own texture, since the new scene is
  // about to be drawn over frame_ or the surface. A load during a running fade replaces the
  // picture and starts the time again. If no copy can be made, fadeFrom_ stays null and the
  // shorter form of the fade below is used.
  if (loads != scenesSeen_) {
    // The first scene has nothing to fade from.
    if (scenesSeen_ != 0 && framesDrawn_ > 0) {
      if (fadeFrom_) SDL_DestroyTexture(fadeFrom_);
      fadeFrom_ = nullptr;
      // What the output holds now is the old scene's last frame.
      if (surface_) {
        fadeFrom_ = SDL_CreateTextureFromSurface(renderer_, surface_);
      } else if (frame_) {
        fadeFrom_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                      frameWidth_, frameHeight_);
        if (fadeFrom_ && SDL_SetRenderTarget(renderer_, fadeFrom_) == 0) {
          SDL_RenderSetClipRect(renderer_, nullptr);
          SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
        }
        SDL_SetRenderTarget(renderer_, nullptr);
      }
      fadeStart_ = now;
    }
    scenesSeen_ = loads;
  }
  veil_ = 0;
  veilOverOld_ = false;
  if (!SceneFading()) return;
  // With an old picture the veil closes over it in the first half and opens over the new scene in
  // the second: a quarter of the way through it is 0.5 over the old one, at three quarters 0.5
  // over the new one. Without an old picture it only opens, and is at 0.75 after a quarter.
  const double t = now - fadeStart_, half = kSceneFadeSeconds / 2;
  if (t >= kSceneFadeSeconds) {
    fadeStart_ = -1;
    if (fadeFrom_) SDL_DestroyTexture(fadeFrom_);
    fadeFrom_ = nullptr;
    dirty_ = true;  // one more frame, without the veil
    return;
  }
  if (!fadeFrom_) {  // nothing kept of the old scene: the new one comes up out of plum
    veil_ = static_cast<float>(1 - t / kSceneFadeSeconds);
  } else if (t < half) {
    veil_ = static_cast<float>(t / half);
    veilOverOld_ = true;
  } else {
    veil_ = static_cast<float>(1 - (t - half) / half);
  }
}

void SdlRenderer::DrawVeil() {
  // The second condition matters at the very start of a fade: veil_ is still 0 then, but the old
  // picture must already cover the new scene or that would flash up for a frame.
  if (veil_ <= 0 && !veilOverOld_) return;
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (veilOverOld_ && fadeFrom_) {
    SDL_SetTextureBlendMode(fadeFrom_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, fadeFrom_, nullptr, nullptr);
  }
  // The veil covers the canvas viewport, so the letterbox bars stay black. Until a whole frame has
  // set drawnBox_ its width is not positive, and the full output is used.
  SDL_FRect all{0, 0, static_cast<float>(outputWidth_), static_cast<float>(outputHeight_)};
  FillRect(renderer_, drawnBox_.windowWidth > 0 ? ToF(drawnBox_.Viewport()) : all,
           Color::Rgb(42, 31, 45, veil_), 0);
  // Offscreen the surface is the kept frame: the next frame is drawn whole, without the veil.
  if (surface_) drawnValid_ = false;
}

std::shared_ptr<Picture> SdlRenderer::Capture(App& app) {
  // The veil is the last Render's: a scene built since (at the end of that step) is pictured
  // as it is, and the next Render fades into it.
  PlanFrame(app, plan_, Rows::All);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  DrawFrame(app, w, h);
  // Drawn into the output itself, the veil of a scene fade is part of the picture.
  const bool veilHere = !(persistent_ && frame_);
  if (veilHere) DrawVeil();
  // The pixels are read before the present, after which a window's back buffer is undefined. With
  // a kept frame the render target is still frame_ here, so the picture comes without the veil.
  std::vector<std::uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  SDL_RenderSetClipRect(renderer_, nullptr);
  bool ok =
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) == 0;
  // The veil is already in the output in this case; Present would lay it on a second time and
  // darken the frame.
  if (veilHere)
    SDL_RenderPresent(renderer_);
  else
    Present();
  NoteFirstFrame(plan_);
  dirty_ = true;  // the window shows this frame now; let the next Render settle the hash again
  if (!ok) {
    Log::Error(Cat("render: cannot read the frame: ", SDL_GetError()));
    return nullptr;
  }
  return MakePicture(w, h, std::move(rgba));
}

bool SdlRenderer::SaveScreenshot(App& app, const std::filesystem::path& file) {
  auto picture = Capture(app);
  // A failed capture gives an empty string, so it ends in the same test as a failed encoding.
  std::string png = picture ? EncodePng(*picture) : std::string();
  if (png.empty()) return false;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(png.data(), static_cast<std::streamsize>(png.size()));
  // Closed before the test, because buffered bytes may be written only now and a full disk would
  // show up here.
  out.close();
  if (!out) {
    Log::Error(Cat("render: cannot write ", file.string()));
    return false;
  }
  Log::Info(
      Cat("render: screenshot ", file.string(), " (", picture->width, "x", picture->height, ")"));
  return true;
}

// Returns the text cut to fit the box, remembered per Text object so that the search for the cut
// is not repeated while its text, style and box stay the same. The text itself is compared too, so
// a new object at an old address does not get the old one's result. The reference points into the
// memo and holds until the next call for this object.
const std::string& SdlRenderer::Shortened(const Text& text, int size, const SDL_FRect& box,
                                          float scale) {
  Shortening& memo = shortened_[&text];
  const bool same = memo.text == text.text && memo.size == size && memo.bold == text.bold &&
                    memo.rich == text.richText && memo.wrap == text.wrap &&
                    memo.lineSpacing == text.lineSpacing && memo.width == box.w &&
                    memo.height == box.h && memo.scale == scale;
  if (same) return memo.shown;
  TextPainter::Request req;
  req.text = text.text;
  req.base = {size, Color::White(), text.bold};
  req.richText = text.richText;
  req.wrap = text.wrap;
  req.alignment = text.alignment;
  req.lineSpacing = text.lineSpacing;
  // The box comes in pixels and the painter takes canvas units: 100 pixels at scale 0.5 are 200
  // units.
  req.boxWidth = box.w / scale;
  req.scale = scale;
  memo = {text.text,        size,  text.bold, text.richText, text.wrap,
          text.lineSpacing, box.w, box.h,     scale,         Ellipsize(*text_, req, box.w, box.h)};
  return memo.shown;
}

size_t SdlRenderer::TextBytes() const {
  return textCache_->bytes() + (text_ ? text_->cachedBytes() : 0);
}

// Grows this area to the box round both. Empty areas are handled apart, or their zeros would count
// as a point: adding (10, 10, 20, 20) to a fresh area must not give one that starts at 0, 0.
void SdlRenderer::Area::Add(const Area& o) {
  if (o.Empty()) return;
  if (Empty()) {
    *this = o;
    return;
  }
  x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0);
  x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
}

// Areas that do not meet give a result with its edges crossed: (0, 0, 5, 5) within (10, 0, 20, 5)
// is (10, 0, 5, 5). Test the result for emptiness before using its size.
SdlRenderer::Area SdlRenderer::Area::Within(const Area& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

// Narrows drawing to the viewport, the entry's own clip and, in a partial pass, the damage. Reads
// pass_ and damage_, so both must be set before. False means nothing of the entry can show and it
// should be skipped.
bool SdlRenderer::SetClip(const engine::DrawEntry& entry, const Letterbox& box) {
  Rect area = box.Viewport();
  if (entry.clip) {
    Rect clip = box.ToWindow(*entry.clip);
    auto both = Intersect(area, clip);
    if (!both || both->width <= 0 || both->height <= 0) return false;
    area = *both;
  }
  // Stored before the damage is applied: DrawImage asks whether the entry's own clip cuts a
  // picture, and the answer must be the same in a measuring, partial or whole pass. Rounded
  // outward, so 10.2 to 20.1 becomes 10 to 21.
  entryClip_ = {static_cast<int>(std::floor(area.x)), static_cast<int>(std::floor(area.y)),
                static_cast<int>(std::ceil(area.x + area.width)),
                static_cast<int>(std::ceil(area.y + area.height))};
  if (pass_ == Pass::Part) {
    auto both = Intersect(area, Rect{static_cast<float>(damage_.x0), static_cast<float>(damage_.y0),
                                     static_cast<float>(damage_.x1 - damage_.x0),
                                     static_cast<float>(damage_.y1 - damage_.y0)});
    if (!both || both->width <= 0 || both->height <= 0) return false;
    area = *both;
  }
  clip_ = area;
  return ApplyClip(area);
}

// Narrows the clip further within the entry's. clip_ is left alone, so pushes do not nest and
// PopClip returns straight to the entry's clip. After false the clip is unchanged and no PopClip
// is needed.
bool SdlRenderer::PushClip(const SDL_FRect& area) {
  auto both = Intersect(clip_, Rect{area.x, area.y, area.w, area.h});
  if (!both || both->width <= 0 || both->height <= 0) return false;
  return ApplyClip(*both);
}

void SdlRenderer::PopClip() {
  ApplyClip(clip_);
}

bool SdlRenderer::ApplyClip(const Rect& area) {
  int x0 = static_cast<int>(std::floor(area.x)), y0 = static_cast<int>(std::floor(area.y));
  int x1 = static_cast<int>(std::ceil(area.x + area.width));
  int y1 = static_cast<int>(std::ceil(area.y + area.height));
  SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
  if (r.w <= 0 || r.h <= 0) return false;
  SDL_RenderSetClipRect(renderer_, &r);
  return true;
}

void SdlRenderer::Draw(const FramePlan& plan, const Letterbox& box) {
  if (ink_) {
    ink_->texts.clear();
    ink_->covers.clear();
  }
  // While texts are recorded each entry has to be visited, so no damage is worked out and the
  // frame is drawn whole. An empty damage is still a value and goes to DrawPart.
  if (auto damage = ink_ ? std::nullopt : Damage(plan, box))
    DrawPart(plan, box, *damage);
  else
    DrawWhole(plan, box);
  pass_ = Pass::Whole;
  SDL_RenderSetClipRect(renderer_, nullptr);
  // What frames drawn in part did not need ages too, though the screen still shows it; if it
  // goes, the next frame that draws it makes it again.
  textures_->EndFrame();
  if (stretches_) stretches_->EndFrame();
  textCache_->EndFrame();
}

// Returns the area to draw again, or nothing when the whole frame is needed. That is the case if
// the old pixels cannot be relied on, the box or the number of entries changed, too much changed,
// or a picture that must be drawn whole lies in the area. Fills changed_ for DrawPart on the way.
std::optional<SdlRenderer::Area> SdlRenderer::Damage(const FramePlan& plan, const Letterbox& box) {
  if (!persistent_ || !drawnValid_ || drawn_.size() != plan.entries.size() ||
      box.windowWidth != drawnBox_.windowWidth || box.windowHeight != drawnBox_.windowHeight ||
      box.canvasWidth != drawnBox_.canvasWidth || box.canvasHeight != drawnBox_.canvasHeight)
    return std::nullopt;
  changed_.clear();
  Area damage;
  for (size_t i = 0; i < plan.entries.size(); ++i) {
    // The entries are compared place by place. A different object at the same index means the
    // order changed, and then the recorded areas no longer belong to these entries.
    if (drawn_[i].object != plan.entries[i].object) return std::nullopt;
    if (drawn_[i].hash == plan.entryHashes[i]) continue;
    DrawEntryObject(plan, i, box, Pass::Measure);
    changed_.push_back({i, touched_, wholeOnly_});
    // Both the old and the new area count: an object that moved from left to right has to be
    // erased on the left and drawn on the right.
    damage.Add(drawn_[i].area);
    damage.Add(touched_);
  }
  damage = damage.Within({0, 0, outputWidth_, outputHeight_});
  // A change wholly outside the output or its clip ends here with an empty area; DrawPart then
  // updates its records and draws nothing. Otherwise, exactly half the output, such as 720 by 640
  // of 720 by 1280, may still be drawn in part.
  if (damage.Empty()) return damage;
  // Past half the output, drawing it whole costs about the same.
  if (2 * static_cast<long>(damage.x1 - damage.x0) * (damage.y1 - damage.y0) >
      static_cast<long>(outputWidth_) * outputHeight_)
    return std::nullopt;
  // changed_ was filled in rising index order, so one cursor is enough to match it with the
  // entries. Changed entries are judged by their new measurement, the others by what was recorded
  // when they were drawn.
  size_t next = 0;
  for (size_t i = 0; i < plan.entries.size(); ++i) {
    const bool isChanged = next < changed_.size() && changed_[next].index == i;
    const Area& area = isChanged ? changed_[next].area : drawn_[i].area;
    bool wholeOnly = isChanged ? changed_[next].wholeOnly : drawn_[i].wholeOnly;
    if (isChanged) ++next;
    if (wholeOnly && area.Meets(damage)) return std::nullopt;
  }
  return damage;
}

// Clears the target, draws the entries in plan order and records for each its object, hash, area
// and whether it must be drawn whole. The next Damage compares against these records, valid only
// if the target keeps its pixels.
void SdlRenderer::DrawWhole(const FramePlan& plan, const Letterbox& box) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  drawn_.resize(plan.entries.size());
  for (size_t i = 0; i < plan.entries.size(); ++i) {
    DrawEntryObject(plan, i, box, Pass::Whole);
    drawn_[i] = {plan.entries[i].object, plan.entryHashes[i], touched_, wholeOnly_};
  }
  drawnValid_ = persistent_;
  drawnBox_ = box;
}

// The records are brought up to date first, because the loop below picks entries by their new
// areas. It leaves drawnValid_ alone, so that DrawImage can clear it during this pass and force a
// whole frame next.
void SdlRenderer::DrawPart(const FramePlan& plan, const Letterbox& box, const Area& damage) {
  for (const Changed& c : changed_)
    drawn_[c.index] = {plan.entries[c.index].object, plan.entryHashes[c.index], c.area,
                       c.wholeOnly};
  if (damage.Empty()) return;
  ++partFrames_;
  damage_ = damage;
  SDL_Rect r{damage.x0, damage.y0, damage.x1 - damage.x0, damage.y1 - damage.y0};
  SDL_RenderSetClipRect(renderer_, &r);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // A null rectangle fills the target within the clip set just above, so the background is erased
  // in the damage alone. Unchanged entries that reach into it were erased too, which is why the
  // loop draws each entry that meets it, in order.
  SDL_RenderFillRect(renderer_, nullptr);
  for (size_t i = 0; i < plan.entries.size(); ++i)
    if (drawn_[i].area.Meets(damage)) DrawEntryObject(plan, i, box, Pass::Part);
}

// Runs one entry in the given pass and leaves its area in touched_ and its flag in wholeOnly_ for
// the caller to read before the next entry. An entry that is clipped away returns early with an
// empty area, which is then what gets recorded.
void SdlRenderer::DrawEntryObject(const FramePlan& plan, size_t index, const Letterbox& box,
                                  Pass pass) {
  pass_ = pass;
  touched_ = {};
  wholeOnly_ = false;
  const auto& entry = plan.entries[index];
  if (!SetClip(entry, box)) return;
  auto* rt = entry.object->GetComponent<RectTransform>();
  DrawObject(plan, index, box, rt ? rt->rotation : 0);
  touched_ = touched_.Within(entryClip_);
}

void SdlRenderer::Touch(float x0, float y0, float x1, float y1) {
  // A pixel of margin: the renderer rounds positions its own way.
  touched_.Add({static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1,
                static_cast<int>(std::ceil(x1)) + 1, static_cast<int>(std::ceil(y1)) + 1});
}

namespace {
// Reports the upright box round four corners, widened by `margin` on each side, since the edges of
// slanted shapes may reach a little past their exact corners.
void TouchCorners(const std::array<Vec2, 4>& c, float margin,
                  const std::function<void(float, float, float, float)>& touch) {
  float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
  for (const Vec2& p : c) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  touch(x0 - margin, y0 - margin, x1 + margin, y1 + margin);
}
}  // namespace

// Like the other drawing helpers, it reports its area in each pass and draws in all but the
// measuring one. Keeping both in one method keeps the measured area in step with what is drawn.
void SdlRenderer::DrawCopy(SDL_Texture* texture, const SDL_FRect& to, double angle) {
  if (angle == 0)
    Touch(to.x, to.y, to.x + to.w, to.y + to.h);
  else
    TouchCorners(RotatedCorners(to, angle), 2,
                 [this](float a, float b, float c, float d) { Touch(a, b, c, d); });
  if (pass_ != Pass::Measure) Copy(renderer_, texture, nullptr, to, angle);
}

void SdlRenderer::DrawImage(SDL_Texture* texture, std::uint64_t picture, const SDL_Rect& from,
                            const SDL_FRect& to, double angle) {
  if (angle != 0) {
    TouchCorners(RotatedCorners(to, angle), 2,
                 [this](float a, float b, float c, float d) { Touch(a, b, c, d); });
    if (pass_ != Pass::Measure) Copy(renderer_, texture, &from, to, angle);
    return;
  }
  Touch(to.x, to.y, to.x + to.w, to.y + to.h);
  // The renderer truncates where a copy goes.
  SDL_Rect at{static_cast<int>(to.x), static_cast<int>(to.y), static_cast<int>(to.w),
              static_cast<int>(to.h)};
  // Without a stretch cache, or when the size does not change, the plain copy will do: at equal
  // size clipping cannot change how the picture is sampled.
  if (!stretches_ || (from.w == at.w && from.h == at.h)) {
    if (pass_ != Pass::Measure) Copy(renderer_, texture, &from, to, angle);
    return;
  }
  // A copy reaching past the output is stretched whole and then clipped, like a kept one; one
  // inside it but cut by its own clip is stretched clipped, and only drawing it whole gives
  // the same pixels again.
  bool inside =
      at.x >= 0 && at.y >= 0 && at.x + at.w <= outputWidth_ && at.y + at.h <= outputHeight_;
  // In an output 720 wide, a picture from 0 to 200 under a clip ending at 150 counts as cut; one
  // from -20 to 180 is not inside the output and so does not. Cut pictures, and those too large
  // for the cache, set wholeOnly_, which is also reported when measuring.
  bool cut = inside && (at.x < entryClip_.x0 || at.y < entryClip_.y0 ||
                        at.x + at.w > entryClip_.x1 || at.y + at.h > entryClip_.y1);
  bool keep = !cut && StretchCache::Fits(at.w, at.h);
  if (!keep) wholeOnly_ = true;
  if (pass_ == Pass::Measure) return;
  SDL_Texture* stretched = keep ? stretches_->Get(texture, picture, from, at.w, at.h) : nullptr;
  if (!stretched) {
    // A frame drawn in part leaves pictures drawn only whole out of its damage; if a copy could
    // not be made, this one is not the same pixels, so the next frame is drawn whole.
    if (keep && pass_ == Pass::Part) drawnValid_ = false;
    Copy(renderer_, texture, &from, to, angle);
    return;
  }
  // The caller set tint, alpha and blending on the original texture, but the stretched copy is
  // what gets drawn, so the modes have to be carried over each time.
  TextureModes::Of(texture).ApplyTo(stretched);
  SDL_RenderCopy(renderer_, stretched, nullptr, &at);
}

// Draws the sprite as nine pieces: the corners keep their shape, the edges stretch one way and the
// middle both ways. sx and sy are the cuts in the picture, dx and dy the matching ones on the
// target.
void SdlRenderer::DrawSliced(SDL_Texture* texture, const Sprite& sprite, const SDL_FRect& to,
                             float scale) {
  const Picture& pic = *sprite.picture;
  Rect src = sprite.rect;
  // A sprite rectangle without width or height stands for the whole picture.
  if (src.width <= 0 || src.height <= 0) src = {0, 0, float(pic.width), float(pic.height)};
  const SpriteBorder& b = sprite.border;
  // The border keeps its size in canvas units, shrunk evenly where the box is too small.
  float fit = std::min({1.f, to.w / std::max(1.f, (b.left + b.right) * scale),
                        to.h / std::max(1.f, (b.top + b.bottom) * scale)});
  // The target cuts below use `fit`: borders of 20 and 20 at scale 1 in a box 30 wide give 30 / 40
  // = 0.75, so each side is 15 wide and the middle vanishes. The lower bound of 1 in the divisors
  // avoids dividing by zero where a side has no border.
  const float sx[4] = {src.x, src.x + b.left, src.x + src.width - b.right, src.x + src.width};
  const float sy[4] = {src.y, src.y + b.top, src.y + src.height - b.bottom, src.y + src.height};
  const float dx[4] = {to.x, to.x + b.left * scale * fit, to.x + to.w - b.right * scale * fit,
                       to.x + to.w};
  const float dy[4] = {to.y, to.y + b.top * scale * fit, to.y + to.h - b.bottom * scale * fit,
                       to.y + to.h};
  Touch(to.x, to.y, to.x + to.w, to.y + to.h);
  if (pass_ == Pass::Measure) return;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      SDL_Rect from{static_cast<int>(sx[col]), static_cast<int>(sy[row]),
                    static_cast<int>(sx[col + 1] - sx[col]),
                    static_cast<int>(sy[row + 1] - sy[row])};
      // Whole pixels on both sides, so that neighbouring pieces meet without a seam.
      float x0 = std::round(dx[col]), x1 = std::round(dx[col + 1]);
      float y0 = std::round(dy[row]), y1 = std::round(dy[row + 1]);
      // Pieces without a border or squeezed to nothing are left out.
      if (from.w <= 0 || from.h <= 0 || x1 <= x0 || y1 <= y0) continue;
      SDL_FRect piece{x0, y0, x1 - x0, y1 - y0};
      SDL_RenderCopyF(renderer_, texture, &from, &piece);
    }
  }
}

void SdlRenderer::DrawFill(const SDL_FRect& rect, const Color& color, double angle) {
  // At least one pixel is reported each way, so that a line thinner than a pixel still marks the
  // place where it may appear.
  if (angle == 0)
    Touch(rect.x, rect.y, rect.x + std::max(rect.w, 1.f), rect.y + std::max(rect.h, 1.f));
  else
    TouchCorners(RotatedCorners(rect, angle), 2,
                 [this](float a, float b, float c, float d) { Touch(a, b, c, d); });
  if (pass_ != Pass::Measure) FillRect(renderer_, rect, color, angle);
}

void SdlRenderer::DrawCircle(float cx, float cy, float radius, const Color& color) {
  Touch(cx - radius - 1, cy - radius - 1, cx + radius + 1, cy + radius + 1);
  if (pass_ != Pass::Measure) FillCircle(renderer_, cx, cy, radius, color);
}

void SdlRenderer::DrawQuad(const std::array<Vec2, 4>& corners, const Color& tint,
                           SDL_Texture* texture) {
  TouchCorners(corners, 1, [this](float a, float b, float c, float d) { Touch(a, b, c, d); });
  if (pass_ != Pass::Measure) FillQuad(renderer_, corners, ToSdl(tint), texture);
}

// Goes through the object's active components in order and draws each by the first type that
// matches. It runs in the measuring pass as well, so drawing has to go through the helpers that
// check pass_.
void SdlRenderer::DrawObject(const FramePlan& plan, size_t index, const Letterbox& box,
                             double angle) {
  const engine::DrawEntry& entry = plan.entries[index];
  SDL_FRect dst = ToF(box.ToWindow(entry.rect));
  // An object's range of quads covers all of its custom drawables, so it is drawn at the first
  // one; otherwise a second such component would draw the same quads again.
  bool quadsDone = false;
  // A panel coming in draws everything on it fainter.
  auto faded = [fade = entry.alpha](Color c) {
    c.a *= fade;
    return c;
  };

  auto paint = [&](const std::string& text, const TextStyle& style, bool rich, bool wrap,
                   TextAnchor alignment, float lineSpacing, float boxWidth,
                   std::string_view tail = {}) {
    TextCache::Painted none;
    if (!text_ || text.empty()) return none;
    TextPainter::Request req;
    req.text = text;
    req.hiddenTail = tail;
    req.base = style;
    // With alpha fixed at 1 the same raster serves each step of a fade.
    req.base.color.a = 1;  // the text's own alpha is applied when drawing
    req.richText = rich;
    req.wrap = wrap;
    req.alignment = alignment;
    req.lineSpacing = lineSpacing;
    req.boxWidth = boxWidth / box.scale;
    req.scale = box.scale;
    return textCache_->Get(renderer_, *text_, req);
  };
  // Places painted text in an area by its alignment; returns where it went.
  auto place = [&](const TextCache::Painted& painted, TextAnchor alignment, const SDL_FRect& area,
                   float alpha) -> SDL_FRect {
    // The anchor is read as a cell in a grid of three by three, row by row: value 4 gives column 1
    // and row 1, centred both ways.
    int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    float w = static_cast<float>(painted.width), h = static_cast<float>(painted.height);
    float x = column == 0 ? area.x : column == 1 ? area.x + (area.w - w) / 2 : area.x + area.w - w;
    float y = row == 0 ? area.y : row == 1 ? area.y + (area.h - h) / 2 : area.y + area.h - h;
    // Whole pixels, so that filtering does not blur the glyphs.
    SDL_FRect at{std::round(x), std::round(y), w, h};
    if (painted.texture && alpha > 0) {
      // Widgets with the same text share one texture, so the alpha is set before each copy and not
      // left over from another widget.
      SDL_SetTextureAlphaMod(painted.texture, Byte(alpha));
      DrawCopy(painted.texture, at, angle);
    }
    return at;
  };

  for (auto& component : entry.object->components()) {
    if (!component->IsActiveAndEnabled()) continue;
    Behaviour* c = component.get();
    if (auto* image = dynamic_cast<Image*>(c)) {
      float fill = image->type == Image::Type::Filled ? std::clamp(image->fillAmount, 0.f, 1.f) : 1;
      const Sprite* sprite = image->DrawnSprite();
      const Color color = faded(image->DrawnColor());
      // What hides the texts drawn before it: a picture or a dimming at least half opaque.
      if (ink_ && color.a >= 0.5f && fill >= 1) ink_->covers.push_back({entry.rect, index});
      bool opaque = false;
      SDL_Texture* texture = sprite ? textures_->Get(sprite->picture, &opaque) : nullptr;
      // An image without a sprite is a plain coloured box. One whose sprite has no texture draws
      // nothing, so no solid box appears in its place.
      if (!texture) {
        if (!sprite) DrawFill({dst.x, dst.y, dst.w * fill, dst.h}, color, angle);
        continue;
      }
      if (image->type == Image::Type::Sliced && !sprite->border.Empty() && angle == 0) {
        if (color.a <= 0) continue;
        SDL_Color tint = ToSdl(color);
        SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(texture, tint.a);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        DrawSliced(texture, *sprite, dst, box.scale);
        continue;
      }
      const Picture& pic = *sprite->picture;
      Rect src = sprite->rect;
      if (src.width <= 0 || src.height <= 0) src = {0, 0, float(pic.width), float(pic.height)};
      SDL_FRect to = dst;
      if (image->preserveAspect && src.width > 0 && src.height > 0) {
        float s = std::min(dst.w / src.width, dst.h / src.height);
        to = {dst.x + (dst.w - src.width * s) / 2, dst.y + (dst.h - src.height * s) / 2,
              src.width * s, src.height * s};
      }
      if (fill <= 0 || color.a <= 0) continue;
      // Source and target are cut by the same share, so a partly filled image is cropped, not
      // squeezed: at 0.25, a source 200 wide gives 50 and a box 100 wide gives 25. At least one
      // source pixel remains for very small shares.
      SDL_Rect from{static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)),
                    std::max(1, static_cast<int>(std::lround(src.width * fill))),
                    std::max(1, static_cast<int>(std::lround(src.height)))};
      to.w *= fill;
      SDL_Color tint = ToSdl(color);
      SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
      SDL_SetTextureAlphaMod(texture, tint.a);
      // An opaque picture at full alpha and without rotation gives the same pixels without
      // blending, which saves reading the target.
      SDL_SetTextureBlendMode(texture, opaque && tint.a == 255 && angle == 0 ? SDL_BLENDMODE_NONE
                                                                             : SDL_BLENDMODE_BLEND);
      DrawImage(texture, pic.serial, from, to, angle);
    } else if (auto* text = dynamic_cast<Text*>(c)) {
      const Color color = faded(text->DrawnColor());
      const std::string_view tail = text->PendingTail();
      auto painted = paint(text->text, {text->fontSize, color, text->bold}, text->richText,
                           text->wrap, text->alignment, text->lineSpacing, dst.w, tail);
      // A line that is not wrapped must fit across too.
      auto fits = [&](const TextCache::Painted& p) {
        // Half a pixel of tolerance keeps rounding in the raster size from shrinking a text that
        // fits.
        return p.height <= dst.h + 0.5f && (text->wrap || p.width <= dst.w + 0.5f);
      };
      // Smaller sizes until it fits and no word is broken between characters for want of
      // width (each size painted once, then taken from the cache), and at the smallest, a text
      // that is still too large ends early with "…".
      int size = text->fontSize;
      // Goes down by 2 from the set size and stops before it would fall below kMinFitSize. The
      // hidden tail takes part in each try, so the size does not jump while the text is still
      // being revealed.
      while (text->shrinkToFit && (!fits(painted) || !painted.brokenWord.empty()) &&
             size - 2 >= Text::kMinFitSize) {
        size -= 2;
        painted = paint(text->text, {size, color, text->bold}, text->richText, text->wrap,
                        text->alignment, text->lineSpacing, dst.w, tail);
      }
      if (text->shrinkToFit && painted.texture && !fits(painted))
        painted = paint(Shortened(*text, size, dst, box.scale), {size, color, text->bold},
                        text->richText, text->wrap, text->alignment, text->lineSpacing, dst.w);
      // Reported once, with the final raster. The larger sizes tried before are not tied to the
      // widget and leave the cache by age or budget.
      textCache_->Shown(text, painted);
      SDL_FRect at = place(painted, text->alignment, dst, color.a);
      if (ink_ && painted.texture && color.a > 0 && painted.inkX1 > painted.inkX0)
        ink_->texts.push_back({entry.object, text->text, box.ToCanvas(ToRect(dst)),
                               box.ToCanvas(Rect{at.x + painted.inkX0, at.y + painted.inkY0,
                                                 float(painted.inkX1 - painted.inkX0),
                                                 float(painted.inkY1 - painted.inkY0)}),
                               entry.clip, index, painted.brokenWord});
    } else if (auto* slider = dynamic_cast<Slider*>(c)) {
      float t = std::clamp(slider->NormalizedValue(), 0.f, 1.f);
      // The track takes 35 percent of the height but at least 4 canvas units, centred: a box 40
      // high at scale 1 has a track of 14, starting 13 below the top.
      float trackH = std::max(4.f * box.scale, dst.h * 0.35f);
      SDL_FRect track{dst.x, dst.y + (dst.h - trackH) / 2, dst.w, trackH};
      DrawFill(track, faded(slider->trackColor), 0);
      DrawFill({track.x, track.y, track.w * t, track.h}, faded(slider->fillColor), 0);
      if (slider->showHandle)
        DrawCircle(dst.x + dst.w * t, dst.y + dst.h / 2, dst.h / 2, faded(slider->handleColor));
    } else if (auto* field = dynamic_cast<InputField*>(c)) {
      float pad = kFieldPadding * box.scale;
      SDL_FRect inner{dst.x + pad, dst.y, std::max(0.f, dst.w - 2 * pad), dst.h};
      bool empty = field->text().empty();
      const std::string& shown = empty ? field->placeholder : field->text();
      Color color = faded(empty ? field->placeholderColor : field->textColor);
      // Painted as one line without markup, so typed tags show as they were typed.
      auto painted = paint(shown, {field->fontSize, color, false}, false, false,
                           TextAnchor::MiddleLeft, 1, inner.w);
      textCache_->Shown(field, painted);
      // A text longer than the field shows its end while editing, where the caret is.
      bool tail = field->focused() && !empty && painted.width > inner.w;
      SDL_FRect at{inner.x, inner.y, 0, 0};
      // The text and caret are clipped to the padded inside, so a long line does not run over the
      // field's edge. If nothing of it is visible, both are skipped.
      if (PushClip(inner)) {
        at =
            place(painted, tail ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft, inner, color.a);
        if (field->focused() && plan.caretVisible) {
          // The caret stands after the text, or at the start when only the placeholder shows. It
          // is held one pixel inside the right edge, since for a text that fills the field it
          // would otherwise be clipped away.
          float caretX = empty ? inner.x : std::min(at.x + at.w, inner.x + inner.w - 1);
          float caretH = field->fontSize * 1.2f * box.scale;
          DrawFill({std::round(caretX), dst.y + (dst.h - caretH) / 2,
                    std::max(1.f, kCaretWidth * box.scale), caretH},
                   faded(field->textColor), 0);
        }
        PopClip();
      }
    } else if (dynamic_cast<CustomDrawable*>(c) && !quadsDone) {
      quadsDone = true;
      auto [begin, end] = plan.quadRanges[index];
      for (size_t q = begin; q < end; ++q) {
        const TexturedQuad& quad = plan.quads[q];
        SDL_Texture* texture = textures_->Get(quad.picture);
        if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        if (!texture || quad.tint.a * entry.alpha <= 0) continue;
        // The texture may carry the tint of an image drawn earlier, so it is reset to neutral. The
        // quad's own tint travels with its vertices.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        std::array<Vec2, 4> corners;
        for (int k = 0; k < 4; ++k) corners[k] = box.ToWindow(quad.corners[k].x, quad.corners[k].y);
        DrawQuad(corners, faded(quad.tint), texture);
      }
    }
  }
}

}  // namespace engine
