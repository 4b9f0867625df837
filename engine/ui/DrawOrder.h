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
  // How it is drawn while a panel around it comes in (Appear): faded by `alpha`, moved by
  // `shift`, its clip by `clipShift`. Hits take `rect` and `clip` as they are.
  float alpha = 1;
  Vec2 shift{};
  Vec2 clipShift{};
  bool Moved() const {
    return shift.x != 0 || shift.y != 0 || clipShift.x != 0 || clipShift.y != 0;
  }
};

std::vector<DrawEntry> CollectDrawOrder(App& app);
// The same into `out`, keeping its storage (the renderer plans every frame). With Rows::InView
// the rows of a ScrollRect's content that lie far outside the list (see FarOutside) are left
// out with everything under them: nothing of theirs can show, and a long list costs what its
// visible rows cost. Hits, visibility and the transcript go by the whole order.
enum class Rows { All, InView };
void CollectDrawOrder(App& app, std::vector<DrawEntry>& out, Rows rows = Rows::All);
// Whether a rectangle lies farther than its own size outside a clip on some side, so that even
// what runs over its edges (a text, an outline) stays out of the clip.
bool FarOutside(const Rect& r, const Rect& clip);
// The entry's rectangle and clip where it is drawn (moved by a panel coming in).
Rect DrawnRect(const DrawEntry& entry);
std::optional<Rect> DrawnClip(const DrawEntry& entry);
std::optional<Rect> Intersect(const Rect& a, const Rect& b);
bool Contains(const Rect& r, float x, float y);

}  // namespace engine
