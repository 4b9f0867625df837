#pragma once
// The XDG base folders for this program: config, data and state, each with "velmora/" at the
// end. An environment lookup is passed in so tests can run without touching the real ones.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace velmora {

using Environment = std::function<std::optional<std::string>(const std::string&)>;

// The process environment.
Environment ProcessEnvironment();

struct XdgDirs {
  std::filesystem::path config;  // $XDG_CONFIG_HOME/velmora or ~/.config/velmora
  std::filesystem::path data;    // $XDG_DATA_HOME/velmora  or ~/.local/share/velmora
  std::filesystem::path state;   // $XDG_STATE_HOME/velmora or ~/.local/state/velmora
};

XdgDirs FindXdgDirs(const Environment& env);

}  // namespace velmora
