#pragma once
// The hook for components that draw something other than a widget (a puppet, a particle
// effect): each frame the renderer asks every active, enabled CustomDrawable on a drawn object
// for textured quads in canvas units and draws them in the object's place in the draw order,
// clipped like the widgets around it. The quads also decide whether the frame changed, so a
// drawable that stands still costs no redraw.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/media/Geometry.h"
#include "engine/media/Picture.h"
#include "engine/ui/Color.h"

namespace engine {

struct TexturedQuad {
  std::shared_ptr<Picture> picture;  // drawn whole
  // Canvas positions of the picture's top-left, top-right, bottom-right and bottom-left
  // corners; drawn as the triangles (0,1,2) and (0,2,3).
  std::array<Vec2, 4> corners;
  Color tint = Color::White();  // multiplies the picture, alpha included
};

class CustomDrawable : public Behaviour {
 public:
  // Appends this frame's quads, back to front. `rect` is the object's canvas rectangle.
  virtual void CollectQuads(const Rect& rect, std::vector<TexturedQuad>& out) = 0;
};

}  // namespace engine
