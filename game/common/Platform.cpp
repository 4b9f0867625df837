/*
 * Looks the device up among the app's services on every call, so a missing one becomes a plain
 * false.
 */
#include "game/common/Platform.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"

namespace game {

engine::Device* GetDevice(engine::App& app) {
  return app.services().Get<engine::Device>();
}

bool IsInternetReachable(engine::App& app) {
  engine::Device* device = GetDevice(app);
  return device && device->IsInternetReachable();
}

bool OpenLink(engine::App& app, std::string_view url) {
  engine::Device* device = GetDevice(app);
  if (!device) {
    engine::Log::Warning("no device to open a link with");
    return false;
  }
  return device->OpenLink(url);
}

void QuitApp(engine::App& app) {
  if (engine::Device* device = GetDevice(app)) device->Quit();
  // Runs without a device too, so the app is told to quit either way.
  app.Quit();
}

}  // namespace game
