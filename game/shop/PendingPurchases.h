#pragma once
// Spends whose purchase the server has not yet recorded, kept in the data folder so that
// neither leaving a screen nor a restart loses them: an entry is written before the coins are
// spent and removed once the record is accepted. While an entry is there, the next attempt at
// that purchase sends the record again instead of spending again.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct PendingPurchase {
  std::string uid;  // the player who spent
  std::string key;  // what was bought: "slot", "name", "episode main/1/2", "wardrobe ..."
  int price = 0;
  int before = -1;  // what the purchase counted before the spend (the owned slots), -1: none
};

class PendingPurchases {
 public:
  explicit PendingPurchases(std::filesystem::path file);

  // "pending_purchases.json" in the app's data folder.
  static std::filesystem::path FileIn(const std::filesystem::path& dataFolder);

  std::optional<PendingPurchase> Find(const std::string& uid, const std::string& key) const;
  // Adds or replaces the entry for its uid and key; false when the file could not be written
  // (then no coins may be spent).
  bool Put(const PendingPurchase& entry);
  bool Erase(const std::string& uid, const std::string& key);
  std::vector<PendingPurchase> All() const { return entries_; }

 private:
  void Load();
  bool Save() const;
  std::filesystem::path file_;
  std::vector<PendingPurchase> entries_;
};

}  // namespace game
