#pragma once
// The desktop's application entries (XDG desktop files): whether an app, named by its desktop
// file id ("com.quenwick.diary" for com.quenwick.diary.desktop), is installed and can be
// launched, i.e. its entry is an application that is not hidden and its program is found.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// $XDG_DATA_HOME/applications (default ~/.local/share/applications), then each of
// $XDG_DATA_DIRS (default /usr/local/share:/usr/share) + /applications, in precedence order.
std::vector<std::filesystem::path> XdgApplicationDirs();

// The program an entry launches: the first word of Exec (double quotes and their escapes
// undone), when the text is an application entry that is not hidden; nothing otherwise.
struct DesktopEntryProgram {
  std::string exec;     // the program of Exec
  std::string tryExec;  // TryExec when given: it must be found too
};
std::optional<DesktopEntryProgram> ReadDesktopEntry(std::string_view text);

// A program name found as an executable file: an absolute path as it is, a bare name in one of
// the folders of searchPath (a PATH-style list).
bool IsExecutableFound(const std::string& program, std::string_view searchPath);

// The first entry named <id>.desktop in dirs decides (an earlier folder hides a later one).
bool IsLaunchableDesktopApp(std::string_view id, const std::vector<std::filesystem::path>& dirs,
                            std::string_view searchPath);

}  // namespace engine
