/*
 * Fills an App in two stages that a caller may run apart. The first reads the bundled files from
 * disk and needs no server address; a file that cannot be used costs a warning, not the start. The
 * second provides the services, registers the scenes and loads the first one. It takes both the
 * offerwall address and the starting settings from one server root cut out of the API base, so the
 * bases must be settled before it is called.
 */
#include "app/GameSetup.h"

#include <fstream>
#include <sstream>

#include "engine/core/App.h"
#include "engine/core/Display.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/media/AudioDevice.h"
#include "engine/media/NullAudioDevice.h"
#include "engine/platform/Device.h"
#include "engine/platform/HttpOfferwallSdk.h"
#include "engine/platform/LocalAccount.h"
#include "engine/platform/PushService.h"
#include "engine/ui/EventSystem.h"
#include "game/RegisterScenes.h"
#include "game/common/Endpoints.h"
#include "game/common/Skin.h"
#include "game/puppet/BuiltInResources.h"
#include "game/wardrobe/DefaultBackground.h"

namespace velmora {

std::string ServerRootOf(const std::string& apiBase) {
  const std::string path = "_API/velmora/";
  if (apiBase.size() > path.size() && apiBase.ends_with(path))
    return apiBase.substr(0, apiBase.size() - path.size());
  size_t scheme = apiBase.find("://");
  size_t slash = scheme == std::string::npos ? std::string::npos : apiBase.find('/', scheme + 3);
  return slash == std::string::npos ? apiBase : apiBase.substr(0, slash + 1);
}

void InstallGame(engine::App& app, const GameSetup& setup) {
  InstallBuiltInResources(app, setup);
  InstallServicesAndScenes(app, setup);
}

void InstallBuiltInResources(engine::App& app, const GameSetup& setup) {
  if (setup.builtInPuppet.empty()) return;
  auto bytes = engine::ReadFile(setup.builtInPuppet);
  if (!bytes || !game::ProvideBuiltInResources(app, std::move(*bytes)))
    engine::Log::Warning(engine::Cat("no built-in puppet from ", setup.builtInPuppet.string()));
  // The wardrobe's default background ships beside the built-in puppet.
  bytes = engine::ReadFile(setup.builtInPuppet.parent_path() / "b_0.png");
  if (!bytes || !game::ProvideDefaultBackground(app, *bytes))
    engine::Log::Warning("no built-in wardrobe background");
  // So do the interface pictures and the lobby music.
  if (!game::kit::ProvideSkin(app, setup.builtInPuppet.parent_path() / "ui"))
    engine::Log::Warning("no built-in interface pictures: the screens are drawn in plain colours");
}

void InstallServicesAndScenes(engine::App& app, const GameSetup& setup) {
  engine::EventSystem::Install(app);

  app.services().Provide<engine::Device>(MakeDevice(app, setup));
  // One object stands behind both interfaces, so identity and cloud sign-in share the same account
  // state.
  auto account = std::make_shared<engine::LocalAccount>(app.dataDir());
  app.services().Provide<engine::IdentityProvider>(account);
  app.services().Provide<engine::CloudAuth>(account);
  app.services().Provide<engine::PushService>(
      std::make_shared<engine::DesktopPushService>(app.dataDir()));
  // The offerwall service lives beside the game API on the same host.
  app.services().Provide<engine::OfferwallSdk>(std::make_shared<engine::HttpOfferwallSdk>(
      app, ServerRootOf(setup.apiBase) + "offerwall/api/", "velmora"));
  app.services().Provide<engine::Display>(
      setup.display ? setup.display : std::make_shared<engine::HeadlessDisplay>());
  app.services().Provide<engine::AudioDevice>(
      setup.audio ? setup.audio : std::make_shared<engine::NullAudioDevice>());

  // The defaults derived from the root come first, because the lines below overwrite some of them;
  // an empty faqLink leaves the derived one standing.
  game::Settings settings = game::SettingsForServer(ServerRootOf(setup.apiBase));
  settings.apiBase = setup.apiBase;
  settings.fallbackAssetBase = setup.assetBase;
  settings.sisterBase = setup.sisterBase;
  if (!setup.faqLink.empty()) settings.faqLink = setup.faqLink;
  settings.lang = setup.lang;
  game::RegisterScenes(app, settings);
  app.scenes().Load("Init");
}

}  // namespace velmora
