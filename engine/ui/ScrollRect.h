#pragma once
// A scrolling list: clips its descendants to its own rectangle and moves `content` when
// dragged. Rows are usually copies of a template under content, laid out by a LayoutGroup.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class Object;

class ScrollRect : public Cloneable<ScrollRect> {
 public:
  Ref<Object> content;
  bool vertical = true;
  bool horizontal = false;

  // Moves the content by a pointer delta, kept within the content's extent.
  void ScrollBy(float dx, float dy);
  // 0 = start (top or left), 1 = end.
  void SetNormalizedPosition(float position);
};

// Clips the descendants of its object to its rectangle without scrolling.
class Mask : public Cloneable<Mask> {};

}  // namespace engine
