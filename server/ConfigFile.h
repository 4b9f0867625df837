#pragma once

#include <map>
#include <string>

namespace server {

// The server's config file (e.g. /etc/velmora-server/server.conf): one "name = value" per line,
// '#' starts a comment, blank lines are ignored. The names are the long options of
// `velmora-server serve` without their dashes ("content", "db", "port", ...).
struct ConfigFile {
  std::map<std::string, std::string> values;
  std::string error;  // empty when the file was read whole
};

// Reads path; a name outside known, a line without '=', or a name given twice is an error that
// names the line.
ConfigFile ReadConfigFile(const std::string& path, const std::map<std::string, bool>& known);

}  // namespace server
