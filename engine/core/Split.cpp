/*
 * Splits text in one left-to-right scan, copying each piece into its own string.
 */
#include "engine/core/Split.h"

namespace engine {

std::vector<std::string> SplitAt(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    size_t cut = text.find(separator, start);
    if (cut == std::string_view::npos) {
      // Also runs with nothing left: "a," gives "a" and "".
      pieces.emplace_back(text.substr(start));
      return pieces;
    }
    pieces.emplace_back(text.substr(start, cut - start));
    start = cut + 1;
  }
}

}  // namespace engine
