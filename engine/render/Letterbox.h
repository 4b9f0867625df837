#pragma once
// The portrait design canvas fitted into a window of any shape: scaled uniformly to the largest
// size that fits, centred, with bars on the two free sides.
#include "engine/core/Input.h"
#include "engine/media/Geometry.h"

namespace engine {

struct Letterbox {
  float scale = 1;
  float offsetX = 0, offsetY = 0;  // where the canvas's top-left corner lands, in window units
  int canvasWidth = 720, canvasHeight = 1280;
  int windowWidth = 720, windowHeight = 1280;

  static Letterbox Fit(int windowWidth, int windowHeight, int canvasWidth = 720,
                       int canvasHeight = 1280);

  // A window point in canvas coordinates. Points on the bars map outside 0..canvas size.
  PointerPosition ToCanvas(float windowX, float windowY) const;
  Vec2 ToWindow(float canvasX, float canvasY) const;
  Rect ToWindow(const Rect& canvasRect) const;
  Rect ToCanvas(const Rect& windowRect) const;
  // The canvas's own area in the window.
  Rect Viewport() const;
};

}  // namespace engine
