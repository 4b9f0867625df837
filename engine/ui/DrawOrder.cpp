/*
 * Flattens the object tree into one list in painting order: roots by their Canvas order, each
 * parent before its children, so a later entry lies above an earlier one. Clip, alpha and shift
 * are handed down by value, so siblings do not affect each other. Entries keep rectangles and
 * clips at their resting place with the motion beside them; DrawnRect and DrawnClip add the two.
 */
#include "engine/ui/DrawOrder.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/ui/Appear.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

// No overlap gives an empty rectangle, not nullopt: a missing clip means unclipped, so nullopt
// would show contents that should be hidden.
std::optional<Rect> Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  if (x1 <= x0 || y1 <= y0) return Rect{x0, y0, 0, 0};
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

bool Contains(const Rect& r, float x, float y) {
  return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
}

// Leaves a margin of the rectangle's own size on each side: with a clip from y 100 to 400, a row
// 50 high is far outside when its y is under 0 or over 450.
bool FarOutside(const Rect& r, const Rect& clip) {
  const Rect& c = clip;
  return r.y + 2 * r.height < c.y || r.y - r.height > c.y + c.height || r.x + 2 * r.width < c.x ||
         r.x - r.width > c.x + c.width;
}

namespace {

// What the objects above pass down: their clip and how they are drawn.
struct Inherited {
  std::optional<Rect> clip;
  Vec2 clipShift;
  float alpha = 1;
  Vec2 shift;
  const Object* rowsOf = nullptr;  // a list's content whose rows out of view are left out
};

struct WalkOptions {
  bool rowsInViewOnly = false;
};

void Walk(Object& o, const WorldFrame& parentFrame, const Inherited& from, WalkOptions options,
          std::vector<DrawEntry>& out) {
  if (!o.activeSelf()) return;
  WorldFrame frame = FrameIn(o, parentFrame);
  const Rect& rect = frame.rect;
  Inherited down = from;
  Vec2 shift = from.shift;
  if (auto* appear = o.GetComponent<Appear>(); appear && appear->enabled()) {
    down.alpha *= appear->Alpha();
    down.shift.y += appear->Offset();
    // With holdSelf the object keeps its parent's shift while its children still get the sum.
    if (!appear->holdSelf) shift = down.shift;
  }
  if (from.rowsOf && o.parent() == from.rowsOf) {  // a row of the list
    down.rowsOf = nullptr;
    Rect drawn{rect.x + shift.x, rect.y + shift.y, rect.width, rect.height};
    // Tested where the row is drawn, motion included; returning here leaves out its whole subtree
    // as well.
    if (from.clip &&
        FarOutside(drawn, {from.clip->x + from.clipShift.x, from.clip->y + from.clipShift.y,
                           from.clip->width, from.clip->height}))
      return;
  }
  out.push_back({&o, rect, from.clip, down.alpha, shift, from.clipShift});
  auto* list = o.GetComponent<ScrollRect>();
  if (list || o.GetComponent<Mask>()) {
    down.clip = from.clip ? Intersect(*from.clip, rect) : std::optional<Rect>(rect);
    // The mask's own shift, so contents that move further inside it are still cut at its edge.
    down.clipShift = shift;
  }
  if (list && options.rowsInViewOnly) down.rowsOf = list->content.get();
  for (auto& child : o.children()) Walk(*child, frame, down, options, out);
}

}  // namespace

std::vector<DrawEntry> CollectDrawOrder(App& app) {
  std::vector<DrawEntry> out;
  CollectDrawOrder(app, out);
  return out;
}

void CollectDrawOrder(App& app, std::vector<DrawEntry>& out, Rows rows) {
  std::vector<Object*> roots = app.Roots();
  // A root without a Canvas sorts as 0, and the sort must stay stable to keep equal roots in their
  // given order.
  std::stable_sort(roots.begin(), roots.end(), [](Object* a, Object* b) {
    auto* ca = a->GetComponent<Canvas>();
    auto* cb = b->GetComponent<Canvas>();
    return (ca ? ca->sortingOrder : 0) < (cb ? cb->sortingOrder : 0);
  });
  out.clear();
  WalkOptions options{.rowsInViewOnly = rows == Rows::InView};
  for (Object* root : roots) Walk(*root, CanvasFrame(*root), {}, options, out);
}

Rect DrawnRect(const DrawEntry& entry) {
  return {entry.rect.x + entry.shift.x, entry.rect.y + entry.shift.y, entry.rect.width,
          entry.rect.height};
}

std::optional<Rect> DrawnClip(const DrawEntry& entry) {
  if (!entry.clip) return std::nullopt;
  return Rect{entry.clip->x + entry.clipShift.x, entry.clip->y + entry.clipShift.y,
              entry.clip->width, entry.clip->height};
}

}  // namespace engine
