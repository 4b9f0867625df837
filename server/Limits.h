#pragma once

#include <cstdint>

namespace server {

// The most coins one balance may hold; grants and rewards that would pass it are refused.
inline constexpr int64_t kMaxCoins = 1000000000;

// The most save slots the database holds for a player (manual slots 0..kMaxSlots-1 and the
// automatic slot -1); the schema checks the same bound.
inline constexpr int kMaxSlots = 20;

}  // namespace server
