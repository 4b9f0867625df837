#pragma once
// What a model looks like in one frame, for the renderer: textured quads, back to front.
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/media/Geometry.h"
#include "engine/media/Picture.h"

namespace engine::puppet {

// One visible drawable. Draw `picture` (the whole picture) as a quad whose corners are, in
// this order, where the picture's top-left, top-right, bottom-right and bottom-left pixels go.
// Corners are in model units: origin at the top-left of the model canvas (ModelData::width by
// ModelData::height), x to the right, y downwards. The quad may be rotated or sheared, so draw it
// as two triangles (0,1,2) and (0,2,3). `opacity` (0 < opacity <= 1) multiplies the picture's
// alpha; it already includes the part opacity and the model's render opacity.
struct DrawItem {
  std::shared_ptr<engine::Picture> picture;
  std::array<engine::Vec2, 4> corners;
  float opacity = 1;
  std::string_view drawable;  // drawable and part ids, valid while the ModelData lives
  std::string_view part;
};

// Items in draw order: the first is drawn first (furthest back).
using DrawList = std::vector<DrawItem>;

}  // namespace engine::puppet
