#pragma once
// The values every screen reads for the whole run: who the player is to the server (the uid,
// kept in the uid file), which service and version the app speaks for, and the game API base.
#include <string>

#include "game/common/Endpoints.h"

namespace engine {
class App;
}

namespace game {

class ServerTool {
 public:
  ServerTool() = delete;

  static inline std::string service = "velmora";
  static inline std::string gameName = "zuz";
  static inline std::string version;  // the installed build's, a plain decimal ("1.0")
  static inline std::string dataURL;  // the game API base
  static inline std::string LocalUID;
  static inline std::string uidFile = "velmora_id.json";
  // Filled by the boot, live for the process across scene changes.
  static inline std::string userName;  // the player's name (`last_name`)
  static inline std::string assetUrl;  // the asset server base
  static inline bool isAdmin = false;  // a tester's uid; never cleared within a process

  // Takes the bases from the settings and the version, identifier and data folder from the
  // device (App::services()). The scene registration calls it before anything runs.
  static void Configure(engine::App& app, const Settings& settings);
  static const Settings& settings();

  // The uid of every request: LocalUID once resolved, else read from (or written to) the file.
  static std::string GetUID();
  static std::string LoadUID();
  // A fresh uid file with the device identifier; LocalUID becomes it.
  static void SaveUID();
  // The uid file rewritten with the current LocalUID.
  static void SaveUID_Login();

  static const std::string& Service() { return service; }
  static const std::string& GameName() { return gameName; }
  static const std::string& Version() { return version; }
  static const std::string& DataURL() { return dataURL; }

  static void Reset();
};

// The uid as the diagnostic log may show it: a short prefix only (it is the player's only
// credential).
std::string UidForLog(const std::string& uid);

}  // namespace game
