#pragma once
// A database schema written once and rendered for either backend: tables with their columns
// and keys, indexes, and the few statements the two dialects spell differently (triggers).
//
//   Table players{"players", {{"uid", Sql::Text, "PRIMARY KEY"}, ...}};
//   RenderSql({players, Index{...}}, Backend::Postgres)   // "CREATE TABLE players (...);..."
#include <string>
#include <variant>
#include <vector>

#include "server/Database.h"

namespace server {

// Column types, by what they hold; each dialect writes them its own way.
enum class Sql {
  Text,    // TEXT
  Int,     // INTEGER on both
  BigInt,  // INTEGER on SQLite (always 64 bits there), BIGINT on PostgreSQL
  Id,      // a generated row id, the primary key: SQLite's rowid, PostgreSQL's identity
};

struct Column {
  std::string name;
  Sql type;
  std::string constraints;  // "NOT NULL DEFAULT 0 CHECK (...)", the same on both
};

struct Table {
  std::string name;
  std::vector<Column> columns;
  std::string primaryKey = "";  // "uid, slot_index" for a key of several columns; none when empty
  // Rows listed in insertion order: SQLite has its rowid for that; on PostgreSQL the table
  // carries a generated seq column (Connection::InsertionOrder).
  bool insertionOrder = false;
};

struct Index {
  std::string name;
  std::string table;
  std::string columns;  // "uid, at"
  std::string where;    // a partial index's condition; empty for a whole one
};

// Statements the dialects write differently, each in its own words.
struct Dialects {
  std::string sqlite;
  std::string postgres;
};

using SchemaItem = std::variant<Table, Index, Dialects>;

// The items' SQL for a backend, one statement after another, each ending in ";\n".
std::string RenderSql(const std::vector<SchemaItem>& items, Backend backend);

}  // namespace server
