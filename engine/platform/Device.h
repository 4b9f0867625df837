#pragma once
// What the game asks of the device it runs on. Provided through App::services().
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Device {
 public:
  virtual ~Device() = default;

  // Stable for this device and installation; never the raw machine identifier.
  virtual std::string UniqueIdentifier() const = 0;
  virtual bool IsInternetReachable() const = 0;
  // The installed build's version: a plain decimal such as "1.0".
  virtual std::string AppVersion() const = 0;
  // Language code of the system, e.g. "ko" or "en".
  virtual std::string SystemLanguage() const = 0;
  // The persistent, per-installation data folder.
  virtual std::filesystem::path DataFolder() const = 0;
  // Opens an http or https link in the browser; anything else is refused (false).
  virtual bool OpenLink(std::string_view url) = 0;
  // Whether an app with this package id is installed and can be launched.
  virtual bool IsAppInstalled(std::string_view packageId) const = 0;
  // Puts the text on the system clipboard; false when it could not.
  virtual bool CopyToClipboard(std::string_view text) = 0;
  virtual void Quit() = 0;
};

// The device identifier is a random value of 32 hex digits, made on the first start and kept
// in this file of the data folder, readable by its owner only: nobody else on the machine can
// read or compute it, and each OS user (each data folder) is a device of its own.
inline constexpr const char* kDeviceIdFile = "device_id";
// The identifier kept in the folder's device identifier file (kDeviceIdFile), or a new random
// one that is kept there from now on.
std::string KeptDeviceIdentifier(const std::filesystem::path& folder);

// True for an absolute http:// or https:// link with a host and no control characters or
// spaces, the only links the game hands to a browser.
bool IsWebLink(std::string_view url);

}  // namespace engine
