#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "server/Database.h"

namespace server {

struct Player {
  std::string uid;
  std::string lastName;
  std::string fuid;
  std::optional<std::string> gid;  // unknown: null
  int64_t coins = 0;
  int slots = 2;
  std::string version;
  bool hasPushToken = false;
  std::string createdAt;
};

struct NewPlayer {
  std::string uid;
  std::string lastName;
  std::string fuid;
  std::optional<std::string> gid;
  int64_t coins = 0;
  std::string version;
};

// One save slot as the client sends and reads it; every field is kept as the client's text
// except the numbers.
struct SaveRecord {
  int slotIndex = 0;  // -1: the automatic slot
  std::string story;
  int ch = 0;
  int ep = 0;
  std::string title;
  int64_t location = 0;
  std::string chName;
  std::string curPlace;
  std::string curScript;
  std::string curBg;
  std::string curSound;
  std::string curSub;
  std::string curCh;
  std::string curClothes;
  std::string lang;
  std::string saveTime;  // set by the store
};

enum class UidList { Blocked, Testers };

// Outcomes of the writes that can be refused for a reason of their own. A failure of the
// database itself is not an outcome: it throws StorageError (see Database.h).
enum class WriteResult { Ok, NoPlayer, Refused };

// The player data, in one database of either backend. Every operation is one transaction;
// the ones that read and then write lock the player's row first (WithPlayerWrite), so
// concurrent requests, in this process or another, never act on a stale read. Every
// operation throws StorageError when the database fails.
class GroupCommit;

class Store {
 public:
  // location: a SQLite file, or a "postgresql://" URL.
  static engine::Result<std::unique_ptr<Store>> Open(const std::string& location);
  ~Store();

  Backend backend() const { return db_->backend(); }
  int SchemaVersion() { return db_->SchemaVersion(); }
  // For the operators' console, whose own tables live in the same database.
  Database& database() { return *db_; }
  using Write = std::function<WriteResult(Connection&)>;
  // Runs fn in a write transaction and commits when it answers Ok (rolls back otherwise),
  // running it again when the transaction lost a conflict with a concurrent one.
  WriteResult RunWrite(const Write& fn);

  // What an operator's action writes beside the change it makes, inside the change's own
  // transaction, so that the change and its record commit together or not at all.
  using CoinWitness = std::function<void(Connection&, int64_t before, int64_t after)>;
  using ListWitness = std::function<void(Connection&, bool wasIn, bool isIn)>;

  // Players.
  std::optional<Player> GetPlayer(const std::string& uid);
  WriteResult CreatePlayer(const NewPlayer& player);  // Refused: the uid exists
  WriteResult SetVersion(const std::string& uid, const std::string& version);
  WriteResult SetAccount(const std::string& uid, const std::string& fuid,
                         const std::optional<std::string>& gid);
  WriteResult SetPushToken(const std::string& uid, const std::string& token);
  WriteResult SetName(const std::string& uid, const std::string& name);
  // The player's name change: the name is set and an unclaimed spend of price made for it
  // is claimed (so it is not given back later).
  WriteResult ChangeName(const std::string& uid, const std::string& name, int64_t price);

  // Coins. Spending takes amount from the balance only when the balance covers it
  // (Refused otherwise); granting may be negative but never takes the balance below zero.
  std::optional<int64_t> Coins(const std::string& uid);
  WriteResult SpendCoins(const std::string& uid, int64_t amount, const std::string& reason);
  WriteResult GrantCoins(const std::string& uid, int64_t amount, const std::string& reason,
                         const CoinWitness& witness = {});

  // A spend that no purchase claims within this time is given back (default 10 minutes).
  void SetRefundAfter(std::chrono::seconds after) { refundAfter_ = after.count(); }
  // Gives back the player's spends left unclaimed longer than the refund time, each logged as
  // a refund; the coins given back. Every balance read and every purchase runs it first, so a
  // purchase recorded after the refund finds no spend and is refused.
  int64_t RefundUnclaimedSpends(const std::string& uid);

  // The offerwall's postback: points granted as coins once per txid. A txid granted before
  // answers Ok again when it names the same player and points (a replay, a retry), Refused
  // when it names others.
  WriteResult GrantOfferwall(const std::string& uid, int64_t points, int64_t txid);

  // Episodes a player opened (across languages).
  std::set<std::pair<int, int>> OpenedEpisodes(const std::string& uid, const std::string& story);
  bool IsOpened(const std::string& uid, const std::string& story, int ch, int ep);
  // price > 0: the opening is granted only against an unmatched spend of price (Refused
  // without one); opening an episode that is open already is Ok, needs no spend, and gives
  // back a spend of price made for it after the first one.
  WriteResult OpenEpisode(const std::string& uid, const std::string& story, int ch, int ep,
                          const std::string& lang, int64_t price = 0);

  // Gallery.
  std::set<std::string> UnlockedIllustrations(const std::string& uid, int ch);
  WriteResult UnlockIllustration(const std::string& uid, int ch, const std::string& name);

  // Save slots. Manual slots below the owned count only (Refused otherwise).
  WriteResult PutSave(const std::string& uid, const SaveRecord& record);
  std::optional<SaveRecord> GetSave(const std::string& uid, int slotIndex);
  std::vector<SaveRecord> ListSaves(const std::string& uid);
  // Adds one owned slot unless the player has limit or more; the new count, or nothing.
  // price > 0: the slot is granted only against an unmatched spend of price (nothing without
  // one); at the limit, a spend of price made after the last slot's is given back.
  std::optional<int> AddSlot(const std::string& uid, int limit, int64_t price = 0);

  // Wardrobe.
  std::vector<std::string> OwnedItems(const std::string& uid, int ch, const std::string& category);
  // A purchase is paid by a spend of exactly its price that no purchase has matched yet
  // ("consume_coin" comes first on the wire): Ok once the item is owned and paid for once;
  // Refused when there is no such spend (nothing is recorded). An item owned already answers
  // Ok and gives back a spend of its price made since it was bought, so a second purchase
  // never charges.
  WriteResult BuyItem(const std::string& uid, int ch, const std::string& category,
                      const std::string& item, int64_t price);

  // Free-app rewards: granted once per player and item, coins added in the same transaction.
  std::vector<std::string> RewardedItems(const std::string& uid);
  WriteResult ClaimReward(const std::string& uid, const std::string& item, int64_t coins);

  // Whether uid has a player and whether it is blocked, read together.
  struct Standing {
    bool exists = false;
    bool blocked = false;
  };
  Standing StandingOf(const std::string& uid);

  // Admin uid lists.
  bool InList(UidList list, const std::string& uid);
  std::vector<std::string> ListUids(UidList list);
  bool AddToList(UidList list, const std::string& uid, const ListWitness& witness = {});
  bool RemoveFromList(UidList list, const std::string& uid, const ListWitness& witness = {});
  // Adds every uid not seeded before; a uid seeded once and removed later stays removed.
  bool SeedList(UidList list, const std::vector<std::string>& uids);

  bool AddErrorLog(const std::string& uid, const std::string& service, const std::string& text);
  struct ErrorLog {
    std::string uid, service, text, at;
  };
  std::vector<ErrorLog> ErrorLogs();

  // A readable summary of one player for the admin command; nothing for an unknown uid.
  std::optional<std::string> Describe(const std::string& uid);

 private:
  // The player's row as a write found it, locked until the transaction ends.
  struct LockedPlayer {
    int64_t coins = 0;
    int slots = 0;
  };
  using PlayerWrite = std::function<WriteResult(Connection&, const LockedPlayer&)>;

  explicit Store(std::unique_ptr<Database> db);

  // RunWrite for one player: NoPlayer when uid has none; else fn with the player's row locked.
  WriteResult WithPlayerWrite(const std::string& uid, const PlayerWrite& fn);
  // Sets player columns named ?2 and ?3 by sql (uid ?1, updated_at ?4).
  WriteResult UpdatePlayer(const std::string& sql, const std::string& uid,
                           const std::optional<std::string>& a,
                           const std::optional<std::string>& b = std::nullopt);

  std::unique_ptr<Database> db_;
  std::atomic<std::chrono::seconds::rep> refundAfter_{600};
  // SQLite: concurrent writes committed together (one writer at a time there). PostgreSQL
  // runs writes side by side, each in its own transaction.
  std::unique_ptr<GroupCommit> group_;
};

// The current local time as the save slots show it: "2024-05-01 13:45:07".
std::string NowText();

}  // namespace server
