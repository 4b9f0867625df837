#pragma once
// Spoken lines of named speakers carry a placeholder where the player's name goes.
#include <string>
#include <string_view>

namespace game {

// The first placeholder (in their fixed order) that occurs in `text` has every occurrence
// replaced by `userName`; the others stay as written.
std::string ReplaceName(std::string_view text, std::string_view userName);

}  // namespace game
