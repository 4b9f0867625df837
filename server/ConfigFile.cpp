/*
 * Reads a settings file line by line into a map and stops at the first bad line, so values may be
 * partly filled whenever error is set.
 */
#include "server/ConfigFile.h"

#include <fstream>

namespace server {

namespace {

std::string Trim(const std::string& text) {
  // '\r' is trimmed too, so files with Windows line ends read the same.
  size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return {};
  size_t end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

}  // namespace

ConfigFile ReadConfigFile(const std::string& path, const std::map<std::string, bool>& known) {
  ConfigFile file;
  std::ifstream in(path);
  if (!in) {
    file.error = "cannot read the config file " + path;
    return file;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::string where = path + ":" + std::to_string(number) + ": ";
    // A '#' cuts the line wherever it stands, so no value can contain one.
    size_t hash = line.find('#');
    std::string text = Trim(hash == std::string::npos ? line : line.substr(0, hash));
    if (text.empty()) continue;
    size_t eq = text.find('=');
    if (eq == std::string::npos) {
      file.error = where + "expected name = value";
      return file;
    }
    std::string name = Trim(text.substr(0, eq));
    std::string value = Trim(text.substr(eq + 1));
    if (known.count(name) == 0) {
      file.error = where + "unknown setting " + name;
      return file;
    }
    if (!file.values.emplace(name, value).second) {
      file.error = where + name + " is set twice";
      return file;
    }
  }
  return file;
}

}  // namespace server
