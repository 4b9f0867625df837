/*
 * Holds the SQL that builds the tables, with many of the data's rules written as constraints. Most
 * tables hang off players by uid and lose their rows when the player is deleted. uid_lists,
 * seeded_uids and error_logs carry a uid without that reference, so they can name someone who has
 * no player row.
 */
#include "server/Schema.h"

namespace server {

// The list is built at the first call and lives until the program ends, so callers may keep the
// reference. An entry's position is its version number, so inserting or reordering entries would
// make existing databases skip or repeat steps.
const std::vector<std::string>& SchemaMigrations() {
  // Primary keys enforce the once-only rules: a second free_rewards row for the same uid and item
  // is refused. opened_episodes leaves lang out of its key, so an episode has one row per player
  // whatever the language. The CHECKs stop a balance below 0 and limit slot_index to -1 through
  // 19.
  static const std::vector<std::string> migrations = {
      // 0 -> 1: the first schema.
      R"sql(
CREATE TABLE players (
  uid        TEXT PRIMARY KEY,
  last_name  TEXT NOT NULL,
  fuid       TEXT NOT NULL DEFAULT '',
  gid        TEXT,
  coins      INTEGER NOT NULL DEFAULT 0 CHECK (coins >= 0),
  slots      INTEGER NOT NULL DEFAULT 2 CHECK (slots >= 0 AND slots <= 20),
  version    TEXT NOT NULL DEFAULT '',
  push_token TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE TABLE coin_log (
  id       INTEGER PRIMARY KEY,
  uid      TEXT NOT NULL REFERENCES players(uid) ON DELETE CASCADE,
  delta    INTEGER NOT NULL,
  balance  INTEGER NOT NULL,
  reason   TEXT NOT NULL,
  at       TEXT NOT NULL
);
CREATE INDEX coin_log_uid ON coin_log(uid);
CREATE TABLE opened_episodes (
  uid       TEXT NOT NULL REFERENCES players(uid) ON DELETE CASCADE,
  story     TEXT NOT NULL,
  ch        INTEGER NOT NULL,
  ep        INTEGER NOT NULL,
  lang      TEXT NOT NULL,
  opened_at TEXT NOT NULL,
  PRIMARY KEY (uid, story, ch, ep)
);
CREATE TABLE saves (
  uid         TEXT NOT NULL REFERENCES players(uid) ON DELETE CASCADE,
  slot_index  INTEGER NOT NULL CHECK (slot_index >= -1 AND slot_index < 20),
  story       TEXT NOT NULL,
  ch          INTEGER NOT NULL,
  ep          INTEGER NOT NULL,
  title       TEXT NOT NULL,
  location    INTEGER NOT NULL,
  ch_name     TEXT NOT NULL,
  cur_place   TEXT NOT NULL,
  cur_script  TEXT NOT NULL,
  cur_bg      TEXT NOT NULL,
  cur_sound   TEXT NOT NULL,
  cur_sub     TEXT NOT NULL,
  cur_ch      TEXT NOT NULL,
  cur_clothes TEXT NOT NULL,
  lang        TEXT NOT NULL,
  save_time   TEXT NOT NULL,
  PRIMARY KEY (uid, slot_index)
);
CREATE TABLE gallery (
  uid          TEXT NOT NULL REFERENCES players(uid) ON DELETE CASCADE,
  ch           INTEGER NOT NULL,
  illustration TEXT NOT NULL,
  unlocked_at  TEXT NOT NULL,
  PRIMARY KEY (uid, ch, illustration)
);
CREATE TABLE wardrobe (
  uid       TEXT NOT NULL REFERENCES players(uid) ON DELETE CASCADE,
  ch        INTEGER NOT NULL,
  category  TEXT NOT NULL,
  item      TEXT NOT NULL,
  price     INTEGER NOT NULL,
  bought_at TEXT NOT NULL,
  PRIMARY KEY (uid, ch, category, item)
);
CREATE TABLE free_rewards (
  uid        TEXT NOT NULL REFERENCES players(uid) ON DELETE CASCADE,
  item       TEXT NOT NULL,
  coins      INTEGER NOT NULL,
  granted_at TEXT NOT NULL,
  PRIMARY KEY (uid, item)
);
CREATE TABLE uid_lists (
  list TEXT NOT NULL CHECK (list IN ('blocked', 'testers')),
  uid  TEXT NOT NULL,
  PRIMARY KEY (list, uid)
);
CREATE TABLE seeded_uids (
  list TEXT NOT NULL,
  uid  TEXT NOT NULL,
  PRIMARY KEY (list, uid)
);
CREATE TABLE error_logs (
  id      INTEGER PRIMARY KEY,
  uid     TEXT NOT NULL,
  service TEXT NOT NULL,
  text    TEXT NOT NULL,
  at      TEXT NOT NULL
);
)sql",
  };
  return migrations;
}

}  // namespace server
