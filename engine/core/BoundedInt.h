#pragma once
// The one reader of whole numbers from outside text (replies, request values, saved records).
// It never throws and takes only what it was asked for:
//
//   auto coins = engine::ParseBoundedInt(reply.text, 0, kMaxCoins, engine::Blanks::Trimmed);
//   if (!coins) ...  // not a number, not whole, or out of range
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Whether spaces, tabs, CR and LF around the digits are allowed (a reply body) or make the
// text no number (a request value must be exactly the number).
enum class Blanks { Trimmed, Refused };

// A decimal whole number (an optional leading '-', then digits only) within [min, max];
// nullopt for anything else, including a value past 64 bits.
std::optional<int64_t> ParseBoundedInt(std::string_view text, int64_t min, int64_t max,
                                       Blanks blanks);

}  // namespace engine
