// The sister service's free-coin app list.
#include "server/Api.h"
#include "server/Paths.h"

namespace server {

using nlohmann::json;

Reply HandleFreeCoin(const Context& ctx, const Params& p) {
  if (p.Get("mode") != "get_app" || p.Get("app") != kService) return Reply::Fail();
  std::string platform = p.Get("platform");
  if (platform.empty()) return Reply::Fail();
  json data = json::array();
  for (const auto& app : ctx.content.freeApps) {
    bool offered = app.platforms.empty();
    for (const auto& name : app.platforms) offered = offered || name == platform;
    if (!offered) continue;
    // "coin" tells the player what the game server grants for it.
    data.push_back({{"pkg", app.pkg},
                    {"link", app.link},
                    {"img", app.img},
                    {"coin", std::to_string(app.reward)}});
  }
  return Reply::Json({{"data", data}});
}

}  // namespace server
