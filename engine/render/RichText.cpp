/*
 * Scans a text once for tags and cuts it into styled runs. A stack of open tags remembers the
 * style to return to, and plain text is held back until a valid tag changes the style.
 */
#include "engine/render/RichText.h"

#include <charconv>
#include <optional>

namespace engine {

namespace {

enum class TagKind { Size, Color, Bold };

struct OpenTag {
  TagKind kind;
  TextStyle before;  // the style to return to when the tag closes
};

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

std::optional<Color> ParseHexColor(std::string_view v) {
  if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return std::nullopt;
  int bytes[4] = {0, 0, 0, 255};
  // Each turn reads one pair of digits after the '#': "#FF8000" gives 255, 128, 0, and the alpha
  // keeps its preset 255 unless a fourth pair follows.
  for (size_t i = 0; i + 1 < v.size(); i += 2) {
    auto hi = HexDigit(v[i + 1]), lo = i + 2 < v.size() ? HexDigit(v[i + 2]) : std::nullopt;
    if (!hi || !lo) return std::nullopt;
    bytes[i / 2] = *hi * 16 + *lo;
  }
  return Color::Rgb(bytes[0], bytes[1], bytes[2], bytes[3] / 255.f);
}

// The whole value must be a number from 1 to 500: "32px" stops short of the end and is refused, as
// are an empty value and an overflow.
std::optional<int> ParseSize(std::string_view v) {
  int n = 0;
  auto [end, err] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (err != std::errc() || end != v.data() + v.size() || n <= 0 || n > 500) return std::nullopt;
  return n;
}

void Append(std::vector<TextRun>& runs, std::string_view text, const TextStyle& style) {
  if (text.empty()) return;
  if (!runs.empty() && runs.back().style == style)
    runs.back().text.append(text);
  else
    runs.push_back({std::string(text), style});
}

}  // namespace

// "a<b>c</b>" gives "a" in the base style and "c" in bold.
std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base, bool richText) {
  std::vector<TextRun> runs;
  if (!richText) {
    Append(runs, text, base);
    return runs;
  }
  std::vector<OpenTag> open;
  TextStyle style = base;
  size_t plainStart = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    size_t close = text.find('>', i + 1);
    // Without another '>' no tag can follow; the rest goes out with the final Append.
    if (close == std::string_view::npos) break;
    std::string_view tag = text.substr(i + 1, close - i - 1);
    std::optional<TextStyle> next;
    if (tag == "b") {
      next = style;
      next->bold = true;
      open.push_back({TagKind::Bold, style});
    } else if (tag.starts_with("size=")) {
      if (auto n = ParseSize(tag.substr(5))) {
        next = style;
        next->size = *n;
        open.push_back({TagKind::Size, style});
      }
    } else if (tag.starts_with("color=")) {
      if (auto c = ParseHexColor(tag.substr(6))) {
        next = style;
        next->color = *c;
        open.push_back({TagKind::Color, style});
      }
    } else if (!open.empty()) {
      // Only the innermost open tag can be closed: in "<b><size=40>x</b>" the "</b>" stays in the
      // text.
      TagKind top = open.back().kind;
      if ((tag == "/b" && top == TagKind::Bold) || (tag == "/size" && top == TagKind::Size) ||
          (tag == "/color" && top == TagKind::Color)) {
        next = open.back().before;
        open.pop_back();
      }
    }
    if (!next) {
      // plainStart stays where it is, so the refused tag is part of the next plain piece.
      i = close + 1;  // not a tag of ours: it stays in the text
      continue;
    }
    // The text before the tag belongs to the old style, so it must be appended before style
    // changes.
    Append(runs, text.substr(plainStart, i - plainStart), style);
    style = *next;
    i = plainStart = close + 1;
  }
  // The text after the last tag; tags still open here simply apply to the end.
  Append(runs, text.substr(plainStart), style);
  return runs;
}

}  // namespace engine
