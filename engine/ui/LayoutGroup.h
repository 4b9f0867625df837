#pragma once
// Lays out the active children of its object in a row, a column or a grid, before hit
// tests and drawing. With fitContent the object's own size follows its children.
#include "engine/core/Behaviour.h"
#include "engine/media/Geometry.h"

namespace engine {

class LayoutGroup : public Cloneable<LayoutGroup> {
 public:
  enum class Axis { Vertical, Horizontal, Grid };
  Axis axis = Axis::Vertical;
  float spacing = 0;
  float paddingLeft = 0, paddingTop = 0, paddingRight = 0, paddingBottom = 0;
  Vec2 cellSize{100, 100};  // grid cells
  int columns = 1;          // grid columns
  bool fitContent = true;

  void Apply();
};

// Runs every active LayoutGroup, deepest first so parents see their children's sizes.
void ApplyLayouts(App& app);

}  // namespace engine
