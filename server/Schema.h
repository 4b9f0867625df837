#pragma once

#include <string>
#include <vector>

#include "server/Database.h"

namespace server {

// The database schema as a list of migrations: migration i brings a database of schema
// version i to version i + 1 (SQLite's user_version; PostgreSQL's schema_version table).
// Never edit a released migration; append a new one, for both backends.
const std::vector<std::string>& SchemaMigrations(Backend backend);

}  // namespace server
