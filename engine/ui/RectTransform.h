#pragma once
// Placement of a UI object inside its parent's rectangle, in canvas units (720 x 1280,
// origin top left, y down). Anchors are fractions of the parent's rectangle; when the two
// anchors meet, sizeDelta is the size, otherwise it is added to the anchored span.
#include "engine/core/Behaviour.h"
#include "engine/media/Geometry.h"

namespace engine {

class RectTransform : public Cloneable<RectTransform> {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};  // of the pivot, from the anchor point
  Vec2 sizeDelta{100, 100};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 localScale{1, 1};
  float rotation = 0;  // degrees, clockwise; drawn, not used for hit tests

  // Fills the parent, inset by the given margins.
  void Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);
  // A fixed size at a point of the parent (anchor fraction), pivot at the centre.
  void Place(Vec2 anchor, Vec2 position, Vec2 size);

  Vec2 Size() const;       // local size before scale
  Rect WorldRect() const;  // canvas rectangle with every ancestor's scale applied
};

// The canvas rectangle of any object: its RectTransform's, else its parent's, else the canvas.
Rect WorldRectOf(const Object& object);
// A canvas rectangle with the scale its ancestors apply: what children are placed in.
struct WorldFrame {
  Rect rect;
  Vec2 scale{1, 1};
};
// The frame a root is placed in, and an object's frame inside its parent's (what WorldRectOf
// finds, for walks that go down the tree and so know the parent's already).
WorldFrame CanvasFrame(const Object& object);
WorldFrame FrameIn(const Object& object, const WorldFrame& parent);
Rect CanvasRect(const Object& object);

}  // namespace engine
