/*
 * Reads player data for display and changes nothing. ReadPlayerFile gathers all the tables for one
 * uid, and FindPlayers searches by uid or name; both build their players through the same column
 * list and row reader.
 */
#include "server/admin/PlayerFile.h"

namespace server::admin {

namespace {

// ReadPlayerRow reads these columns by position, so a column added or moved here must change there
// too.
constexpr const char* kPlayerColumns =
    "uid, last_name, fuid, gid, coins, slots, version, created_at";

Player ReadPlayerRow(const Statement& s) {
  Player p;
  p.uid = s.Text(0);
  p.lastName = s.Text(1);
  p.fuid = s.Text(2);
  // The only column read as optional, so a NULL gid stays distinct from an empty one.
  p.gid = s.OptionalText(3);
  p.coins = s.Int(4);
  p.slots = static_cast<int>(s.Int(5));
  p.version = s.Text(6);
  p.createdAt = s.Text(7);
  return p;
}

bool InList(Connection& conn, const char* list, const std::string& uid) {
  auto s = conn.Prepare("SELECT 1 FROM uid_lists WHERE list = ?1 AND uid = ?2");
  s.Bind(1, list).Bind(2, uid);
  return s.Step();
}

// A LIKE pattern that matches text anywhere, with the pattern characters in it taken as
// themselves.
std::string ContainsPattern(const std::string& text) {
  // The text "50%_a" becomes "%50\%\_a%". The backslash works only together with the ESCAPE clause
  // in FindPlayers.
  std::string pattern = "%";
  for (char c : text) {
    if (c == '%' || c == '_' || c == '\\') pattern += '\\';
    pattern += c;
  }
  return pattern + "%";
}

}  // namespace

std::optional<PlayerFile> ReadPlayerFile(Store& store, const std::string& uid) {
  // One read transaction spans all the queries, so the coin balance and the coin log, for example,
  // belong to the same moment.
  auto conn = store.database().Acquire();
  Transaction tx(*conn, TxKind::Read);
  PlayerFile f;
  {
    auto s =
        conn->Prepare(std::string("SELECT ") + kPlayerColumns + " FROM players WHERE uid = ?1");
    s.Bind(1, uid);
    // No player row ends the read here, even if other tables still hold rows for the uid.
    if (!s.Step()) return std::nullopt;
    f.player = ReadPlayerRow(s);
  }
  f.blocked = InList(*conn, "blocked", uid);
  f.tester = InList(*conn, "testers", uid);
  // This is a piece of SQL supplied by the connection, so it is joined into the ORDER BY text
  // below; a bound parameter would be taken as a constant and sort nothing.
  std::string order(conn->InsertionOrder());
  {
    // Descending id puts the newest change first, so the limit cuts off the oldest ones beyond
    // 200.
    auto s = conn->Prepare(
        "SELECT at, delta, balance, reason FROM coin_log WHERE uid = ?1 ORDER BY id DESC LIMIT "
        "200");
    s.Bind(1, uid);
    while (s.Step()) f.coinLog.push_back({s.Text(0), s.Int(1), s.Int(2), s.Text(3)});
  }
  {
    auto s = conn->Prepare(
        "SELECT story, ch, ep, lang, opened_at FROM opened_episodes WHERE uid = ?1 "
        "ORDER BY story, ch, ep");
    s.Bind(1, uid);
    while (s.Step()) f.opened.push_back({s.Text(0), s.Int(1), s.Int(2), s.Text(3), s.Text(4)});
  }
  {
    auto s = conn->Prepare(
        "SELECT slot_index, story, ch, ep, title, location, ch_name, cur_place, save_time "
        "FROM saves WHERE uid = ?1 ORDER BY slot_index");
    s.Bind(1, uid);
    // The numbers follow the order of the SELECT list above; change both together.
    while (s.Step()) {
      SaveRecord r;
      r.slotIndex = static_cast<int>(s.Int(0));
      r.story = s.Text(1);
      r.ch = static_cast<int>(s.Int(2));
      r.ep = static_cast<int>(s.Int(3));
      r.title = s.Text(4);
      r.location = s.Int(5);
      r.chName = s.Text(6);
      r.curPlace = s.Text(7);
      r.saveTime = s.Text(8);
      f.saves.push_back(std::move(r));
    }
  }
  {
    // Sorts by ch first; the insertion order only decides among illustrations with the same ch.
    auto s = conn->Prepare(
        "SELECT ch, illustration, unlocked_at FROM gallery WHERE uid = ?1 ORDER BY ch, " + order);
    s.Bind(1, uid);
    while (s.Step()) f.gallery.push_back({s.Int(0), s.Text(1), s.Text(2)});
  }
  {
    auto s = conn->Prepare(
        "SELECT ch, category, item, price, bought_at FROM wardrobe WHERE uid = ?1 ORDER BY " +
        order);
    s.Bind(1, uid);
    while (s.Step()) f.wardrobe.push_back({s.Int(0), s.Text(1), s.Text(2), s.Int(3), s.Text(4)});
  }
  {
    auto s = conn->Prepare(
        "SELECT item, coins, granted_at FROM free_rewards WHERE uid = ?1 ORDER BY " + order);
    s.Bind(1, uid);
    while (s.Step()) f.rewards.push_back({s.Text(0), s.Int(1), s.Text(2)});
  }
  tx.Commit();
  return f;
}

std::vector<Player> FindPlayers(Store& store, const std::string& query, size_t limit) {
  std::vector<Player> found;
  // An empty query would become the pattern "%%", which matches every name.
  if (query.empty()) return found;
  auto conn = store.database().Acquire();
  // The exact uid sorts as 0 and everything else as 1, so the limit cannot cut it off in favour of
  // name matches. After that come the newest players, with uid settling ties so that the order
  // stays the same between searches.
  auto s = conn->Prepare(std::string("SELECT ") + kPlayerColumns +
                         " FROM players WHERE uid = ?1 OR last_name LIKE ?2 ESCAPE '\\' "
                         "ORDER BY CASE WHEN uid = ?1 THEN 0 ELSE 1 END, created_at DESC, uid "
                         "LIMIT ?3");
  s.Bind(1, query).Bind(2, ContainsPattern(query)).Bind(3, static_cast<int64_t>(limit));
  while (s.Step()) found.push_back(ReadPlayerRow(s));
  return found;
}

}  // namespace server::admin
