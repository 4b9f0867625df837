#pragma once
// Lays out and rasterises texts with SDL_ttf: rich-text runs, word wrapping (Latin and
// Korean words break at spaces, CJK ideographs and kana between any two characters, a word
// longer than the line between characters), per-line alignment and line spacing.
#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/FontLocator.h"
#include "engine/render/RichText.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

class TextPainter {
 public:
  // Null when no font with Hangul is installed (or SDL_ttf cannot start).
  static std::unique_ptr<TextPainter> Create(const std::string& family = kDefaultFontFamily);
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  struct Request {
    std::string_view text;
    // Laid out after the text but not drawn: the rest of a line being typed.
    std::string_view hiddenTail;
    TextStyle base;  // size in canvas units
    bool richText = true;
    bool wrap = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    float boxWidth = 0;  // canvas units; the wrapping width
    float scale = 1;     // output pixels per canvas unit
  };
  struct Painted {
    SurfacePtr surface;  // ARGB, lines aligned inside its width; null: nothing to draw
    int pixelWidth = 0, pixelHeight = 0;
    // Where the glyphs left ink: pixels [inkX0, inkX1) x [inkY0, inkY1) of the surface.
    int inkX0 = 0, inkY0 = 0, inkX1 = 0, inkY1 = 0;
    // The first word too long for its line, broken between characters ("Locke/d"); "" when
    // every line breaks between words.
    std::string brokenWord;
  };
  Painted Paint(const Request& request);

  // The laid-out lines, for measuring and tests: each line's width and height in pixels.
  struct LineBox {
    float width = 0, height = 0;
  };
  std::vector<LineBox> Measure(const Request& request);

  const FontFile& regularFile() const { return regular_; }

  // What the painter keeps of earlier texts (rasterised pieces), in bytes; at most
  // kPieceCacheBytes.
  size_t cachedBytes() const { return pieceBytes_; }
  static constexpr size_t kPieceCacheBytes = 2 << 20;
  // Font faces held open: one per font file (regular, bold) whatever the sizes drawn.
  int openFaces() const;

 private:
  // A font as layout and the caches know it. One face per font file serves every size (a
  // face of the CJK font costs megabytes), so the face pointer does not tell fonts apart.
  struct FontKey {
    int size = 0;  // pixels; 0: no font could be opened
    bool bold = false;
    bool operator==(const FontKey&) const = default;
    explicit operator bool() const { return size > 0; }
  };
  struct Piece {
    std::string text;
    FontKey font;
    SDL_Color color;
    float x = 0, width = 0;
    int ascent = 0;
  };
  struct Line {
    std::vector<Piece> pieces;
    float width = 0;
    int ascent = 0, descent = 0;
    float height = 0;
  };
  // brokenWord, when given, gets the first word that had to be broken between characters.
  std::vector<Line> Layout(const Request& request, std::string* brokenWord = nullptr);
  // The font of a size and weight; its face is opened on first use.
  FontKey Font(int pixelSize, bool bold);
  // The face set to the key's size (null when it cannot be).
  TTF_Font* Sized(FontKey font);
  struct Metrics {
    int ascent = 0, descent = 0, lineSkip = 0;
  };
  const Metrics& MetricsOf(FontKey font);
  // The width of a string as drawn in one font, measured once.
  float Width(FontKey font, std::string_view text);
  // A piece rasterised once and kept while recently used (null: nothing to draw).
  std::shared_ptr<SDL_Surface> Rasterise(const Piece& piece);

  TextPainter(FontFile regular, std::optional<FontFile> bold);
  FontFile regular_;
  std::optional<FontFile> bold_;
  struct Face {
    TTF_Font* font = nullptr;
    int size = 0;  // what the face is set to now
    bool failed = false;
  };
  std::array<Face, 2> faces_;  // regular, bold
  std::map<std::pair<int, bool>, Metrics> metrics_;

  // Texts are laid out again whenever they change (a typed line grows by a character each
  // frame); what did not change is neither measured nor rasterised again. Keys start with the
  // font's size and weight (and the colour).
  std::unordered_map<std::string, float> widths_;
  size_t widthBytes_ = 0;
  struct CachedPiece {
    std::string key;
    std::shared_ptr<SDL_Surface> surface;
    size_t bytes = 0;
  };
  std::list<CachedPiece> pieces_;  // most recently used first
  std::unordered_map<std::string_view, std::list<CachedPiece>::iterator> pieceIndex_;
  size_t pieceBytes_ = 0;
  std::string scratchKey_;
};

}  // namespace engine
