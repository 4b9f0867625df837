/*
 * Computes one scale and offset for a canvas inside a window, then maps points and rectangles both
 * ways with them. ToWindow multiplies and adds the offset, and ToCanvas undoes that in reverse
 * order.
 */
#include "engine/render/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox Letterbox::Fit(int windowWidth, int windowHeight, int canvasWidth, int canvasHeight) {
  Letterbox box;
  // Sizes are clamped to at least 1, so a zero-sized window still gives a positive scale and
  // ToCanvas never divides by zero.
  box.canvasWidth = std::max(1, canvasWidth);
  box.canvasHeight = std::max(1, canvasHeight);
  box.windowWidth = std::max(1, windowWidth);
  box.windowHeight = std::max(1, windowHeight);
  float w = static_cast<float>(std::max(1, windowWidth));
  float h = static_cast<float>(std::max(1, windowHeight));
  // A 1920x1080 window and a 720x1280 canvas give min(2.667, 0.84375) = 0.84375, so offsetX is
  // floor(656.25) = 656.
  box.scale = std::min(w / box.canvasWidth, h / box.canvasHeight);
  // Whole-pixel offsets keep the canvas edges crisp.
  box.offsetX = std::floor((w - box.canvasWidth * box.scale) / 2);
  box.offsetY = std::floor((h - box.canvasHeight * box.scale) / 2);
  return box;
}

PointerPosition Letterbox::ToCanvas(float windowX, float windowY) const {
  return {(windowX - offsetX) / scale, (windowY - offsetY) / scale};
}

Vec2 Letterbox::ToWindow(float canvasX, float canvasY) const {
  return {offsetX + canvasX * scale, offsetY + canvasY * scale};
}

Rect Letterbox::ToWindow(const Rect& r) const {
  return {offsetX + r.x * scale, offsetY + r.y * scale, r.width * scale, r.height * scale};
}

Rect Letterbox::ToCanvas(const Rect& r) const {
  return {(r.x - offsetX) / scale, (r.y - offsetY) / scale, r.width / scale, r.height / scale};
}

Rect Letterbox::Viewport() const {
  return {offsetX, offsetY, canvasWidth * scale, canvasHeight * scale};
}

}  // namespace engine
