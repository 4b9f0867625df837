#pragma once
// The order in which the UI is drawn (and, reversed, hit): roots by Canvas sortingOrder,
// then depth first. Each entry carries the clip rectangle of its ScrollRect/Mask ancestors.
#include <optional>
#include <vector>

#include "engine/media/Geometry.h"

namespace engine {

class App;
class Object;

struct DrawEntry {
  Object* object;
  Rect rect;                 // the object's canvas rectangle
  std::optional<Rect> clip;  // where it may show; none: the whole canvas
};

std::vector<DrawEntry> CollectDrawOrder(App& app);
std::optional<Rect> Intersect(const Rect& a, const Rect& b);
bool Contains(const Rect& r, float x, float y);

}  // namespace engine
