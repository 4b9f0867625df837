/*
 * Flattens the active object trees into one back-to-front list, pairing each object with its
 * canvas rectangle and the clip inherited from its ancestors. Intersect narrows that clip on the
 * way down.
 */
#include "engine/ui/DrawOrder.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

std::optional<Rect> Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  // An empty overlap stays a rectangle, because a clip of nullopt would mean unclipped.
  if (x1 <= x0 || y1 <= y0) return Rect{x0, y0, 0, 0};
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

bool Contains(const Rect& r, float x, float y) {
  // Right and bottom edges are excluded, so of two boxes sharing an edge only one contains a point
  // on it.
  return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
}

namespace {

void Walk(Object& o, const std::optional<Rect>& clip, std::vector<DrawEntry>& out) {
  if (!o.activeSelf()) return;
  Rect rect = WorldRectOf(o);
  // Pushed before its own clip is worked out: a mask limits its descendants, not itself.
  out.push_back({&o, rect, clip});
  std::optional<Rect> childClip = clip;
  if (o.GetComponent<ScrollRect>() || o.GetComponent<Mask>())
    childClip = clip ? Intersect(*clip, rect) : std::optional<Rect>(rect);
  for (auto& child : o.children()) Walk(*child, childClip, out);
}

}  // namespace

std::vector<DrawEntry> CollectDrawOrder(App& app) {
  std::vector<Object*> roots = app.Roots();
  std::stable_sort(roots.begin(), roots.end(), [](Object* a, Object* b) {
    auto* ca = a->GetComponent<Canvas>();
    auto* cb = b->GetComponent<Canvas>();
    return (ca ? ca->sortingOrder : 0) < (cb ? cb->sortingOrder : 0);
  });
  std::vector<DrawEntry> out;
  for (Object* root : roots) Walk(*root, std::nullopt, out);
  return out;
}

}  // namespace engine
