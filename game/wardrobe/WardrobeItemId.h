#pragma once
// Wardrobe item ids are the puppets' costume parameter ids: letter + "_" + number + "_" + kind
// ("A_2_p": outfit 2 of model A; kinds "p" outfit, "h" hair item, "f" face accessory).
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct ItemIdParts {
  std::string letter, number, kind;
};

// The first three "_"-separated parts; nothing when the id has fewer.
std::optional<ItemIdParts> SplitItemId(std::string_view id);

}  // namespace game
