#pragma once
// Scenes are built by registered builders; a load takes effect at the end of the frame.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class App;

class Scenes {
 public:
  using Builder = std::function<void(App&)>;

  void Register(std::string name, Builder builder);
  bool Has(const std::string& name) const;
  // Asks for a scene change at the end of this frame; the last request of a frame wins.
  void Load(std::string name);
  const std::string& Current() const { return current_; }
  const std::optional<std::string>& Pending() const { return pending_; }
  // Scenes built so far (a scene loaded again counts again): what is shown changed scene.
  std::uint64_t LoadCount() const { return loads_; }

  Event<const std::string&> onSceneLoaded;

 private:
  friend class App;
  std::map<std::string, Builder> builders_;
  std::string current_;
  std::optional<std::string> pending_;
  std::uint64_t loads_ = 0;
};

}  // namespace engine
