#pragma once
// The device in a web browser: the identifier and the player's files live in the page's
// persistent storage (the data folder is kept in IndexedDB), links open in a new tab.
#include <string>

#include "engine/platform/Device.h"

namespace engine {

class WebDevice : public Device {
 public:
  struct Options {
    std::string version = "1.0";
    std::filesystem::path dataFolder;  // the folder kept in the browser's storage
    std::string lang;                  // empty: the browser's language
  };
  explicit WebDevice(Options options);

  std::string UniqueIdentifier() const override { return identifier_; }
  bool IsInternetReachable() const override;
  std::string AppVersion() const override { return options_.version; }
  std::string SystemLanguage() const override;
  std::filesystem::path DataFolder() const override { return options_.dataFolder; }
  bool OpenLink(std::string_view url) override;
  // A page cannot ask which apps a phone has installed.
  bool IsAppInstalled(std::string_view) const override { return false; }
  bool CopyToClipboard(std::string_view text) override;
  // A page cannot close its tab; the game stays where it is.
  void Quit() override {}

 private:
  Options options_;
  std::string identifier_;
};

}  // namespace engine
