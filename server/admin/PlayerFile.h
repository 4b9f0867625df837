#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/Store.h"

namespace server::admin {

// Everything the console shows of one player, read in one snapshot.
struct PlayerFile {
  struct CoinChange {
    std::string at;
    int64_t delta = 0;
    int64_t balance = 0;
    std::string reason;
  };
  struct OpenedEpisode {
    std::string story;
    int64_t ch = 0, ep = 0;
    std::string lang, at;
  };
  struct Illustration {
    int64_t ch = 0;
    std::string name, at;
  };
  struct WardrobeItem {
    int64_t ch = 0;
    std::string category, item;
    int64_t price = 0;
    std::string at;
  };
  struct Reward {
    std::string item;
    int64_t coins = 0;
    std::string at;
  };

  Player player;
  bool blocked = false;
  bool tester = false;
  std::vector<CoinChange> coinLog;  // newest first
  std::vector<OpenedEpisode> opened;
  std::vector<SaveRecord> saves;
  std::vector<Illustration> gallery;
  std::vector<WardrobeItem> wardrobe;
  std::vector<Reward> rewards;
};

// Nothing for a uid without a player.
std::optional<PlayerFile> ReadPlayerFile(Store& store, const std::string& uid);

// Players whose uid is query, or whose name contains it; at most limit, the exact uid first.
std::vector<Player> FindPlayers(Store& store, const std::string& query, size_t limit);

}  // namespace server::admin
