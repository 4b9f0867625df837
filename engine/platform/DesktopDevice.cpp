/*
 * Answers the game's questions to the device on a desktop: data folder, identifier, network,
 * language, links, installed apps, clipboard and quitting. The constructor settles the folder and
 * identifier; the other methods look at the system when called. Several entries in options_
 * replace a system lookup or switch off an outside effect.
 */
#include "engine/platform/DesktopDevice.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "engine/core/Files.h"
#include "engine/core/LocalFiles.h"
#include "engine/core/Log.h"
#include "engine/platform/DesktopEntries.h"

extern char** environ;

namespace engine {
namespace {

std::filesystem::path DefaultDataFolder(const std::string& appName) {
  // A relative XDG_DATA_HOME is ignored, as the XDG rules ask; without a usable HOME either, the
  // folder lands in the temp directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
    return std::filesystem::path(xdg) / appName;
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / appName;
  return std::filesystem::temp_directory_path() / appName;
}

}  // namespace

DesktopDevice::DesktopDevice(Options options) : options_(std::move(options)) {
  dataFolder_ =
      options_.dataFolder.empty() ? DefaultDataFolder(options_.appName) : options_.dataFolder;
  // Needs dataFolder_, so it must come after the assignment above.
  identifier_ = KeptDeviceIdentifier(dataFolder_);
}

bool DesktopDevice::IsInternetReachable() const {
  if (options_.reachable) return *options_.reachable;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
    // An interface may carry no address, so the null test must precede reading sa_family.
    if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK)) continue;
    if (!(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING)) continue;
    // Any running non-loopback interface with an IP address counts; no traffic is sent, so true
    // does not prove that a server answers.
    found = a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6;
  }
  freeifaddrs(list);
  return found;
}

std::string DesktopDevice::SystemLanguage() const {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    std::string code(value);
    // "de_DE.UTF-8" becomes "de", and a LANGUAGE list such as "fr:en" gives its first entry, "fr".
    code = code.substr(0, code.find_first_of("_.:@"));
    // "C.UTF-8" was cut to "C" above; it ends the search, even if a later variable names a
    // language.
    if (code == "C" || code == "POSIX") return "en";
    if (code.size() >= 2) return code;
  }
  return "en";
}

bool DesktopDevice::OpenLink(std::string_view url) {
  if (!IsWebLink(url)) {
    Log::Warning("refused to open a link that is not http or https");
    return false;
  }
  // Recorded before the launch, so the list also holds links when launchBrowser is off or xdg-open
  // fails to start.
  openedLinks_.emplace_back(url);
  if (!options_.launchBrowser) return true;
  // No shell: the link is one argument of xdg-open.
  std::string program = "xdg-open";
  std::string link(url);
  char* argv[] = {program.data(), link.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    Log::Warning("could not start xdg-open");
    return false;
  }
  // The child must be waited for or it stays a zombie; a detached thread does so without blocking
  // the caller. True means only that xdg-open started.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

bool DesktopDevice::IsAppInstalled(std::string_view packageId) const {
  std::vector<std::filesystem::path> dirs =
      options_.applicationDirs.empty() ? XdgApplicationDirs() : options_.applicationDirs;
  std::string path;
  if (options_.searchPath) {
    path = *options_.searchPath;
  } else if (const char* env = std::getenv("PATH")) {
    path = env;
  }
  return IsLaunchableDesktopApp(packageId, dirs, path);
}

bool DesktopDevice::CopyToClipboard(std::string_view text) {
  clipboardText_ = std::string(text);
  return options_.clipboard ? options_.clipboard(text) : true;
}

void DesktopDevice::Quit() {
  // Set before the callback, so onQuit already sees the request.
  quitRequested_ = true;
  if (options_.onQuit) options_.onQuit();
}

}  // namespace engine
