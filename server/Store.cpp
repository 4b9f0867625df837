#include "server/Store.h"

#include <chrono>
#include <ctime>
#include <sstream>
#include <thread>

#include "server/GroupCommit.h"
#include "server/Limits.h"
#include "server/Printable.h"
#include "server/Schema.h"

namespace server {

namespace {

// A write that keeps losing to concurrent ones gives up after this many tries.
constexpr int kWriteAttempts = 8;

// These texts are stored in uid_lists and seeded_uids, and StandingOf spells 'blocked' out in its
// SQL, so changing one here means changing that query and the stored rows too.
const char* ListName(UidList list) {
  return list == UidList::Blocked ? "blocked" : "testers";
}

// Records a change of the balance with the balance it left, in the caller's transaction.
void LogCoinChange(Connection& conn, const std::string& uid, int64_t delta,
                   const std::string& reason, const std::string& at) {
  // The balance is read back from players by the insert itself, so the coins must be updated
  // before this runs. With 100 coins and a spend of 30, the update leaves 70 and the row gets
  // delta -30, balance 70. An unknown uid selects no row and so logs nothing.
  auto log = conn.Prepare(
      "INSERT INTO coin_log (uid, delta, balance, reason, at) "
      "SELECT uid, ?2, coins, ?3, ?4 FROM players WHERE uid = ?1");
  log.Bind(1, uid).Bind(2, delta).Bind(3, reason).Bind(4, at).Run();
}

// Spends and what they bought. A spend is logged with the reason "spend"; the purchase that
// follows it (a slot, an episode) renames its oldest unmatched spend of the price to
// "spend: " + what. A purchase refused because a racing one got there first gives back the
// newest unmatched spend of the price made after the winner's.
void MatchSpend(Connection& conn, const std::string& uid, int64_t price, const std::string& what) {
  // Something free has no spend to look for.
  if (price <= 0) return;
  // With no waiting spend the inner SELECT gives NULL, "id = NULL" holds for no row, and the
  // update changes nothing without an error. A caller that must insist on payment has to check
  // first, as BuyItem does with HasUnmatchedSpend.
  auto match = conn.Prepare(
      "UPDATE coin_log SET reason = ?3 WHERE id = (SELECT id FROM coin_log WHERE uid = ?1 AND "
      "reason = 'spend' AND delta = ?2 ORDER BY id LIMIT 1)");
  // Spends are logged with a negative delta, so a price of 30 looks for -30.
  match.Bind(1, uid).Bind(2, -price).Bind(3, "spend: " + what).Run();
}

// Works from log ids. Say the winner's spend of 30 has id 7 and was renamed by MatchSpend, and the
// loser's spend of 30 has id 9 and still reads "spend": 9 is above 7, so it is given back. An
// unmatched spend with id 5 would be left alone, since it was made before the winning purchase.
// Without any row matching winnerPattern, MAX(id) is NULL, the comparison holds for nothing and no
// coins move. The caller must return Ok afterwards, or the refund is rolled back.
void GiveBackRacingSpend(Connection& conn, const std::string& uid, int64_t price,
                         const std::string& winnerPattern, const std::string& why) {
  if (price <= 0) return;
  auto find = conn.Prepare(
      "SELECT id FROM coin_log WHERE uid = ?1 AND reason = 'spend' AND delta = ?2 AND id > "
      "(SELECT MAX(id) FROM coin_log WHERE uid = ?1 AND reason LIKE ?3) ORDER BY id DESC LIMIT 1");
  find.Bind(1, uid).Bind(2, -price).Bind(3, winnerPattern);
  if (!find.Step()) return;  // nothing was spent for this one
  int64_t id = find.Int(0);
  // Finishes the select before other statements are prepared, as WithPlayerWrite does with its
  // lock.
  find.Run();
  // Once renamed, the row no longer reads "spend", so it can neither pay for a later purchase nor
  // be given back a second time.
  auto mark = conn.Prepare("UPDATE coin_log SET reason = ?2 WHERE id = ?1");
  mark.Bind(1, id).Bind(2, "spend: given back").Run();
  std::string now = NowText();
  auto refund =
      conn.Prepare("UPDATE players SET coins = coins + ?2, updated_at = ?3 WHERE uid = ?1");
  refund.Bind(1, uid).Bind(2, price).Bind(3, now).Run();
  // The original negative row stays and a positive one is added: -30 and then +30, so the deltas
  // still account for the balance.
  LogCoinChange(conn, uid, price, "given back: " + why, now);
}

// The local time of a moment as the coin log writes it.
std::string TimeText(std::chrono::system_clock::time_point at) {
  std::time_t t = std::chrono::system_clock::to_time_t(at);
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// Whether a spend of the price is waiting for the purchase it pays for.
bool HasUnmatchedSpend(Connection& conn, const std::string& uid, int64_t price) {
  // Uses the same uid, reason and delta conditions as MatchSpend. Both run in one transaction with
  // the player's row locked, so a yes here means MatchSpend finds a row to rename. Keep the two
  // conditions alike.
  auto s = conn.Prepare(
      "SELECT 1 FROM coin_log WHERE uid = ?1 AND reason = 'spend' AND delta = ?2 LIMIT 1");
  s.Bind(1, uid).Bind(2, -price);
  return s.Step();
}

// Reads by position, so the column numbers must follow the order of kSaveColumns; a query that
// puts another column first would shift every field.
SaveRecord ReadSave(const Statement& s) {
  SaveRecord r;
  r.slotIndex = static_cast<int>(s.Int(0));
  r.story = s.Text(1);
  r.ch = static_cast<int>(s.Int(2));
  r.ep = static_cast<int>(s.Int(3));
  r.title = s.Text(4);
  r.location = s.Int(5);
  r.chName = s.Text(6);
  r.curPlace = s.Text(7);
  r.curScript = s.Text(8);
  r.curBg = s.Text(9);
  r.curSound = s.Text(10);
  r.curSub = s.Text(11);
  r.curCh = s.Text(12);
  r.curClothes = s.Text(13);
  r.lang = s.Text(14);
  r.saveTime = s.Text(15);
  return r;
}

// The order is shared by ReadSave and PutSave. Because PutSave binds uid as ?1, column n here is
// parameter n + 2 there: slot_index is column 0 and ?2, save_time is column 15 and ?17. A new
// column has to be added to this list, to ReadSave, and to the placeholders, the update list and
// the binds of PutSave.
const char* kSaveColumns =
    "slot_index, story, ch, ep, title, location, ch_name, cur_place, cur_script, cur_bg, "
    "cur_sound, cur_sub, cur_ch, cur_clothes, lang, save_time";

// Takes the connection instead of acquiring one, so that Describe can call it inside its own read
// transaction; ReadInList, ReadSaves and ReadRewards do the same.
std::optional<Player> ReadPlayer(Connection& conn, const std::string& uid) {
  // The push token itself is not read out, just whether one is stored.
  auto s = conn.Prepare(
      "SELECT uid, last_name, fuid, gid, coins, slots, version, "
      "CASE WHEN push_token IS NULL THEN 0 ELSE 1 END, created_at FROM players WHERE uid = ?1");
  s.Bind(1, uid);
  if (!s.Step()) return std::nullopt;
  Player p;
  p.uid = s.Text(0);
  p.lastName = s.Text(1);
  p.fuid = s.Text(2);
  // A NULL gid stays distinct from an empty one.
  p.gid = s.OptionalText(3);
  p.coins = s.Int(4);
  p.slots = static_cast<int>(s.Int(5));
  p.version = s.Text(6);
  p.hasPushToken = s.Int(7) != 0;
  p.createdAt = s.Text(8);
  return p;
}

bool ReadInList(Connection& conn, UidList list, const std::string& uid) {
  auto s = conn.Prepare("SELECT 1 FROM uid_lists WHERE list = ?1 AND uid = ?2");
  s.Bind(1, ListName(list)).Bind(2, uid);
  return s.Step();
}

std::vector<SaveRecord> ReadSaves(Connection& conn, const std::string& uid) {
  std::vector<SaveRecord> saves;
  // Ordering by slot_index puts the automatic slot, -1, ahead of the manual ones.
  auto s = conn.Prepare(std::string("SELECT ") + kSaveColumns +
                        " FROM saves WHERE uid = ?1 ORDER BY slot_index");
  s.Bind(1, uid);
  while (s.Step()) saves.push_back(ReadSave(s));
  return saves;
}

std::vector<std::string> ReadRewards(Connection& conn, const std::string& uid) {
  std::vector<std::string> items;
  // The ordering term is supplied by the connection, so this text does not tie the query to one
  // backend.
  auto s = conn.Prepare("SELECT item FROM free_rewards WHERE uid = ?1 ORDER BY " +
                        std::string(conn.InsertionOrder()));
  s.Bind(1, uid);
  while (s.Step()) items.push_back(s.Text(0));
  return items;
}

}  // namespace

std::string NowText() {
  return TimeText(std::chrono::system_clock::now());
}

// Turns a StorageError while opening or migrating into an error result. After this point the
// methods let StorageError reach their callers.
engine::Result<std::unique_ptr<Store>> Store::Open(const std::string& location) {
  try {
    // The constructor is private, which rules out std::make_unique.
    return std::unique_ptr<Store>(new Store(Database::Open(location, SchemaMigrations)));
  } catch (const StorageError& e) {
    return engine::Error(e.what());
  }
}

Store::Store(std::unique_ptr<Database> db) : db_(std::move(db)) {
  if (db_->backend() == Backend::Sqlite) group_ = std::make_unique<GroupCommit>(*db_);
}

Store::~Store() = default;

WriteResult Store::RunWrite(const Write& fn) {
  if (group_) {
    for (int attempt = 1;; ++attempt) {
      try {
        return group_->Run(fn);
      } catch (const StorageError& e) {
        if (!e.Retryable() || attempt == kWriteAttempts) throw;
        std::this_thread::sleep_for(std::chrono::milliseconds(attempt));
      }
    }
  }
  auto conn = db_->Acquire();
  for (int attempt = 1;; ++attempt) {
    try {
      Transaction tx(*conn, TxKind::Write);
      WriteResult result = fn(*conn);
      if (result == WriteResult::Ok) tx.Commit();
      return result;
    } catch (const StorageError& e) {
      if (!e.Retryable() || attempt == kWriteAttempts || conn->Broken()) throw;
      // Let the transaction that won finish before trying again.
      std::this_thread::sleep_for(std::chrono::milliseconds(attempt));
    }
  }
}

WriteResult Store::WithPlayerWrite(const std::string& uid, const PlayerWrite& fn) {
  return RunWrite([&](Connection& conn) {
    // ForUpdate supplies the backend's own locking clause. The lock is what lets fn check a value
    // and then write on the strength of it.
    auto lock = conn.Prepare("SELECT coins, slots FROM players WHERE uid = ?1" +
                             std::string(conn.ForUpdate()));
    lock.Bind(1, uid);
    if (!lock.Step()) return WriteResult::NoPlayer;
    // A copy taken before fn runs: it does not follow the updates fn makes.
    LockedPlayer player{lock.Int(0), static_cast<int>(lock.Int(1))};
    lock.Run();  // done with the statement before fn prepares others
    return fn(conn, player);
  });
}

// ---- players ----

std::optional<Player> Store::GetPlayer(const std::string& uid) {
  auto conn = db_->Acquire();
  return ReadPlayer(*conn, uid);
}

WriteResult Store::CreatePlayer(const NewPlayer& player) {
  // There is no row to lock yet, so this uses RunWrite directly and lets the conflict on uid
  // decide between two simultaneous signups.
  return RunWrite([&](Connection& conn) {
    std::string now = NowText();
    // slots is not listed and so takes the column's default. ?7 is used twice, giving a new player
    // equal created_at and updated_at.
    auto insert = conn.Prepare(
        "INSERT INTO players (uid, last_name, fuid, gid, coins, version, created_at, updated_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?7) ON CONFLICT (uid) DO NOTHING");
    insert.Bind(1, player.uid)
        .Bind(2, player.lastName)
        .Bind(3, player.fuid)
        .BindOptional(4, player.gid)
        .Bind(5, player.coins)
        .Bind(6, player.version)
        .Bind(7, now)
        .Run();
    if (conn.Changes() != 1) return WriteResult::Refused;  // the uid exists
    // The opening balance is its own first change, so ?2 fills both columns: a start of 500 logs
    // delta 500, balance 500. The row is written for a start of 0 too.
    auto log = conn.Prepare(
        "INSERT INTO coin_log (uid, delta, balance, reason, at) "
        "VALUES (?1, ?2, ?2, 'signup', ?3)");
    log.Bind(1, player.uid).Bind(2, player.coins).Bind(3, now).Run();
    return WriteResult::Ok;
  });
}

// sql must use the fixed numbering ?1 uid, ?2 a, ?3 b, ?4 time. The values are bound and not
// joined into the text. An absent a or b is bound as NULL, so a statement that names its column
// clears it.
WriteResult Store::UpdatePlayer(const std::string& sql, const std::string& uid,
                                const std::optional<std::string>& a,
                                const std::optional<std::string>& b) {
  return WithPlayerWrite(uid, [&](Connection& conn, const LockedPlayer&) {
    auto stmt = conn.Prepare(sql);
    stmt.Bind(1, uid).BindOptional(2, a).BindOptional(3, b).Bind(4, NowText()).Run();
    return WriteResult::Ok;
  });
}

WriteResult Store::SetVersion(const std::string& uid, const std::string& version) {
  return UpdatePlayer("UPDATE players SET version = ?2, updated_at = ?4 WHERE uid = ?1", uid,
                      version);
}

// Replaces both ids together: calling it without a gid sets the stored gid to NULL and does not
// keep the earlier one.
WriteResult Store::SetAccount(const std::string& uid, const std::string& fuid,
                              const std::optional<std::string>& gid) {
  return UpdatePlayer("UPDATE players SET fuid = ?2, gid = ?3, updated_at = ?4 WHERE uid = ?1", uid,
                      fuid, gid);
}

WriteResult Store::SetPushToken(const std::string& uid, const std::string& token) {
  return UpdatePlayer("UPDATE players SET push_token = ?2, updated_at = ?4 WHERE uid = ?1", uid,
                      token);
}

WriteResult Store::SetName(const std::string& uid, const std::string& name) {
  return UpdatePlayer("UPDATE players SET last_name = ?2, updated_at = ?4 WHERE uid = ?1", uid,
                      name);
}

WriteResult Store::ChangeName(const std::string& uid, const std::string& name, int64_t price) {
  RefundUnclaimedSpends(uid);
  return WithPlayerWrite(uid, [&](Connection& conn, const LockedPlayer&) {
    auto set = conn.Prepare("UPDATE players SET last_name = ?2, updated_at = ?3 WHERE uid = ?1");
    set.Bind(1, uid).Bind(2, name).Bind(3, NowText()).Run();
    // The spend made for it is claimed, so it is not given back later as unclaimed.
    if (HasUnmatchedSpend(conn, uid, price)) MatchSpend(conn, uid, price, "name");
    return WriteResult::Ok;
  });
}

// ---- coins ----

std::optional<int64_t> Store::Coins(const std::string& uid) {
  RefundUnclaimedSpends(uid);
  auto conn = db_->Acquire();
  auto s = conn->Prepare("SELECT coins FROM players WHERE uid = ?1");
  s.Bind(1, uid);
  if (!s.Step()) return std::nullopt;
  return s.Int(0);
}

WriteResult Store::SpendCoins(const std::string& uid, int64_t amount, const std::string& reason) {
  // A negative amount would turn the subtraction into a gift: -50 passes "coins >= -50" and adds
  // 50. This check comes before the player is looked up, so an unknown uid is also Refused here
  // and not NoPlayer.
  if (amount <= 0) return WriteResult::Refused;
  return WithPlayerWrite(uid, [&](Connection& conn, const LockedPlayer&) {
    // The condition on the balance is part of the write itself: a short balance changes no row.
    std::string now = NowText();
    auto spend = conn.Prepare(
        "UPDATE players SET coins = coins - ?2, updated_at = ?3 WHERE uid = ?1 AND coins >= ?2");
    spend.Bind(1, uid).Bind(2, amount).Bind(3, now).Run();
    // The row is known to exist and is locked, so no change here means the balance was short.
    if (conn.Changes() != 1) return WriteResult::Refused;
    // For a purchase to find this row later, the reason must be exactly "spend"; any other text is
    // a plain deduction that no purchase matches.
    LogCoinChange(conn, uid, -amount, reason, now);
    return WriteResult::Ok;
  });
}

WriteResult Store::GrantCoins(const std::string& uid, int64_t amount, const std::string& reason,
                              const CoinWitness& witness) {
  return WithPlayerWrite(uid, [&](Connection& conn, const LockedPlayer& player) {
    std::string now = NowText();
    auto grant = conn.Prepare(
        "UPDATE players SET coins = coins + ?2, updated_at = ?3 "
        "WHERE uid = ?1 AND coins + ?2 >= 0 AND coins + ?2 <= ?4");
    grant.Bind(1, uid).Bind(2, amount).Bind(3, now).Bind(4, kMaxCoins).Run();
    if (conn.Changes() != 1) return WriteResult::Refused;
    LogCoinChange(conn, uid, amount, reason, now);
    if (witness) witness(conn, player.coins, player.coins + amount);
    return WriteResult::Ok;
  });
}

int64_t Store::RefundUnclaimedSpends(const std::string& uid) {
  const std::string cutoff =
      TimeText(std::chrono::system_clock::now() - std::chrono::seconds(refundAfter_.load()));
  const char* kStale =
      "SELECT id, delta FROM coin_log WHERE uid = ?1 AND reason = 'spend' AND at <= ?2 ORDER BY id";
  {
    // Most reads find nothing to give back: no write transaction for them.
    auto conn = db_->Acquire();
    auto any = conn->Prepare(kStale);
    any.Bind(1, uid).Bind(2, cutoff);
    if (!any.Step()) return 0;
  }
  int64_t refunded = 0;
  WithPlayerWrite(uid, [&](Connection& conn, const LockedPlayer&) {
    refunded = 0;
    std::vector<std::pair<int64_t, int64_t>> stale;  // coin log id, amount spent
    auto find = conn.Prepare(kStale);
    find.Bind(1, uid).Bind(2, cutoff);
    while (find.Step()) stale.emplace_back(find.Int(0), -find.Int(1));
    std::string now = NowText();
    for (const auto& [id, amount] : stale) {
      auto mark = conn.Prepare("UPDATE coin_log SET reason = 'spend: refunded' WHERE id = ?1");
      mark.Bind(1, id).Run();
      auto back =
          conn.Prepare("UPDATE players SET coins = coins + ?2, updated_at = ?3 WHERE uid = ?1");
      back.Bind(1, uid).Bind(2, amount).Bind(3, now).Run();
      LogCoinChange(conn, uid, amount, "refund: spend " + std::to_string(id) + " unclaimed", now);
      refunded += amount;
    }
    return WriteResult::Ok;
  });
  return refunded;
}

WriteResult Store::GrantOfferwall(const std::string& uid, int64_t points, int64_t txid) {
  return WithPlayerWrite(uid, [&](Connection& conn, const LockedPlayer&) {
    std::string now = NowText();
    auto once = conn.Prepare(
        "INSERT INTO offerwall_grants (txid, uid, points, at) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT DO NOTHING");
    once.Bind(1, txid).Bind(2, uid).Bind(3, points).Bind(4, now).Run();
    if (conn.Changes() != 1) {
      // Granted before (a replayed or retried postback): the same grant answers Ok again.
      auto before = conn.Prepare("SELECT uid, points FROM offerwall_grants WHERE txid = ?1");
      before.Bind(1, txid);
      if (!before.Step()) return WriteResult::Refused;
      return before.Text(0) == uid && before.Int(1) == points ? WriteResult::Ok
                                                              : WriteResult::Refused;
    }
    auto grant = conn.Prepare(
        "UPDATE players SET coins = coins + ?2, updated_at = ?3 WHERE uid = ?1 "
        "AND coins + ?2 <= ?4");
    grant.Bind(1, uid).Bind(2, points).Bind(3, now).Bind(4, kMaxCoins).Run();
    if (conn.Changes() != 1) return WriteResult::Refused;
    LogCoinChange(conn, uid, points, "offerwall " + std::to_string(txid), now);
    return WriteResult::Ok;
  });
}

// ---- episodes ----

std::set<std::pair<int, int>> Store::OpenedEpisodes(const std::string& uid,
                                                    const std::string& story) {
  std::set<std::pair<int, int>> opened;
  auto conn = db_->Acquire();
  // The language is left out, so an episode opened in one language counts as opened in the others.
  auto s = conn->Prepare("SELECT ch, ep FROM opened_episodes WHERE uid = ?1 AND story = ?2");
  s.Bind(1, uid).Bind(2, story);
  while (s.Step()) opened.emplace(static_cast<int>(s.Int(0)), static_cast<int>(s.Int(1)));
  return opened;
}

bool Store::IsOpened(const std::string& uid, const std::string& story, int ch, int ep) {
  auto conn = db_->Acquire();
  auto s = conn->Prepare(
      "SELECT 1 FROM opened_episodes WHERE uid = ?1 AND story = ?2 AND ch = ?3 AND ep = ?4");
  s.Bind(1, uid).Bind(2, story).Bind(3, ch).Bind(4, ep);
  return s.Step();
}

WriteResult Store::OpenEpisode(const std::string& uid, const std::string& story, int ch, int ep,
                               const std::string& lang, int64_t price) {
  if (price > 0) RefundUnclaimedSpends(uid);
  return WithPlayerWrite(uid, [&](Connection& conn, const LockedPlayer&) {
    const std::string what =
        "episode " + story + "/" + std::to_string(ch) + "/" + std::to_string(ep);
    if (price > 0 && !HasUnmatchedSpend(conn, uid, price)) {
      // Nothing is opened that was not paid for; an episode open already stays open.
      auto open = conn.Prepare(
          "SELECT 1 FROM opened_episodes WHERE uid = ?1 AND story = ?2 AND ch = ?3 AND ep = ?4");
      open.Bind(1, uid).Bind(2, story).Bind(3, ch).Bind(4, ep);
      return open.Step() ? WriteResult::Ok : WriteResult::Refused;
    }
    auto s = conn.Prepare(
        "INSERT INTO opened_episodes (uid, story, ch, ep, lang, opened_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT DO NOTHING");
    s.Bind(1, uid).Bind(2, story).Bind(3, ch).Bind(4, ep).Bind(5, lang).Bind(6, NowText()).Run();
    if (conn.Changes() == 1)
      MatchSpend(conn, uid, price, what);
    else
      GiveBackRacingSpend(conn, uid, price, "spend: " + what, what + " was open already");
    return WriteResult::Ok;
  });
}

// ---- gallery ----

std::set<std::string> Store::UnlockedIllustrations(const std::string& uid, int ch) {
  std::set<std::string> names;
  auto conn = db_->Acquire();
  auto s = conn->Prepare("SELECT illustration FROM gallery WHERE uid = ?1 AND ch = ?2");
  s.Bind(1, uid).Bind(2, ch);
  while (s.Step()) names.insert(s.Text(0));
  return names;
}

WriteResult Store::UnlockIllustration(const std::string& uid, int ch, const std::string& name) {
  return WithPlayerWrite(uid, [&](Connection& conn, const LockedPlayer&) {
    // Unlocking again is Ok and keeps the first unlocked_at.
    auto s = conn.Prepare(
        "INSERT INTO gallery (uid, ch, illustration, unlocked_at) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT DO NOTHING");
    s.Bind(1, uid).Bind(2, ch).Bind(3, name).Bind(4, NowText()).Run();
    return WriteResult::Ok;
  });
}

// ---- saves ----

WriteResult Store::PutSave(const std::string& uid, const SaveRecord& r) {
  return WithPlayerWrite(uid, [&](Connection& conn, const LockedPlayer& player) {
    // The slot count comes from the locked row. A player with 2 slots may write -1, 0 and 1, and 2
    // is refused; kMaxSlots still bounds the index when the owned count is larger.
    if (r.slotIndex < -1 || r.slotIndex >= player.slots || r.slotIndex >= kMaxSlots) {
      return WriteResult::Refused;
    }
    // A slot holds one save, so writing to a used slot replaces its contents whole.
    auto s = conn.Prepare(
        std::string("INSERT INTO saves (uid, ") + kSaveColumns +
        ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17) "
        "ON CONFLICT (uid, slot_index) DO UPDATE SET story = excluded.story, ch = excluded.ch, "
        "ep = excluded.ep, title = excluded.title, location = excluded.location, "
        "ch_name = excluded.ch_name, cur_place = excluded.cur_place, "
        "cur_script = excluded.cur_script, cur_bg = excluded.cur_bg, "
        "cur_sound = excluded.cur_sound, cur_sub = excluded.cur_sub, cur_ch = excluded.cur_ch, "
        "cur_clothes = excluded.cur_clothes, lang = excluded.lang, "
        "save_time = excluded.save_time");
    // The last parameter is the store's own clock: whatever the caller put in r.saveTime is
    // ignored.
    s.Bind(1, uid)
        .Bind(2, r.slotIndex)
        .Bind(3, r.story)
        .Bind(4, r.ch)
        .Bind(5, r.ep)
        .Bind(6, r.title)
        .Bind(7, r.location)
        .Bind(8, r.chName)
        .Bind(9, r.curPlace)
        .Bind(10, r.curScript)
        .Bind(11, r.curBg)
        .Bind(12, r.curSound)
        .Bind(13, r.curSub)
        .Bind(14, r.curCh)
        .Bind(15, r.curClothes)
        .Bind(16, r.lang)
        .Bind(17, NowText())
        .Run();
    return WriteResult::Ok;
  });
}

std::optional<SaveRecord> Store::GetSave(const std::string& uid, int slotIndex) {
  auto conn = db_->Acquire();
  auto s = conn->Prepare(std::string("SELECT ") + kSaveColumns +
                         " FROM saves WHERE uid = ?1 AND slot_index = ?2");
  s.Bind(1, uid).Bind(2, slotIndex);
  // An empty slot and an unknown player look the same to the caller.
  if (!s.Step()) return std::nullopt;
  return ReadSave(s);
}

std::vector<SaveRecord> Store::ListSaves(const std::string& uid) {
  auto conn = db_->Acquire();
  return ReadSaves(*conn, uid);
}

std::optional<int> Store::AddSlot(const std::string& uid, int limit, int64_t price) {
  if (price > 0) RefundUnclaimedSpends(uid);
  int slots = 0;
  bool full = false;
  WriteResult result = WithPlayerWrite(uid, [&](Connection& conn, const LockedPlayer& player) {
    if (player.slots >= limit) {
      // Refused, but what is given back must be committed.
      full = true;
      GiveBackRacingSpend(conn, uid, price, "spend: slot %", "the slots were full");
      return WriteResult::Ok;
    }
    // No slot that was not paid for.
    if (price > 0 && !HasUnmatchedSpend(conn, uid, price)) return WriteResult::Refused;
    auto add = conn.Prepare("UPDATE players SET slots = slots + 1, updated_at = ?2 WHERE uid = ?1");
    add.Bind(1, uid).Bind(2, NowText()).Run();
    slots = player.slots + 1;
    MatchSpend(conn, uid, price, "slot " + std::to_string(slots));
    return WriteResult::Ok;
  });
  if (result != WriteResult::Ok || full) return std::nullopt;
  return slots;
}

// ---- wardrobe ----

std::vector<std::string> Store::OwnedItems(const std::string& uid, int ch,
                                           const std::string& category) {
  std::vector<std::string> items;
  auto conn = db_->Acquire();
  auto s = conn->Prepare(
      "SELECT item FROM wardrobe WHERE uid = ?1 AND ch = ?2 AND category = ?3 ORDER BY " +
      std::string(conn->InsertionOrder()));
  s.Bind(1, uid).Bind(2, ch).Bind(3, category);
  while (s.Step()) items.push_back(s.Text(0));
  return items;
}

WriteResult Store::BuyItem(const std::string& uid, int ch, const std::string& category,
                           const std::string& item, int64_t price) {
  if (price > 0) RefundUnclaimedSpends(uid);
  return WithPlayerWrite(uid, [&](Connection& conn, const LockedPlayer&) {
    std::string what = "wardrobe " + category + " " + std::to_string(ch) + " " + item;
    auto owned = conn.Prepare(
        "SELECT 1 FROM wardrobe WHERE uid = ?1 AND ch = ?2 AND category = ?3 AND item = ?4");
    owned.Bind(1, uid).Bind(2, ch).Bind(3, category).Bind(4, item);
    if (owned.Step()) {
      // Bought before (a racing tap, a stale list): a spend made for it since goes back.
      GiveBackRacingSpend(conn, uid, price, "spend: " + what, what + " was owned already");
      return WriteResult::Ok;
    }
    // Nothing is owned that was not paid for: a refused or missing spend records nothing.
    if (price > 0 && !HasUnmatchedSpend(conn, uid, price)) return WriteResult::Refused;
    MatchSpend(conn, uid, price, what);
    auto s = conn.Prepare(
        "INSERT INTO wardrobe (uid, ch, category, item, price, bought_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    s.Bind(1, uid).Bind(2, ch).Bind(3, category).Bind(4, item).Bind(5, price).Bind(6, NowText());
    s.Run();
    return WriteResult::Ok;
  });
}

// ---- free-app rewards ----

std::vector<std::string> Store::RewardedItems(const std::string& uid) {
  auto conn = db_->Acquire();
  return ReadRewards(*conn, uid);
}

WriteResult Store::ClaimReward(const std::string& uid, const std::string& item, int64_t coins) {
  return WithPlayerWrite(uid, [&](Connection& conn, const LockedPlayer&) {
    std::string now = NowText();
    // Inserting the claim first makes it the test for a repeat: a second claim adds no row and
    // stops before coins are touched.
    auto claim = conn.Prepare(
        "INSERT INTO free_rewards (uid, item, coins, granted_at) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT DO NOTHING");
    claim.Bind(1, uid).Bind(2, item).Bind(3, coins).Bind(4, now).Run();
    if (conn.Changes() != 1) return WriteResult::Refused;  // claimed before
    auto grant = conn.Prepare(
        "UPDATE players SET coins = coins + ?2, updated_at = ?3 WHERE uid = ?1 "
        "AND coins + ?2 <= ?4");
    grant.Bind(1, uid).Bind(2, coins).Bind(3, now).Bind(4, kMaxCoins).Run();
    // Refusing at the ceiling also rolls back the claim above, so the reward is not used up and
    // can be claimed once the balance has room.
    if (conn.Changes() != 1) return WriteResult::Refused;
    LogCoinChange(conn, uid, coins, "free app " + item, now);
    return WriteResult::Ok;
  });
}

// ---- admin lists ----

Store::Standing Store::StandingOf(const std::string& uid) {
  auto conn = db_->Acquire();
  // One statement answers both questions from the same state of the tables. A uid may be blocked
  // without having a player.
  auto s = conn->Prepare(
      "SELECT (SELECT COUNT(*) FROM players WHERE uid = ?1), "
      "(SELECT COUNT(*) FROM uid_lists WHERE list = 'blocked' AND uid = ?1)");
  s.Bind(1, uid);
  // A SELECT of two counts yields one row even when both are 0, so no row is treated as a database
  // failure.
  if (!s.Step()) throw StorageError("no answer to the standing of a player");
  return {s.Int(0) != 0, s.Int(1) != 0};
}

bool Store::InList(UidList list, const std::string& uid) {
  auto conn = db_->Acquire();
  return ReadInList(*conn, list, uid);
}

std::vector<std::string> Store::ListUids(UidList list) {
  std::vector<std::string> uids;
  auto conn = db_->Acquire();
  auto s = conn->Prepare("SELECT uid FROM uid_lists WHERE list = ?1 ORDER BY " +
                         std::string(conn->InsertionOrder()));
  s.Bind(1, ListName(list));
  while (s.Step()) uids.push_back(s.Text(0));
  return uids;
}

bool Store::AddToList(UidList list, const std::string& uid, const ListWitness& witness) {
  RunWrite([&](Connection& conn) {
    auto s =
        conn.Prepare("INSERT INTO uid_lists (list, uid) VALUES (?1, ?2) ON CONFLICT DO NOTHING");
    s.Bind(1, ListName(list)).Bind(2, uid).Run();
    if (witness) witness(conn, conn.Changes() == 0, true);
    return WriteResult::Ok;
  });
  return true;
}

bool Store::RemoveFromList(UidList list, const std::string& uid, const ListWitness& witness) {
  RunWrite([&](Connection& conn) {
    auto s = conn.Prepare("DELETE FROM uid_lists WHERE list = ?1 AND uid = ?2");
    s.Bind(1, ListName(list)).Bind(2, uid).Run();
    if (witness) witness(conn, conn.Changes() == 1, false);
    return WriteResult::Ok;
  });
  return true;
}

bool Store::SeedList(UidList list, const std::vector<std::string>& uids) {
  // Marks and list entries are committed together. Otherwise a failure between the two inserts
  // could leave a uid marked as seeded yet absent from the list, and later runs would skip it.
  RunWrite([&](Connection& conn) {
    for (const auto& uid : uids) {
      auto seed = conn.Prepare(
          "INSERT INTO seeded_uids (list, uid) VALUES (?1, ?2) ON CONFLICT DO NOTHING");
      seed.Bind(1, ListName(list)).Bind(2, uid).Run();
      if (conn.Changes() != 1) continue;  // seeded before: leave the list as the admin left it
      // The uid may be listed already because an admin added it before it was first seeded, so a
      // conflict is normal here.
      auto add =
          conn.Prepare("INSERT INTO uid_lists (list, uid) VALUES (?1, ?2) ON CONFLICT DO NOTHING");
      add.Bind(1, ListName(list)).Bind(2, uid).Run();
    }
    return WriteResult::Ok;
  });
  return true;
}

// ---- error logs ----

bool Store::AddErrorLog(const std::string& uid, const std::string& service,
                        const std::string& text) {
  auto conn = db_->Acquire();
  auto s = conn->Prepare("INSERT INTO error_logs (uid, service, text, at) VALUES (?1, ?2, ?3, ?4)");
  s.Bind(1, uid).Bind(2, service).Bind(3, text).Bind(4, NowText()).Run();
  return true;
}

std::vector<Store::ErrorLog> Store::ErrorLogs() {
  std::vector<ErrorLog> logs;
  auto conn = db_->Acquire();
  // Returns the whole table, oldest entry first.
  auto s = conn->Prepare("SELECT uid, service, text, at FROM error_logs ORDER BY id");
  while (s.Step()) logs.push_back({s.Text(0), s.Text(1), s.Text(2), s.Text(3)});
  return logs;
}

// ---- admin summary ----

std::optional<std::string> Store::Describe(const std::string& uid) {
  // One snapshot: every section shows the player as of the same moment.
  auto conn = db_->Acquire();
  // The sections below must use this connection through the Read helpers. Calling public methods
  // such as GetPlayer would acquire a connection of their own and read outside this snapshot.
  Transaction tx(*conn, TxKind::Read);
  auto player = ReadPlayer(*conn, uid);
  if (!player) return std::nullopt;
  std::ostringstream out;
  out << "uid:       " << player->uid << "\n"
      << "name:      " << Printable(player->lastName) << "\n"
      << "coins:     " << player->coins << "\n"
      << "slots:     " << player->slots << "\n"
      << "fuid:      " << Printable(player->fuid) << "\n"
      << "gid:       " << (player->gid ? Printable(*player->gid) : "(none)") << "\n"
      << "version:   " << Printable(player->version) << "\n"
      << "push:      " << (player->hasPushToken ? "registered" : "none") << "\n"
      << "since:     " << Printable(player->createdAt) << "\n"
      << "blocked:   " << (ReadInList(*conn, UidList::Blocked, uid) ? "yes" : "no") << "\n"
      << "tester:    " << (ReadInList(*conn, UidList::Testers, uid) ? "yes" : "no") << "\n";
  out << "opened:   ";
  {
    // The braces end each statement's life before the next section prepares its own.
    auto s = conn->Prepare(
        "SELECT story, ch, ep FROM opened_episodes WHERE uid = ?1 ORDER BY story, ch, ep");
    s.Bind(1, uid);
    while (s.Step()) out << " " << Printable(s.Text(0)) << "/" << s.Int(1) << "/" << s.Int(2);
  }
  out << "\nsaves:\n";
  for (const auto& save : ReadSaves(*conn, uid)) {
    out << "  slot " << save.slotIndex << ": " << Printable(save.story) << "/" << save.ch << "/"
        << save.ep << " line " << save.location << " (" << Printable(save.chName) << ", "
        << Printable(save.saveTime) << ")\n";
  }
  std::string order(conn->InsertionOrder());
  out << "wardrobe: ";
  {
    auto s = conn->Prepare("SELECT item FROM wardrobe WHERE uid = ?1 ORDER BY " + order);
    s.Bind(1, uid);
    while (s.Step()) out << " " << Printable(s.Text(0));
  }
  out << "\ngallery:  ";
  {
    auto s = conn->Prepare("SELECT ch, illustration FROM gallery WHERE uid = ?1 ORDER BY " + order);
    s.Bind(1, uid);
    while (s.Step()) out << " " << s.Int(0) << ":" << Printable(s.Text(1));
  }
  out << "\nrewards:  ";
  for (const auto& item : ReadRewards(*conn, uid)) out << " " << Printable(item);
  out << "\ncoin log:\n";
  {
    // The newest 20 changes, latest first; ids give the order even where two rows share the same
    // second.
    auto s = conn->Prepare(
        "SELECT at, delta, balance, reason FROM coin_log WHERE uid = ?1 ORDER BY id DESC "
        "LIMIT 20");
    s.Bind(1, uid);
    while (s.Step()) {
      // A negative number brings its own sign, so just the others get a "+": a spend of 30 from
      // 100 prints "-30 -> 70".
      out << "  " << Printable(s.Text(0)) << " " << (s.Int(1) >= 0 ? "+" : "") << s.Int(1) << " -> "
          << s.Int(2) << " (" << Printable(s.Text(3)) << ")\n";
    }
  }
  tx.Commit();
  return out.str();
}

}  // namespace server
