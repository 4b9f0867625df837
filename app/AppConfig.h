#pragma once
// The program's settings: defaults, then the config file (config.json in the XDG config
// folder, or --config FILE / $VELMORA_CONFIG), then the environment ($VELMORA_API_BASE, ...),
// then the command line, each overriding the one before.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/XdgDirs.h"

namespace velmora {

struct AppConfig {
  // Server bases, each ending in "/". An empty game API base starts the embedded server.
  std::string apiBase;
  std::string assetBase;
  std::string sisterBase;
  std::string faqLink;               // empty: the game's own (on the game API's host)
  std::filesystem::path dataDir;     // the player's data folder
  std::filesystem::path logFile;     // in the XDG state folder
  std::filesystem::path contentDir;  // built sample content for the embedded server
  std::string lang;                  // overrides the system language ("ko", "en", ...)

  bool headless = false;
  std::filesystem::path screenshot;    // render offscreen and write this PNG
  int frames = 120;                    // frames to run before the screenshot
  std::filesystem::path contactSheet;  // play offscreen and keep every screen in this folder
  bool autoplay = false;
  std::vector<int> answers;     // --autoplay=2,1: answers to pick, in order (then 1)
  bool autoplayStrict = false;  // a stuck screen or an unfinished play fails the run
  std::string exitOnScene;
  double maxSeconds = 0;                  // game seconds a headless run may take; 0: no limit
  int windowWidth = 0, windowHeight = 0;  // 0: fitted to the display
  bool fullScreen = false;                // "fullscreen": "on"
  std::filesystem::path configFile;       // the config file read (or the one to write)
  bool help = false;
};

struct ConfigResult {
  AppConfig config;
  std::string error;               // empty when the settings are usable
  std::vector<std::string> notes;  // what was read from where, for the log
};

ConfigResult LoadConfig(const std::vector<std::string>& args, const Environment& env);

std::string UsageText();

// "http://host:8080/x" -> "http://host:8080/x/"; nullopt unless an http or https URL.
std::optional<std::string> NormalizeBase(const std::string& url);

}  // namespace velmora
