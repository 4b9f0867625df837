#pragma once
// The device on a Linux desktop.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Device.h"

namespace engine {

class DesktopDevice : public Device {
 public:
  struct Options {
    std::string appName = "velmora";  // names the data folder
    std::string version = "1.0";
    std::filesystem::path dataFolder;  // empty: $XDG_DATA_HOME/<appName> or ~/.local/share/...
    std::optional<bool> reachable;     // fixed answer instead of looking at the interfaces
    bool launchBrowser = true;         // false: links are only recorded (headless runs, tests)
    // Where the desktop's application entries are (empty: the XDG folders) and the program
    // search path (unset: $PATH), for the installed-app question.
    std::vector<std::filesystem::path> applicationDirs;
    std::optional<std::string> searchPath;
    // The system clipboard (the window's); unset: the text stays with the device (headless).
    std::function<bool(std::string_view)> clipboard;
    std::function<void()> onQuit;
  };
  explicit DesktopDevice(Options options);

  std::string UniqueIdentifier() const override { return identifier_; }
  bool IsInternetReachable() const override;
  std::string AppVersion() const override { return options_.version; }
  std::string SystemLanguage() const override;
  std::filesystem::path DataFolder() const override { return dataFolder_; }
  bool OpenLink(std::string_view url) override;
  bool IsAppInstalled(std::string_view packageId) const override;
  bool CopyToClipboard(std::string_view text) override;
  void Quit() override;

  const std::vector<std::string>& openedLinks() const { return openedLinks_; }
  bool quitRequested() const { return quitRequested_; }
  const std::string& clipboardText() const { return clipboardText_; }

 private:
  Options options_;
  std::string identifier_;
  std::filesystem::path dataFolder_;
  std::vector<std::string> openedLinks_;
  bool quitRequested_ = false;
  std::string clipboardText_;
};

// Hex SHA-256 of the bytes (64 digits).
std::string Sha256Hex(std::string_view bytes);

}  // namespace engine
