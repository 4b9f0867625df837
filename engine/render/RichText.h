#pragma once
// Splits a text with rich-text tags into styled runs: <size=N>, <color=#RRGGBB> or
// <color=#RRGGBBAA>, <b>, each closed by its </...>. A tag that is not one of these, or a
// closing tag that does not match the open one, stays in the text as written.
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Color.h"

namespace engine {

struct TextStyle {
  int size = 28;
  Color color = Color::Black();
  bool bold = false;
  bool operator==(const TextStyle&) const = default;
};

struct TextRun {
  std::string text;
  TextStyle style;
};

// Runs in order; neighbouring runs of the same style are merged, empty runs dropped.
std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base, bool richText);

}  // namespace engine
