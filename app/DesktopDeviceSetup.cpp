/*
 * Builds the desktop device from the game's setup: data folder, browser, network and clipboard
 * options, plus a language that replaces the system's when one was given.
 */
#include "app/GameSetup.h"
#include "engine/core/App.h"
#include "engine/platform/DesktopDevice.h"

namespace velmora {

namespace {

// The desktop device with the language of --lang instead of the system's.
class ChosenLanguageDevice : public engine::DesktopDevice {
 public:
  ChosenLanguageDevice(Options options, std::string lang)
      : DesktopDevice(std::move(options)), lang_(std::move(lang)) {}
  std::string SystemLanguage() const override {
    return lang_.empty() ? DesktopDevice::SystemLanguage() : lang_;
  }

 private:
  std::string lang_;
};

}  // namespace

std::shared_ptr<engine::Device> MakeDevice(engine::App& app, const GameSetup& setup) {
  engine::DesktopDevice::Options device;
  device.dataFolder = app.dataDir();
  device.launchBrowser = setup.openLinksInBrowser;
  if (!setup.networkUp) device.reachable = false;
  // The lambda holds app by reference, so app has to outlive any call the device makes to it.
  device.onQuit = [&app] { app.Quit(); };
  device.clipboard = setup.clipboard;
  return std::make_shared<ChosenLanguageDevice>(device, setup.lang);
}

}  // namespace velmora
