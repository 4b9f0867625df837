/*
 * Holds the database schema as an ordered list of steps and turns it into SQL text for SQLite and
 * PostgreSQL. Steps describes the tables, indexes and triggers, Render passes each step through
 * RenderSql, and SchemaMigrations keeps one finished list for each backend. A step's place in the
 * list is the version it starts from, so inserting, removing or reordering steps would give
 * existing databases the wrong migration.
 */
#include "server/Schema.h"

#include "rules/GameRules.h"
#include "server/SchemaSql.h"

namespace server {

namespace {

// These strings and kAuditLogKept are built during static initialisation, so a static initialiser
// in another source file must not call SchemaMigrations: it could run before they exist.
const std::string kNotNull = "NOT NULL";
// Deleting a player also deletes the rows that carry this constraint, and a row for an unknown uid
// is refused. SQLite enforces this only on connections with foreign_keys switched on. The uid
// columns of error_logs, uid_lists and seeded_uids use kNotNull instead, so their rows may name a
// uid without a player and outlast one.
const std::string kPlayer = "NOT NULL REFERENCES players(uid) ON DELETE CASCADE";

// The condition follows the column name directly, so it must bring its own leading space:
// "slot_index" and " >= 0" give "NOT NULL CHECK (slot_index >= 0)". Nothing is escaped; pass only
// text fixed in the code.
std::string Bounds(const std::string& column, const std::string& condition) {
  return "NOT NULL CHECK (" + column + condition + ")";
}

// The audit log is kept whole: the database itself refuses to change or remove an entry.
const Dialects kAuditLogKept = {
    R"sql(CREATE TRIGGER audit_log_no_update BEFORE UPDATE ON audit_log
BEGIN SELECT RAISE(ABORT, 'the audit log is never changed'); END;
CREATE TRIGGER audit_log_no_delete BEFORE DELETE ON audit_log
BEGIN SELECT RAISE(ABORT, 'the audit log is never changed'); END;
)sql",
    R"sql(CREATE FUNCTION audit_log_kept() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN RAISE EXCEPTION 'the audit log is never changed'; END $$;
CREATE TRIGGER audit_log_no_change BEFORE UPDATE OR DELETE ON audit_log
  FOR EACH ROW EXECUTE FUNCTION audit_log_kept();
CREATE TRIGGER audit_log_no_truncate BEFORE TRUNCATE ON audit_log
  FOR EACH STATEMENT EXECUTE FUNCTION audit_log_kept();
)sql",
};

// Migration i brings a database of version i to i + 1. Each step is written once, for both
// backends; a released step is never edited, a change is a new step. The slot bounds are the
// game's rules: databases made before a change to them keep the old ones until a new step
// rebuilds the table.
std::vector<std::vector<SchemaItem>> Steps() {
  using rules::kAutoSlot;
  using rules::kManualSlots;
  // The first column name is missing because the players table writes "CHECK (slots" in front. The
  // upper bound is inclusive since this is a count: were kManualSlots 10, a player could have 0 to
  // 10 slots. The column's default of 2 must stay within the bounds, or inserts that rely on it
  // fail.
  const std::string slots = " >= 0 AND slots <= " + std::to_string(kManualSlots);
  // The upper bound is exclusive here since this is an index: were kManualSlots 10, the last
  // manual slot would be 9. The lower bound lets the automatic save in as well.
  const std::string slotIndex =
      " >= " + std::to_string(kAutoSlot) + " AND slot_index < " + std::to_string(kManualSlots);
  // Order within a step counts too: players and operators come before the tables that reference
  // them, and audit_log before its triggers. The keys decide what may exist once: opened_episodes
  // leaves lang out of its key, so an episode opened in one language cannot get a second row for
  // another, and txid admits one grant for each withdrawal. Columns with empty constraints, such
  // as gid and push_token, may be NULL.
  return {
      // 0 -> 1: the first schema.
      {
          Table{"players",
                {{"uid", Sql::Text, "PRIMARY KEY"},
                 {"last_name", Sql::Text, kNotNull},
                 {"fuid", Sql::Text, "NOT NULL DEFAULT ''"},
                 {"gid", Sql::Text, ""},
                 {"coins", Sql::BigInt, "NOT NULL DEFAULT 0 CHECK (coins >= 0)"},
                 {"slots", Sql::Int, "NOT NULL DEFAULT 2 CHECK (slots" + slots + ")"},
                 {"version", Sql::Text, "NOT NULL DEFAULT ''"},
                 {"push_token", Sql::Text, ""},
                 {"created_at", Sql::Text, kNotNull},
                 {"updated_at", Sql::Text, kNotNull}}},
          Table{"coin_log",
                {{"id", Sql::Id, ""},
                 {"uid", Sql::Text, kPlayer},
                 {"delta", Sql::BigInt, kNotNull},
                 {"balance", Sql::BigInt, kNotNull},
                 {"reason", Sql::Text, kNotNull},
                 {"at", Sql::Text, kNotNull}}},
          Index{"coin_log_uid", "coin_log", "uid", ""},
          Table{"opened_episodes",
                {{"uid", Sql::Text, kPlayer},
                 {"story", Sql::Text, kNotNull},
                 {"ch", Sql::Int, kNotNull},
                 {"ep", Sql::Int, kNotNull},
                 {"lang", Sql::Text, kNotNull},
                 {"opened_at", Sql::Text, kNotNull}},
                "uid, story, ch, ep"},
          Table{"saves",
                {{"uid", Sql::Text, kPlayer},
                 {"slot_index", Sql::Int, Bounds("slot_index", slotIndex)},
                 {"story", Sql::Text, kNotNull},
                 {"ch", Sql::Int, kNotNull},
                 {"ep", Sql::Int, kNotNull},
                 {"title", Sql::Text, kNotNull},
                 {"location", Sql::BigInt, kNotNull},
                 {"ch_name", Sql::Text, kNotNull},
                 {"cur_place", Sql::Text, kNotNull},
                 {"cur_script", Sql::Text, kNotNull},
                 {"cur_bg", Sql::Text, kNotNull},
                 {"cur_sound", Sql::Text, kNotNull},
                 {"cur_sub", Sql::Text, kNotNull},
                 {"cur_ch", Sql::Text, kNotNull},
                 {"cur_clothes", Sql::Text, kNotNull},
                 {"lang", Sql::Text, kNotNull},
                 {"save_time", Sql::Text, kNotNull}},
                "uid, slot_index"},
          Table{"gallery",
                {{"uid", Sql::Text, kPlayer},
                 {"ch", Sql::Int, kNotNull},
                 {"illustration", Sql::Text, kNotNull},
                 {"unlocked_at", Sql::Text, kNotNull}},
                "uid, ch, illustration",
                true},
          Table{"wardrobe",
                {{"uid", Sql::Text, kPlayer},
                 {"ch", Sql::Int, kNotNull},
                 {"category", Sql::Text, kNotNull},
                 {"item", Sql::Text, kNotNull},
                 {"price", Sql::BigInt, kNotNull},
                 {"bought_at", Sql::Text, kNotNull}},
                "uid, ch, category, item",
                true},
          Table{"free_rewards",
                {{"uid", Sql::Text, kPlayer},
                 {"item", Sql::Text, kNotNull},
                 {"coins", Sql::BigInt, kNotNull},
                 {"granted_at", Sql::Text, kNotNull}},
                "uid, item",
                true},
          Table{"uid_lists",
                {{"list", Sql::Text, "NOT NULL CHECK (list IN ('blocked', 'testers'))"},
                 {"uid", Sql::Text, kNotNull}},
                "list, uid",
                true},
          Table{"seeded_uids",
                {{"list", Sql::Text, kNotNull}, {"uid", Sql::Text, kNotNull}},
                "list, uid"},
          Table{"error_logs",
                {{"id", Sql::Id, ""},
                 {"uid", Sql::Text, kNotNull},
                 {"service", Sql::Text, kNotNull},
                 {"text", Sql::Text, kNotNull},
                 {"at", Sql::Text, kNotNull}}},
      },
      // 1 -> 2: offerwall grants, one per withdrawal of the offerwall service.
      {
          Table{"offerwall_grants",
                {{"txid", Sql::BigInt, "PRIMARY KEY"},
                 {"uid", Sql::Text, kPlayer},
                 {"points", Sql::BigInt, kNotNull},
                 {"at", Sql::Text, kNotNull}}},
      },
      // 2 -> 3: the operators' console: operators and their sessions, the audit log, the
      // game's notices as operators set them, and uploaded banner pictures (base64 text,
      // portable to both engines).
      {
          Table{"operators",
                {{"name", Sql::Text, "PRIMARY KEY"},
                 {"password_hash", Sql::Text, kNotNull},
                 {"created_at", Sql::Text, kNotNull}}},
          Table{"operator_sessions",
                {{"token_hash", Sql::Text, "PRIMARY KEY"},
                 {"operator", Sql::Text, "NOT NULL REFERENCES operators(name) ON DELETE CASCADE"},
                 {"csrf", Sql::Text, kNotNull},
                 {"created_at", Sql::BigInt, kNotNull},
                 {"seen_at", Sql::BigInt, kNotNull}}},
          Table{"sign_in_failures",
                {{"key", Sql::Text, "PRIMARY KEY"},
                 {"failures", Sql::Int, kNotNull},
                 {"last_at", Sql::BigInt, kNotNull}}},
          Table{"audit_log",
                {{"id", Sql::Id, ""},
                 {"at", Sql::Text, kNotNull},
                 {"operator", Sql::Text, kNotNull},
                 {"action", Sql::Text, kNotNull},
                 {"target", Sql::Text, kNotNull},
                 {"before_value", Sql::Text, kNotNull},
                 {"after_value", Sql::Text, kNotNull},
                 {"note", Sql::Text, kNotNull}}},
          Table{"game_settings",
                {{"name", Sql::Text, "PRIMARY KEY"}, {"value", Sql::Text, kNotNull}}},
          Table{"banner_pictures",
                {{"name", Sql::Text, "PRIMARY KEY"},
                 {"type", Sql::Text, kNotNull},
                 {"data", Sql::Text, kNotNull},
                 {"created_at", Sql::Text, kNotNull}}},
          kAuditLogKept,
      },
      // 3 -> 4: every balance read looks for the player's spends that no purchase claimed
      // (Store::RefundUnclaimedSpends); this finds them without walking the coin log.
      {
          Index{"coin_log_unclaimed", "coin_log", "uid, at", "reason = 'spend'"},
      },
  };
}

std::vector<std::string> Render(Backend backend) {
  std::vector<std::string> migrations;
  // Each step becomes exactly one string, however many statements it holds, so that index i of the
  // result is still the migration from version i.
  for (const auto& step : Steps()) migrations.push_back(RenderSql(step, backend));
  return migrations;
}

}  // namespace

const std::vector<std::string>& SchemaMigrations(Backend backend) {
  // Both lists are rendered on the first call, whichever backend asks. Initialisation of local
  // statics is thread-safe, and the lists last until the program ends, so callers may keep the
  // reference.
  static const std::vector<std::string> sqlite = Render(Backend::Sqlite);
  static const std::vector<std::string> postgres = Render(Backend::Postgres);
  // Any value other than Sqlite gets the PostgreSQL list; a third backend would need its own list
  // and a case here.
  return backend == Backend::Sqlite ? sqlite : postgres;
}

}  // namespace server
