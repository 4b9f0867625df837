#pragma once

#include <cstdint>

#include "rules/GameRules.h"

namespace server {

// The most coins one balance may hold; grants and rewards that would pass it are refused.
inline constexpr int64_t kMaxCoins = rules::kMaxCoins;

// The most save slots the database holds for a player (manual slots 0..kMaxSlots-1 and the
// automatic slot -1); the schema checks the same bound.
inline constexpr int kMaxSlots = rules::kManualSlots;

// What the client pays, in a separate spend, before it opens an episode or adds a save slot.
// The store matches each opening and slot to one such spend, so that two racing purchases of
// one thing cost its price once (the spend of the loser is given back).
inline constexpr int64_t kEpisodePrice = rules::kEpisodePrice;
inline constexpr int64_t kSlotPrice = rules::kSlotPrice;
inline constexpr int64_t kNameChangePrice = rules::kNameChangePrice;

}  // namespace server
