#pragma once
// Puts the game into an App: the desktop's platform services (device, local account, push,
// audio), the built-in resources, the game's scenes with their server settings, and the
// first scene.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class App;
class AudioDevice;
class Device;
class Display;
}  // namespace engine

namespace velmora {

struct GameSetup {
  std::string apiBase, assetBase, sisterBase;       // each ending in "/"
  std::string lang;                                 // empty: the system's
  std::string faqLink;                              // empty: the one on the API's host
  std::filesystem::path builtInPuppet;              // the "W" bundle file; empty: none
  bool openLinksInBrowser = true;                   // off for headless runs
  std::shared_ptr<engine::AudioDevice> audio;       // null: silence
  std::function<bool(std::string_view)> clipboard;  // the window's; unset: kept in the device
  std::shared_ptr<engine::Display> display;         // the window's; null: a headless one
  // Whether the game's network is there; false when the embedded server could not start.
  bool networkUp = true;
};

void InstallGame(engine::App& app, const GameSetup& setup);
// InstallGame in two steps, for a start that reads the built-in resources while the embedded
// server is still starting: the resources need only setup.builtInPuppet.
void InstallBuiltInResources(engine::App& app, const GameSetup& setup);
void InstallServicesAndScenes(engine::App& app, const GameSetup& setup);

// The device the game runs on: the desktop's, or the browser's in the web build (each build
// links one of the two).
std::shared_ptr<engine::Device> MakeDevice(engine::App& app, const GameSetup& setup);

// The server root of a game API base: "http://h:1/_API/velmora/" -> "http://h:1/".
std::string ServerRootOf(const std::string& apiBase);

}  // namespace velmora
