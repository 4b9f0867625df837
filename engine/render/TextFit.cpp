#include "engine/render/TextFit.h"

#include <vector>

namespace engine {

namespace {

// Byte offsets where the text may be cut: between characters, outside tags, not after a space.
std::vector<size_t> CutPoints(std::string_view text, bool rich) {
  std::vector<size_t> cuts;
  bool inTag = false;
  for (size_t i = 1; i <= text.size(); ++i) {
    const char c = text[i - 1];
    if (rich && c == '<') inTag = true;
    if (rich && c == '>') {
      inTag = false;
      continue;
    }
    if (inTag) continue;
    if (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (c == ' ' || c == '\n') continue;
    if (i < text.size()) cuts.push_back(i);
  }
  return cuts;
}

}  // namespace

bool FitsBox(TextPainter& painter, const TextPainter::Request& request, float width, float height) {
  float h = 0, w = 0;
  for (const auto& line : painter.Measure(request)) {
    h += line.height;
    w = std::max(w, line.width);
  }
  return h <= height + 0.5f && w <= width + 0.5f;
}

std::string Ellipsize(TextPainter& painter, const TextPainter::Request& request, float width,
                      float height) {
  const std::vector<size_t> cuts = CutPoints(request.text, request.richText);
  TextPainter::Request trial = request;
  trial.hiddenTail = {};
  std::string candidate;
  auto fits = [&](size_t cut) {
    candidate.assign(request.text.substr(0, cut));
    candidate += kEllipsis;
    trial.text = candidate;
    return FitsBox(painter, trial, width, height);
  };
  // The largest cut that fits: more text never takes less room.
  size_t lo = 0, hi = cuts.size();  // cuts[0, lo) fit; cuts[hi, ...) do not
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (fits(cuts[mid]))
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo == 0) return std::string(kEllipsis);
  std::string out(request.text.substr(0, cuts[lo - 1]));
  out += kEllipsis;
  return out;
}

}  // namespace engine
