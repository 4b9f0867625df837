#pragma once
// Whether a partner app is installed and can be launched, as the device's package manager (on
// the desktop: its application entries) answers. A failing query counts as not installed.
#include <string>

namespace engine {
class App;
}

namespace game {

class FreeAppInstall {
 public:
  FreeAppInstall() = delete;
  static bool IsAppInstalled(engine::App& app, const std::string& bundleID);
};

}  // namespace game
