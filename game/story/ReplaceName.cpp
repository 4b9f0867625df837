/*
 * Swaps the name placeholder in a line of text for the player's name, matching bytes exactly, case
 * included.
 */
#include "game/story/ReplaceName.h"

namespace game {

namespace {
// not interface text: the story script's stand-ins for the player's name
constexpr std::string_view kPlaceholders[] = {
    "허허",  "heoheo", "Heo Heo", "huhhuh", "heohuh",
    "huhho", "heoho",  "Xeo xeo", "Xeo xo", "Хо Хео",
};
}  // namespace

std::string ReplaceName(std::string_view text, std::string_view userName) {
  for (std::string_view placeholder : kPlaceholders) {
    size_t at = text.find(placeholder);
    if (at == std::string_view::npos) continue;
    std::string out;
    size_t from = 0;
    while (at != std::string_view::npos) {
      out.append(text.substr(from, at - from));
      out.append(userName);
      // The search resumes in the source text, not in the output, so a user name that itself
      // contains a placeholder is not replaced again.
      from = at + placeholder.size();
      at = text.find(placeholder, from);
    }
    out.append(text.substr(from));
    return out;
  }
  return std::string(text);
}

}  // namespace game
