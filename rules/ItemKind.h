#pragma once
// The wardrobe's three kinds of item, as the catalogue, the purchase requests and the screen's
// tabs name them. Backgrounds are one list for every character (owner 0); clothes and
// accessories belong to a character 1..kRoutes.
//
//   auto kind = rules::ItemKindNamed(params.category);  // nullopt: no such kind
//   int owner = rules::ItemOwner(*kind, ch);
#include <optional>
#include <string_view>

namespace rules {

enum class ItemKind { Clothes, Accessory, Background };

// "clothes", "accessory" or "background"; nullopt for any other text.
constexpr std::optional<ItemKind> ItemKindNamed(std::string_view name) {
  if (name == "clothes") return ItemKind::Clothes;
  if (name == "accessory") return ItemKind::Accessory;
  if (name == "background") return ItemKind::Background;
  return std::nullopt;
}

// The name of a kind, as ItemKindNamed reads it.
constexpr std::string_view ItemKindName(ItemKind kind) {
  switch (kind) {
    case ItemKind::Clothes:
      return "clothes";
    case ItemKind::Accessory:
      return "accessory";
    case ItemKind::Background:
      return "background";
  }
  return "clothes";
}

// The character whose list holds an item of this kind: 0 for a background, whatever
// character asked.
constexpr int ItemOwner(ItemKind kind, int character) {
  return kind == ItemKind::Background ? 0 : character;
}

}  // namespace rules
