#include "engine/render/TextPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The bounds of the pixels with any alpha: the glyphs' ink, tighter than the line boxes.
void FindInk(const SDL_Surface& surface, TextPainter::Painted& painted) {
  int x0 = surface.w, y0 = surface.h, x1 = 0, y1 = 0;
  for (int y = 0; y < surface.h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) +
                                                      static_cast<ptrdiff_t>(y) * surface.pitch);
    for (int x = 0; x < surface.w; ++x) {
      if ((row[x] >> 24) == 0) continue;  // ARGB: the alpha is the top byte
      x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
      y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
    }
  }
  if (x1 <= x0) x0 = y0 = x1 = y1 = 0;
  painted.inkX0 = x0, painted.inkY0 = y0, painted.inkX1 = x1, painted.inkY1 = y1;
}

constexpr int kMaxPixelSize = 400;
constexpr int kMaxSurfaceSide = 8192;

// Length of the UTF-8 sequence starting at s[i] and its code point (a stray byte counts as one).
std::pair<size_t, char32_t> NextCodePoint(std::string_view s, size_t i) {
  auto c = static_cast<unsigned char>(s[i]);
  size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
  if (i + len > s.size()) return {1, 0xFFFD};
  if (len == 1) return {1, c < 0x80 ? c : 0xFFFD};
  // The mask keeps the payload bits of the lead byte, and each further byte adds six. For EA B0
  // 80, len is 3 and the mask 0x0F: 0xA, then 0x2B0, then 0xAC00.
  char32_t cp = c & (0xFF >> (len + 1));
  for (size_t k = 1; k < len; ++k) {
    auto cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) return {1, 0xFFFD};
    cp = (cp << 6) | (cc & 0x3F);
  }
  return {len, cp};
}

// Hangul syllables are outside these ranges, so Korean words stay whole and wrap at spaces, while
// ideographs and kana may wrap after any character. 0x3000 is left out because IsSpace handles it.
bool BreaksAnywhere(char32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x2FFF) || (cp >= 0x3000 && cp <= 0x30FF && cp != 0x3000) ||
         (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) ||
         (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF);
}

bool IsSpace(char32_t cp) {
  return cp == ' ' || cp == '\t' || cp == 0x3000;
}

enum class AtomKind { Word, Space, Newline };

struct Atom {
  std::string text;
  size_t run;
  AtomKind kind;
  bool gluedToPrevious = false;  // a word's part in the next run: no break before it
};

// Cuts the runs into pieces that lines may break between.
std::vector<Atom> Atomise(const std::vector<TextRun>& runs) {
  std::vector<Atom> atoms;
  for (size_t r = 0; r < runs.size(); ++r) {
    std::string_view s = runs[r].text;
    for (size_t i = 0; i < s.size();) {
      auto [len, cp] = NextCodePoint(s, i);
      std::string_view ch = s.substr(i, len);
      i += len;
      if (cp == '\r') continue;
      AtomKind kind = cp == '\n'    ? AtomKind::Newline
                      : IsSpace(cp) ? AtomKind::Space
                                    : AtomKind::Word;
      bool joins = kind == AtomKind::Word && !BreaksAnywhere(cp) && !atoms.empty() &&
                   atoms.back().kind == AtomKind::Word && atoms.back().run == r &&
                   !BreaksAnywhere(NextCodePoint(atoms.back().text, 0).second);
      bool glued = kind == AtomKind::Word && !BreaksAnywhere(cp) && !atoms.empty() &&
                   atoms.back().kind == AtomKind::Word && atoms.back().run != r && i == len &&
                   !BreaksAnywhere(NextCodePoint(atoms.back().text, 0).second);
      if (joins)
        atoms.back().text.append(ch);
      else
        atoms.push_back({std::string(cp == '\t' ? std::string_view(" ") : ch), r, kind, glued});
    }
  }
  return atoms;
}

// Measured widths are forgotten all at once past this (keys and map nodes counted).
constexpr size_t kWidthCacheBytes = 1 << 20;
constexpr size_t kMapNodeBytes = 64;

// A cache key: the font's size and weight, then whatever else tells entries apart.
constexpr size_t kFontKeyBytes = sizeof(std::uint32_t);
void StartKey(std::string& key, int size, bool bold) {
  // Size and weight share one number: 24 regular gives 48, 24 bold gives 49. The fixed length of
  // this prefix lets Width find the text behind it.
  const auto id = static_cast<std::uint32_t>(size) * 2 + (bold ? 1 : 0);
  key.assign(reinterpret_cast<const char*>(&id), kFontKeyBytes);
}

}  // namespace

std::unique_ptr<TextPainter> TextPainter::Create(const std::string& family) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Log::Error(Cat("text: SDL_ttf did not start: ", TTF_GetError()));
    return nullptr;
  }
  auto regular = LocateFont(family, false);
  if (!regular) {
    Log::Error(Cat("text: no font with Hangul found for \"", family, "\""));
    return nullptr;
  }
  auto bold = LocateFont(family, true);
  // When the lookup for bold ends at the regular file, bold is left unset, which makes Font
  // embolden the regular file in the bold face instead.
  if (bold && bold->path == regular->path && bold->index == regular->index) bold.reset();
  Log::Info(Cat("text: font ", regular->path.string(), " #", regular->index));
  return std::unique_ptr<TextPainter>(new TextPainter(*regular, bold));
}

TextPainter::TextPainter(FontFile regular, std::optional<FontFile> bold)
    : regular_(std::move(regular)), bold_(std::move(bold)) {}

TextPainter::~TextPainter() {
  for (Face& face : faces_)
    if (face.font) TTF_CloseFont(face.font);
}

float TextPainter::Width(FontKey font, std::string_view text) {
  if (!font || text.empty()) return 0;
  StartKey(scratchKey_, font.size, font.bold);
  scratchKey_.append(text);
  if (auto it = widths_.find(scratchKey_); it != widths_.end()) return it->second;
  int w = 0, h = 0;
  // The key ends with the text, so its tail is the text as a C string.
  TTF_Font* face = Sized(font);
  if (!face || TTF_SizeUTF8(face, scratchKey_.c_str() + kFontKeyBytes, &w, &h) != 0) w = 0;
  // Checked before the new entry is added, so the total may pass the limit by one entry until the
  // next miss clears the map.
  if (widthBytes_ > kWidthCacheBytes) {
    widths_.clear();
    widthBytes_ = 0;
  }
  widthBytes_ += scratchKey_.size() + kMapNodeBytes;
  widths_.emplace(scratchKey_, static_cast<float>(w));
  return static_cast<float>(w);
}

std::shared_ptr<SDL_Surface> TextPainter::Rasterise(const Piece& piece) {
  StartKey(scratchKey_, piece.font.size, piece.font.bold);
  // The glyphs are rasterised in their colour, so the colour is part of the key; the same word in
  // two colours takes two entries.
  scratchKey_.append({static_cast<char>(piece.color.r), static_cast<char>(piece.color.g),
                      static_cast<char>(piece.color.b), static_cast<char>(piece.color.a)});
  scratchKey_.append(piece.text);
  if (auto it = pieceIndex_.find(scratchKey_); it != pieceIndex_.end()) {
    // Moves the piece to the front, the most recently used end, without invalidating the iterators
    // that the index holds.
    pieces_.splice(pieces_.begin(), pieces_, it->second);
    return it->second->surface;
  }
  TTF_Font* face = Sized(piece.font);
  if (!face) return nullptr;
  std::shared_ptr<SDL_Surface> glyphs(TTF_RenderUTF8_Blended(face, piece.text.c_str(), piece.color),
                                      SurfaceDeleter());
  if (!glyphs) return nullptr;
  // Glyphs of neighbouring pieces may overlap by a pixel; they are copied, not blended, so
  // their edges keep straight alpha.
  SDL_SetSurfaceBlendMode(glyphs.get(), SDL_BLENDMODE_NONE);
  size_t bytes =
      static_cast<size_t>(glyphs->pitch) * glyphs->h + scratchKey_.size() + 2 * kMapNodeBytes;
  pieces_.push_front({scratchKey_, glyphs, bytes});
  pieceIndex_.emplace(pieces_.front().key, pieces_.begin());
  pieceBytes_ += bytes;
  // The newest piece stays even if it exceeds the budget alone. The index entry is erased first
  // because its key is read from the node that pop_back destroys. A dropped surface lives on while
  // a caller still shares it.
  while (pieceBytes_ > kPieceCacheBytes && pieces_.size() > 1) {
    pieceBytes_ -= pieces_.back().bytes;
    pieceIndex_.erase(pieces_.back().key);
    pieces_.pop_back();
  }
  return glyphs;
}

// Opens the face for this weight at the first size asked for; later sizes are set by Sized. A
// failed open is remembered, so it is tried and logged once per weight, and the caller gets an
// empty key.
TextPainter::FontKey TextPainter::Font(int pixelSize, bool bold) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  Face& face = faces_[bold ? 1 : 0];
  if (!face.font && !face.failed) {
    const FontFile& file = bold && bold_ ? *bold_ : regular_;
    face.font = TTF_OpenFontIndex(file.path.c_str(), pixelSize, file.index);
    if (!face.font) {
      Log::Error(Cat("text: cannot open ", file.path.string(), ": ", TTF_GetError()));
      face.failed = true;
    } else {
      face.size = pixelSize;
      if (bold && !bold_) TTF_SetFontStyle(face.font, TTF_STYLE_BOLD);
    }
  }
  if (!face.font) return {};
  return {pixelSize, bold};
}

int TextPainter::openFaces() const {
  int open = 0;
  for (const Face& face : faces_) open += face.font ? 1 : 0;
  return open;
}

TTF_Font* TextPainter::Sized(FontKey font) {
  Face& face = faces_[font.bold ? 1 : 0];
  if (!font || !face.font) return nullptr;
  if (face.size != font.size) {
    // Sets the face's scale and drops SDL_ttf's glyph cache: the caches above keep this rare.
    if (TTF_SetFontSize(face.font, font.size) != 0) {
      Log::Error(Cat("text: cannot size the font to ", font.size, ": ", TTF_GetError()));
      // Font never gives a size below 1, so 0 matches no request and the next use sets the size
      // again.
      face.size = 0;
      return nullptr;
    }
    face.size = font.size;
  }
  return face.font;
}

const TextPainter::Metrics& TextPainter::MetricsOf(FontKey font) {
  auto [it, added] = metrics_.try_emplace({font.size, font.bold});
  if (added) {
    if (TTF_Font* face = Sized(font))
      it->second = {TTF_FontAscent(face), -TTF_FontDescent(face), TTF_FontLineSkip(face)};
  }
  return it->second;
}

std::vector<TextPainter::Line> TextPainter::Layout(const Request& request,
                                                   std::string* brokenWord) {
  std::vector<Line> lines;
  auto runs = ParseRichText(request.text, request.base, request.richText);
  if (!request.hiddenTail.empty()) {
    // Clear ink: measured and broken like the rest, never drawn.
    for (TextRun& run : ParseRichText(request.hiddenTail, request.base, request.richText)) {
      run.style.color.a = 0;
      runs.push_back(std::move(run));
    }
  }
  if (runs.empty()) return lines;
  float scale = request.scale > 0 ? request.scale : 1;
  float maxWidth = request.wrap && request.boxWidth > 0 ? request.boxWidth * scale : 0;

  std::vector<FontKey> runFonts;
  std::vector<SDL_Color> runColors;
  for (const auto& run : runs) {
    runFonts.push_back(Font(static_cast<int>(std::lround(run.style.size * scale)), run.style.bold));
    auto byte = [](float v) {
      return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
    };
    runColors.push_back({byte(run.style.color.r), byte(run.style.color.g), byte(run.style.color.b),
                         byte(run.style.color.a)});
  }
  FontKey baseFont =
      Font(static_cast<int>(std::lround(request.base.size * scale)), request.base.bold);
  if (!baseFont) return lines;

  // A line is drawn piece by piece, each piece (a run of one font and colour) as one string,
  // and a string is narrower or wider than the sum of its words (kerning, rounding): widths
  // are measured on the pieces exactly as they will be drawn.
  auto sameStyle = [&](const Piece& p, size_t run) {
    return p.font == runFonts[run] && p.color.r == runColors[run].r &&
           p.color.g == runColors[run].g && p.color.b == runColors[run].b &&
           p.color.a == runColors[run].a;
  };
  auto placeInto = [&](Line& line, std::string_view text, size_t run) {
    if (!line.pieces.empty() && sameStyle(line.pieces.back(), run)) {
      line.pieces.back().text.append(text);
    } else {
      line.pieces.push_back({std::string(), runFonts[run], runColors[run], line.width, 0, 0});
      line.pieces.back().text.assign(text);
    }
    Piece& last = line.pieces.back();
    last.width = Width(last.font, last.text);
    line.width = last.x + last.width;
  };
  using Addition = std::pair<std::string_view, size_t>;
  auto widthWith = [&](std::initializer_list<std::vector<Addition>> parts) {
    Line trial = lines.back();
    for (const auto& part : parts)
      for (const auto& [text, run] : part) placeInto(trial, text, run);
    return trial.width;
  };
  lines.emplace_back();
  bool lineHasWord = false;
  std::vector<Addition> spaces;  // placed only once a word follows them on the line
  std::vector<Atom> atoms = Atomise(runs);
  for (size_t a = 0; a < atoms.size(); ++a) {
    const Atom& atom = atoms[a];
    if (!runFonts[atom.run]) continue;
    if (atom.kind == AtomKind::Newline) {
      lines.emplace_back();
      lineHasWord = false;
      spaces.clear();
      continue;
    }
    if (atom.kind == AtomKind::Space) {
      if (lineHasWord) spaces.emplace_back(atom.text, atom.run);
      continue;
    }
    std::vector<Addition> word = {{atom.text, atom.run}};
    // A word that runs on in another style (a bold syllable, the part of a typed line still
    // to come) is one word: it moves to the next line whole.
    size_t last = a;
    while (last + 1 < atoms.size() && atoms[last + 1].gluedToPrevious &&
           runFonts[atoms[last + 1].run]) {
      ++last;
      word.emplace_back(atoms[last].text, atoms[last].run);
    }
    // A word that does not fit after the spaces before it starts the next line.
    auto breakBefore = [&](const std::vector<Addition>& next) {
      if (maxWidth > 0 && lineHasWord && widthWith({spaces, next}) > maxWidth) {
        lines.emplace_back();
        lineHasWord = false;
        spaces.clear();
      }
    };
    if (last > a) {
      breakBefore(word);
      for (const auto& [text, run] : spaces) placeInto(lines.back(), text, run);
      spaces.clear();
      for (const auto& [text, run] : word) placeInto(lines.back(), text, run);
      lineHasWord = true;
      a = last;
      continue;
    }
    breakBefore(word);
    for (const auto& [text, run] : spaces) placeInto(lines.back(), text, run);
    spaces.clear();
    if (maxWidth > 0 && widthWith({word}) > maxWidth) {
      // Longer than what is left of the line: break between characters.
      std::string_view rest = atom.text;
      std::string pieces;  // the word with a slash at each break
      while (!rest.empty()) {
        size_t take = 0;
        for (size_t i = 0; i < rest.size();) {
          size_t len = NextCodePoint(rest, i).first;
          if (widthWith({{{rest.substr(0, i + len), atom.run}}}) > maxWidth &&
              (take > 0 || lineHasWord))
            break;
          take = i + len;
          i += len;
        }
        if (take == 0) {  // not even one character fits after what is on the line
          lines.emplace_back();
          lineHasWord = false;
          continue;
        }
        placeInto(lines.back(), rest.substr(0, take), atom.run);
        lineHasWord = true;
        pieces.append(rest.substr(0, take));
        rest.remove_prefix(take);
        if (!rest.empty()) {
          lines.emplace_back();
          lineHasWord = false;
          pieces += '/';
        }
      }
      if (brokenWord && brokenWord->empty() && pieces.find('/') != std::string::npos)
        *brokenWord = std::move(pieces);
      continue;
    }
    placeInto(lines.back(), atom.text, atom.run);
    lineHasWord = true;
  }

  for (Line& line : lines) {
    int ascent = 0, descent = 0, skip = 0;
    auto account = [&](FontKey f) {
      const Metrics& m = MetricsOf(f);
      ascent = std::max(ascent, m.ascent);
      descent = std::max(descent, m.descent);
      skip = std::max(skip, m.lineSkip);
    };
    if (line.pieces.empty()) account(baseFont);
    for (Piece& p : line.pieces) {
      account(p.font);
      p.ascent = MetricsOf(p.font).ascent;
    }
    line.ascent = ascent;
    line.descent = descent;
    line.height = std::max<float>(1, skip * request.lineSpacing);
  }
  return lines;
}

// Uses the same layout as Paint, so the line breaks agree. The painted surface can still be wider
// than these boxes, since Paint also counts the width of the glyph surfaces.
std::vector<TextPainter::LineBox> TextPainter::Measure(const Request& request) {
  std::vector<LineBox> boxes;
  for (const Line& line : Layout(request)) boxes.push_back({line.width, line.height});
  return boxes;
}

TextPainter::Painted TextPainter::Paint(const Request& request) {
  Painted painted;
  auto lines = Layout(request, &painted.brokenWord);
  // Every piece is rasterised first, and the surface is made as wide as what is drawn, so a
  // glyph is never cut at its edge: what does not fit shows, and the layout is to blame.
  struct Drawn {
    std::shared_ptr<SDL_Surface> glyphs;
    float x;
    int y;
  };
  std::vector<std::vector<Drawn>> drawn(lines.size());
  float width = 0, height = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    width = std::max(width, line.width);
    height += line.height;
    for (const Piece& p : line.pieces) {
      if (p.text.find_first_not_of(' ') == std::string::npos || p.color.a == 0) continue;
      auto glyphs = Rasterise(p);
      if (!glyphs) continue;
      width = std::max(width, p.x + static_cast<float>(glyphs->w));
      drawn[i].push_back({std::move(glyphs), p.x, line.ascent - p.ascent});
    }
  }
  bool any = false;
  for (const auto& pieces : drawn) any = any || !pieces.empty();
  if (!any) return painted;
  int w = std::clamp(static_cast<int>(std::ceil(width)), 1, kMaxSurfaceSide);
  int h = std::clamp(static_cast<int>(std::ceil(height)), 1, kMaxSurfaceSide);
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) return painted;
  SDL_FillRect(surface.get(), nullptr, 0);
  float top = 0;
  int column = static_cast<int>(request.alignment) % 3;  // 0 left, 1 centre, 2 right
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    if (top >= h) break;
    float left = column == 0 ? 0 : column == 1 ? (w - line.width) / 2 : w - line.width;
    for (Drawn& piece : drawn[i]) {
      SDL_Rect dst{static_cast<int>(std::lround(left + piece.x)),
                   static_cast<int>(std::lround(top)) + piece.y, piece.glyphs->w, piece.glyphs->h};
      SDL_BlitSurface(piece.glyphs.get(), nullptr, surface.get(), &dst);
    }
    top += line.height;
  }
  FindInk(*surface, painted);
  painted.surface = std::move(surface);
  painted.pixelWidth = w;
  painted.pixelHeight = h;
  return painted;
}

}  // namespace engine
