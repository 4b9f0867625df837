#include "server/Schema.h"

namespace server {

namespace {

// Each migration is written once per backend; both lists always have the same length, and
// migration i means the same change on both.
const std::vector<std::string> kSqlite = {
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
    // 1 -> 2: offerwall grants, one per withdrawal of the offerwall service.
    R"sql(
CREATE TABLE offerwall_grants (
  txid   INTEGER PRIMARY KEY,
  uid    TEXT NOT NULL REFERENCES players(uid) ON DELETE CASCADE,
  points INTEGER NOT NULL,
  at     TEXT NOT NULL
);
)sql",
    // 2 -> 3: the operators' console: operators and their sessions, the audit log (kept
    // whole: the database itself refuses to change or remove an entry), the game's notices as
    // operators set them, and uploaded banner pictures (base64 text, portable to both engines).
    R"sql(
CREATE TABLE operators (
  name          TEXT PRIMARY KEY,
  password_hash TEXT NOT NULL,
  created_at    TEXT NOT NULL
);
CREATE TABLE operator_sessions (
  token_hash TEXT PRIMARY KEY,
  operator   TEXT NOT NULL REFERENCES operators(name) ON DELETE CASCADE,
  csrf       TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  seen_at    INTEGER NOT NULL
);
CREATE TABLE sign_in_failures (
  key      TEXT PRIMARY KEY,
  failures INTEGER NOT NULL,
  last_at  INTEGER NOT NULL
);
CREATE TABLE audit_log (
  id           INTEGER PRIMARY KEY,
  at           TEXT NOT NULL,
  operator     TEXT NOT NULL,
  action       TEXT NOT NULL,
  target       TEXT NOT NULL,
  before_value TEXT NOT NULL,
  after_value  TEXT NOT NULL,
  note         TEXT NOT NULL
);
CREATE TABLE game_settings (
  name  TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
CREATE TABLE banner_pictures (
  name       TEXT PRIMARY KEY,
  type       TEXT NOT NULL,
  data       TEXT NOT NULL,
  created_at TEXT NOT NULL
);
CREATE TRIGGER audit_log_no_update BEFORE UPDATE ON audit_log
BEGIN SELECT RAISE(ABORT, 'the audit log is never changed'); END;
CREATE TRIGGER audit_log_no_delete BEFORE DELETE ON audit_log
BEGIN SELECT RAISE(ABORT, 'the audit log is never changed'); END;
)sql",
};

// SQLite orders rows by their rowid; PostgreSQL tables that are listed in insertion order
// carry a seq column for the same purpose (Connection::InsertionOrder).
const std::vector<std::string> kPostgres = {
    // 0 -> 1: the first schema.
    R"sql(
CREATE TABLE players (
  uid        TEXT PRIMARY KEY,
  last_name  TEXT NOT NULL,
  fuid       TEXT NOT NULL DEFAULT '',
  gid        TEXT,
  coins      BIGINT NOT NULL DEFAULT 0 CHECK (coins >= 0),
  slots      INTEGER NOT NULL DEFAULT 2 CHECK (slots >= 0 AND slots <= 20),
  version    TEXT NOT NULL DEFAULT '',
  push_token TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE TABLE coin_log (
  id       BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  uid      TEXT NOT NULL REFERENCES players(uid) ON DELETE CASCADE,
  delta    BIGINT NOT NULL,
  balance  BIGINT NOT NULL,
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
  location    BIGINT NOT NULL,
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
  seq          BIGINT GENERATED ALWAYS AS IDENTITY,
  PRIMARY KEY (uid, ch, illustration)
);
CREATE TABLE wardrobe (
  uid       TEXT NOT NULL REFERENCES players(uid) ON DELETE CASCADE,
  ch        INTEGER NOT NULL,
  category  TEXT NOT NULL,
  item      TEXT NOT NULL,
  price     BIGINT NOT NULL,
  bought_at TEXT NOT NULL,
  seq       BIGINT GENERATED ALWAYS AS IDENTITY,
  PRIMARY KEY (uid, ch, category, item)
);
CREATE TABLE free_rewards (
  uid        TEXT NOT NULL REFERENCES players(uid) ON DELETE CASCADE,
  item       TEXT NOT NULL,
  coins      BIGINT NOT NULL,
  granted_at TEXT NOT NULL,
  seq        BIGINT GENERATED ALWAYS AS IDENTITY,
  PRIMARY KEY (uid, item)
);
CREATE TABLE uid_lists (
  list TEXT NOT NULL CHECK (list IN ('blocked', 'testers')),
  uid  TEXT NOT NULL,
  seq  BIGINT GENERATED ALWAYS AS IDENTITY,
  PRIMARY KEY (list, uid)
);
CREATE TABLE seeded_uids (
  list TEXT NOT NULL,
  uid  TEXT NOT NULL,
  PRIMARY KEY (list, uid)
);
CREATE TABLE error_logs (
  id      BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  uid     TEXT NOT NULL,
  service TEXT NOT NULL,
  text    TEXT NOT NULL,
  at      TEXT NOT NULL
);
)sql",
    // 1 -> 2: offerwall grants, one per withdrawal of the offerwall service.
    R"sql(
CREATE TABLE offerwall_grants (
  txid   BIGINT PRIMARY KEY,
  uid    TEXT NOT NULL REFERENCES players(uid) ON DELETE CASCADE,
  points BIGINT NOT NULL,
  at     TEXT NOT NULL
);
)sql",
    // 2 -> 3: the operators' console: operators and their sessions, the audit log (kept
    // whole: the database itself refuses to change or remove an entry), the game's notices as
    // operators set them, and uploaded banner pictures (base64 text, portable to both engines).
    R"sql(
CREATE TABLE operators (
  name          TEXT PRIMARY KEY,
  password_hash TEXT NOT NULL,
  created_at    TEXT NOT NULL
);
CREATE TABLE operator_sessions (
  token_hash TEXT PRIMARY KEY,
  operator   TEXT NOT NULL REFERENCES operators(name) ON DELETE CASCADE,
  csrf       TEXT NOT NULL,
  created_at BIGINT NOT NULL,
  seen_at    BIGINT NOT NULL
);
CREATE TABLE sign_in_failures (
  key      TEXT PRIMARY KEY,
  failures INTEGER NOT NULL,
  last_at  BIGINT NOT NULL
);
CREATE TABLE audit_log (
  id           BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  at           TEXT NOT NULL,
  operator     TEXT NOT NULL,
  action       TEXT NOT NULL,
  target       TEXT NOT NULL,
  before_value TEXT NOT NULL,
  after_value  TEXT NOT NULL,
  note         TEXT NOT NULL
);
CREATE TABLE game_settings (
  name  TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
CREATE TABLE banner_pictures (
  name       TEXT PRIMARY KEY,
  type       TEXT NOT NULL,
  data       TEXT NOT NULL,
  created_at TEXT NOT NULL
);
CREATE FUNCTION audit_log_kept() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN RAISE EXCEPTION 'the audit log is never changed'; END $$;
CREATE TRIGGER audit_log_no_change BEFORE UPDATE OR DELETE ON audit_log
  FOR EACH ROW EXECUTE FUNCTION audit_log_kept();
CREATE TRIGGER audit_log_no_truncate BEFORE TRUNCATE ON audit_log
  FOR EACH STATEMENT EXECUTE FUNCTION audit_log_kept();
)sql",
};

}  // namespace

const std::vector<std::string>& SchemaMigrations(Backend backend) {
  return backend == Backend::Sqlite ? kSqlite : kPostgres;
}

}  // namespace server
