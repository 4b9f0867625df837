/*
 * Decides whether a desktop app can be launched by finding its entry file, reading the program out
 * of it and looking for that program on disk. IsLaunchableDesktopApp ties the steps together: it
 * checks the id, takes the first matching file in the folder list, lets ReadDesktopEntry extract
 * the program names and passes them to IsExecutableFound. Nothing is started, and each failed step
 * simply answers no.
 */
#include "engine/platform/DesktopEntries.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Files.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxEntryBytes = 1 << 20;  // a desktop file is a few hundred bytes

// The carriage return is stripped at the end only, so files with CRLF line ends read the same as
// those with LF.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// The first argument of an Exec value: up to the first unquoted space; inside double quotes a
// backslash escapes the next character.
std::string FirstArgument(std::string_view exec) {
  std::string word;
  bool quoted = false;
  for (size_t i = 0; i < exec.size(); ++i) {
    char c = exec[i];
    if (quoted) {
      if (c == '"') {
        quoted = false;
      } else if (c == '\\' && i + 1 < exec.size()) {
        word += exec[++i];
      } else {
        word += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ' ' || c == '\t') {
      // Blanks before the first word are skipped because the word is still empty; the first blank
      // after it ends the scan. So "/opt/My App/run" in double quotes followed by %U gives /opt/My
      // App/run.
      if (!word.empty()) break;
    } else {
      word += c;
    }
  }
  return word;
}

// Desktop file ids the game asks about are package ids: letters, digits, '.', '_', '-'.
bool IsPlainId(std::string_view id) {
  // The id becomes part of a file name. Refusing a leading dot here and slashes below keeps the
  // lookup inside the given folders.
  if (id.empty() || id.size() > 255 || id.front() == '.') return false;
  for (char c : id) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

bool IsExecutableFile(const fs::path& file) {
  std::error_code ec;
  // The regular-file test is needed because access also grants X_OK for folders that may be
  // entered. The error code overload turns a missing file into false instead of an exception.
  return fs::is_regular_file(file, ec) && ::access(file.c_str(), X_OK) == 0;
}

}  // namespace

std::vector<fs::path> XdgApplicationDirs() {
  std::vector<fs::path> dirs;
  if (const char* home = std::getenv("XDG_DATA_HOME"); home && *home == '/')
    dirs.push_back(fs::path(home) / "applications");
  else if (const char* h = std::getenv("HOME"); h && *h)
    dirs.push_back(fs::path(h) / ".local/share/applications");
  const char* list = std::getenv("XDG_DATA_DIRS");
  std::string_view rest = list && *list ? list : "/usr/local/share:/usr/share";
  while (!rest.empty()) {
    size_t colon = rest.find(':');
    std::string_view dir = rest.substr(0, colon);
    // Empty and relative elements are dropped: "/a::b:/c" adds /a/applications and
    // /c/applications.
    if (!dir.empty() && dir.front() == '/') dirs.push_back(fs::path(dir) / "applications");
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return dirs;
}

std::optional<DesktopEntryProgram> ReadDesktopEntry(std::string_view text) {
  bool inEntry = false;
  bool application = false;
  bool hidden = false;
  DesktopEntryProgram program;
  std::istringstream lines{std::string(text)};
  for (std::string raw; std::getline(lines, raw);) {
    std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      // Any other group header switches reading off again, so the Exec of an extra action group
      // cannot replace the main one.
      inEntry = line == "[Desktop Entry]";
      continue;
    }
    if (!inEntry) continue;
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view key = Trim(line.substr(0, eq));
    std::string_view value = Trim(line.substr(eq + 1));
    // Keys are compared whole and case-sensitively, and when a key is repeated in the group, its
    // last value counts.
    if (key == "Type") application = value == "Application";
    if (key == "Hidden") hidden = value == "true";
    if (key == "Exec") program.exec = FirstArgument(value);
    if (key == "TryExec") program.tryExec = std::string(value);
  }
  if (!application || hidden || program.exec.empty()) return std::nullopt;
  return program;
}

bool IsExecutableFound(const std::string& program, std::string_view searchPath) {
  if (program.empty()) return false;
  // A name with a slash is never searched for in the path: "/usr/bin/foo" is tested directly,
  // while "bin/foo" is refused as relative to the working folder.
  if (program.find('/') != std::string::npos)
    return program.front() == '/' && IsExecutableFile(program);
  while (true) {
    size_t colon = searchPath.find(':');
    std::string_view dir = searchPath.substr(0, colon);
    // An empty PATH element would mean the working folder: never searched for an app.
    if (!dir.empty() && dir.front() == '/' && IsExecutableFile(fs::path(dir) / program))
      return true;
    if (colon == std::string_view::npos) return false;
    searchPath.remove_prefix(colon + 1);
  }
}

bool IsLaunchableDesktopApp(std::string_view id, const std::vector<fs::path>& dirs,
                            std::string_view searchPath) {
  if (!IsPlainId(id)) return false;
  const std::string fileName = std::string(id) + ".desktop";
  for (const auto& dir : dirs) {
    std::error_code ec;
    fs::path file = dir / fileName;
    if (!fs::is_regular_file(file, ec)) continue;
    // Checked before reading so that an oversized file is not loaded. If the size cannot be
    // determined, file_size returns the largest possible value, which also ends here with false.
    if (fs::file_size(file, ec) > kMaxEntryBytes) return false;
    auto program = ReadDesktopEntry(ReadFile(file).value_or(""));
    // From here on each outcome returns without trying later folders, so a hidden or broken entry
    // in the user's folder masks a working system-wide one. An unreadable file counts as empty
    // text and therefore as no entry.
    if (!program) return false;
    if (!program->tryExec.empty() && !IsExecutableFound(program->tryExec, searchPath)) return false;
    return IsExecutableFound(program->exec, searchPath);
  }
  return false;
}

}  // namespace engine
