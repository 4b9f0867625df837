#pragma once
// What the client, the reference server and the content tools must agree on: prices, limits
// and the names of the save record's members on the wire. Each value is written here once;
// the game (game::), the server (server::) and the tools take it from here.
//
// This folder sits below every other layer and includes only the standard library, so any of
// them may include it without reaching into another (scripts/check-layering holds that).

namespace rules {

// Coin prices, paid in a separate spend before the thing is given.
inline constexpr int kEpisodePrice = 4;       // opening the next episode
inline constexpr int kSlotPrice = 12;         // one more save slot
inline constexpr int kNameChangePrice = 12;   // a new player name
inline constexpr int kMaxCoins = 1000000000;  // a balance above this is no balance

// Routes 1..kRoutes (0 is the prologue) and episodes 0..kMaxEpisode.
inline constexpr int kRoutes = 5;
inline constexpr int kMaxEpisode = 9999;

// Save slots: manual slots 0..kManualSlots-1 and the automatic slot kAutoSlot.
inline constexpr int kAutoSlot = -1;
inline constexpr int kManualSlots = 20;
// A player owns at most this many manual slots; one with this many buys no more.
inline constexpr int kSlotLimit = 16;
// A line position beyond this is no position.
inline constexpr int kMaxLocation = 1000000;

// The save record's members, as the save form sends them and the slot list returns them.
namespace save_field {
inline constexpr const char* kSlotIndex = "slotIndex";
inline constexpr const char* kStory = "story";
inline constexpr const char* kRoute = "ch";
inline constexpr const char* kEpisode = "ep";
inline constexpr const char* kTitle = "title";
inline constexpr const char* kLocation = "location";
inline constexpr const char* kChName = "chName";
inline constexpr const char* kCurPlace = "curPlace";
inline constexpr const char* kCurScript = "curScript";
inline constexpr const char* kCurBg = "curBg";
inline constexpr const char* kCurSound = "curSound";
inline constexpr const char* kCurSub = "curSub";
inline constexpr const char* kCurCh = "curCh";
inline constexpr const char* kCurClothes = "curClothes";
inline constexpr const char* kLang = "lang";
inline constexpr const char* kSaveTime = "save_time";
}  // namespace save_field

}  // namespace rules
