/*
 * Turns anchors, offsets, pivot and scale into canvas rectangles by recursing up to the root, then
 * placing each object in its parent's frame on the way back. Results are not cached here, so each
 * call sees the current values and costs a step per ancestor. A frame's rectangle already includes
 * its scale, which is carried along to convert local lengths.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/App.h"

namespace engine {

void RectTransform::Stretch(float left, float top, float right, float bottom) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  // Margins 10 left and 30 right in a parent 200 wide give a width of 160 and a centre shifted by
  // -10, so it spans 10 to 170.
  sizeDelta = {-(left + right), -(top + bottom)};
  anchoredPosition = {(left - right) / 2, (top - bottom) / 2};
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size) {
  anchorMin = anchorMax = anchor;
  pivot = {0.5f, 0.5f};
  anchoredPosition = position;
  sizeDelta = size;
}

Rect CanvasRect(const Object& object) {
  const Input& input = object.app().input();
  return {0, 0, static_cast<float>(input.screenWidth), static_cast<float>(input.screenHeight)};
}

namespace {

using Frame = WorldFrame;

Frame FrameOf(const Object& object);

Frame ParentFrame(const Object& object) {
  if (object.parent()) return FrameOf(*object.parent());
  return CanvasFrame(object);
}

Frame FrameOf(const Object& object) {
  return FrameIn(object, ParentFrame(object));
}

}  // namespace

WorldFrame CanvasFrame(const Object& object) {
  return {CanvasRect(object), {1, 1}};
}

WorldFrame FrameIn(const Object& object, const WorldFrame& parent) {
  const auto* rt = object.GetComponent<RectTransform>();
  if (!rt) return parent;
  const Rect& p = parent.rect;
  float ax0 = p.x + p.width * rt->anchorMin.x, ax1 = p.x + p.width * rt->anchorMax.x;
  float ay0 = p.y + p.height * rt->anchorMin.y, ay1 = p.y + p.height * rt->anchorMax.y;
  Vec2 scale{parent.scale.x * rt->localScale.x, parent.scale.y * rt->localScale.y};
  // The anchored span is in canvas units and sizeDelta in local ones, so the parent's scale is
  // divided out before they are added. A full span of 400 at parent scale 2 with sizeDelta -40 and
  // localScale 0.5 gives (200 - 40) * 1 = 160.
  float w = ((ax1 - ax0) / parent.scale.x + rt->sizeDelta.x) * scale.x;
  float h = ((ay1 - ay0) / parent.scale.y + rt->sizeDelta.y) * scale.y;
  // The anchor point the pivot is measured from, by the pivot's own fraction.
  float anchorX = ax0 + (ax1 - ax0) * rt->pivot.x;
  float anchorY = ay0 + (ay1 - ay0) * rt->pivot.y;
  // Uses the parent's scale alone, so changing localScale grows the object around a pivot that
  // stays put.
  float pivotX = anchorX + rt->anchoredPosition.x * parent.scale.x;
  float pivotY = anchorY + rt->anchoredPosition.y * parent.scale.y;
  return {{pivotX - w * rt->pivot.x, pivotY - h * rt->pivot.y, w, h}, scale};
}

Vec2 RectTransform::Size() const {
  Frame parent = ParentFrame(object());
  float pw = parent.rect.width / parent.scale.x, ph = parent.rect.height / parent.scale.y;
  return {pw * (anchorMax.x - anchorMin.x) + sizeDelta.x,
          ph * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Rect RectTransform::WorldRect() const {
  return FrameOf(object()).rect;
}

Rect WorldRectOf(const Object& object) {
  return FrameOf(object).rect;
}

}  // namespace engine
