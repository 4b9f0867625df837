/*
 * Cuts a wardrobe item id into its first three underscore-separated parts.
 */
#include "game/wardrobe/WardrobeItemId.h"

namespace game {

std::optional<ItemIdParts> SplitItemId(std::string_view id) {
  std::string parts[3];
  size_t from = 0;
  for (int i = 0; i < 3; ++i) {
    // After the last part from is size + 1, so "A_2" fails here while "A_2_" yields an empty kind.
    if (from > id.size()) return std::nullopt;
    size_t bar = id.find('_', from);
    size_t end = bar == std::string_view::npos ? id.size() : bar;
    parts[i] = std::string(id.substr(from, end - from));
    from = end + 1;
  }
  return ItemIdParts{parts[0], parts[1], parts[2]};
}

}  // namespace game
