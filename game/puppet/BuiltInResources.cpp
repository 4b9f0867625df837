#include "game/puppet/BuiltInResources.h"

#include "engine/bundle/Bundle.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace game {

bool ProvideBuiltInResources(engine::App& app, std::string puppetWBundle) {
  std::string error;
  auto bundle = engine::Bundle::FromBytes(std::move(puppetWBundle), &error);
  if (!bundle) {
    engine::Log::Error(engine::Cat("built-in puppet bundle does not open: ", error));
    return false;
  }
  app.services().Provide(std::make_shared<BuiltInResources>(BuiltInResources{std::move(bundle)}));
  return true;
}

std::shared_ptr<engine::Bundle> BuiltInPuppetBundle(engine::App& app) {
  auto* resources = app.services().Get<BuiltInResources>();
  return resources ? resources->puppetW : nullptr;
}

}  // namespace game
