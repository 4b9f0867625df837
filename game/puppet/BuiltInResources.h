#pragma once
// What ships inside the app rather than on the asset server: the built-in puppet "W" (model
// "w" with its clips "W/1", "W/2", ...). The app provides it as a service (App::services()).
#include <memory>
#include <string>

namespace engine {
class App;
class Bundle;
}  // namespace engine

namespace game {

struct BuiltInResources {
  std::shared_ptr<engine::Bundle> puppetW;
};

// Opens the built-in puppet bundle from its bytes and provides it on the app. False, and
// nothing provided, when the bytes are no bundle.
bool ProvideBuiltInResources(engine::App& app, std::string puppetWBundle);
// The app's built-in puppet bundle, or null.
std::shared_ptr<engine::Bundle> BuiltInPuppetBundle(engine::App& app);

}  // namespace game
