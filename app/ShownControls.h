// What the autoplay's rounds and the contact sheet's tour may touch: objects on screen, and
// buttons on screen that take presses.
#pragma once

#include <string>

#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace velmora {

// The object at the path when it is shown.
inline engine::Object* ShownAt(engine::App& app, const std::string& path) {
  engine::Object* o = app.FindObject(path);
  return o && o->ActiveInHierarchy() ? o : nullptr;
}

inline bool Shown(engine::App& app, const std::string& path) {
  return ShownAt(app, path);
}

// The button at the path when it is shown and takes presses.
inline engine::Button* ShownButton(engine::App& app, const std::string& path) {
  engine::Object* o = ShownAt(app, path);
  auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
  return button && button->IsInteractable() ? button : nullptr;
}

}  // namespace velmora
