#pragma once

#include <string>
#include <vector>

namespace server {

// The database schema as a list of migrations: migration i brings a database of schema
// version i to version i + 1 (SQLite's user_version). Never edit a released migration;
// append a new one.
const std::vector<std::string>& SchemaMigrations();

}  // namespace server
