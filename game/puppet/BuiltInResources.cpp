/*
 * Opens the built-in puppet bundle from bytes in memory and shares it as an app service, so that
 * code building the puppet later gets the same open bundle.
 */
#include "game/puppet/BuiltInResources.h"

#include "engine/bundle/Bundle.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace game {

bool ProvideBuiltInResources(engine::App& app, std::string puppetWBundle) {
  auto bundle = engine::Bundle::FromBytes(std::move(puppetWBundle));
  if (!bundle) {
    engine::Log::Error(engine::Cat("built-in puppet bundle does not open: ", bundle.error()));
    return false;
  }
  (*bundle)->SetKeep(engine::Bundle::Keep::WhileLoaded);  // every story screen places "W"
  app.services().Provide(std::make_shared<BuiltInResources>(BuiltInResources{*bundle}));
  return true;
}

std::shared_ptr<engine::Bundle> BuiltInPuppetBundle(engine::App& app) {
  auto* resources = app.services().Get<BuiltInResources>();
  // No service is found before a successful provide; CreateBuiltInPuppet then creates nothing.
  return resources ? resources->puppetW : nullptr;
}

}  // namespace game
