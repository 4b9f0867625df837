#include "app/XdgDirs.h"

#include <cstdlib>

namespace velmora {

Environment ProcessEnvironment() {
  return [](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
  };
}

XdgDirs FindXdgDirs(const Environment& env) {
  std::filesystem::path home;
  if (auto h = env("HOME"); h && !h->empty()) home = *h;
  // Relative XDG values are invalid and ignored, as the base directory rules say.
  // Without a home folder, everything goes under ./.velmora.
  auto base = [&](const char* name, const char* underHome, const char* bare) {
    if (auto v = env(name); v && !v->empty() && std::filesystem::path(*v).is_absolute())
      return std::filesystem::path(*v) / "velmora";
    if (home.empty()) return std::filesystem::path(".velmora") / bare;
    return home / underHome / "velmora";
  };
  return {base("XDG_CONFIG_HOME", ".config", "config"),
          base("XDG_DATA_HOME", ".local/share", "data"),
          base("XDG_STATE_HOME", ".local/state", "state")};
}

}  // namespace velmora
