/*
 * Makes the browser's device from the app's data folder and the language given in the game's
 * setup.
 */
#include "app/GameSetup.h"
#include "engine/core/App.h"
#include "engine/platform/WebDevice.h"

namespace velmora {

std::shared_ptr<engine::Device> MakeDevice(engine::App& app, const GameSetup& setup) {
  engine::WebDevice::Options device;
  device.dataFolder = app.dataDir();
  device.lang = setup.lang;
  return std::make_shared<engine::WebDevice>(device);
}

}  // namespace velmora
