/*
 * Asks the device whether the app with the given bundle ID is installed, and turns a missing
 * device or a std::exception from the query into a logged false, so neither reaches the caller.
 */
#include "game/shop/FreeAppInstall.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "game/common/Platform.h"

namespace game {

bool FreeAppInstall::IsAppInstalled(engine::App& app, const std::string& bundleID) {
  engine::Device* device = GetDevice(app);
  if (!device) {
    engine::Log::Warning("exception no device");
    return false;
  }
  try {
    return device->IsAppInstalled(bundleID);
  } catch (const std::exception& e) {  // a file system error deep in the query
    engine::Log::Warning(engine::Cat("exception ", e.what()));
    return false;
  }
}

}  // namespace game
