#pragma once
// Plain 2D value types shared by sprites, widgets and the renderer.

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
};

}  // namespace engine
