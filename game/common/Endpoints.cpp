/*
 * Derives the server addresses from one root, first adding a missing final slash because the paths
 * are appended directly; an empty root becomes "/".
 */
#include "game/common/Endpoints.h"

namespace game {

Settings SettingsForServer(std::string root) {
  if (root.empty() || root.back() != '/') root += '/';
  Settings settings;
  settings.apiBase = root + "_API/velmora/";
  settings.fallbackAssetBase = root + "starwick/admin/velmora/";
  settings.sisterBase = root;
  settings.storePage = root + "store/velmora";
  settings.faqLink = root + "board/faq";
  return settings;
}

}  // namespace game
