/*
 * Positions the active children of a group by overwriting their anchors, pivots and offsets, then
 * optionally resizes the group's own rectangle to hold them. A running offset places rows and
 * columns, while grid cells are computed from the item's index. Trees are processed children
 * first, because a parent's offsets depend on sizes that nested groups set.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/App.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutGroup::Apply() {
  std::vector<RectTransform*> items;
  for (auto& child : object().children())
    if (child->activeSelf())
      if (auto* rt = child->GetComponent<RectTransform>()) items.push_back(rt);

  float along = axis == Axis::Horizontal ? paddingLeft : paddingTop;
  for (size_t i = 0; i < items.size(); ++i) {
    RectTransform& rt = *items[i];
    switch (axis) {
      case Axis::Vertical:
        // The item spans the group's width less the padding and keeps its own height. With padding
        // 10 left and 30 right, its width is the group's minus 40 and its centre shifts by -10,
        // leaving exactly those margins.
        rt.anchorMin = {0, 0};
        rt.anchorMax = {1, 0};
        rt.pivot = {0.5f, 0};
        rt.sizeDelta.x = -(paddingLeft + paddingRight);
        rt.anchoredPosition = {(paddingLeft - paddingRight) / 2, along};
        along += rt.sizeDelta.y + spacing;
        break;
      case Axis::Horizontal:
        rt.anchorMin = {0, 0};
        rt.anchorMax = {0, 1};
        rt.pivot = {0, 0.5f};
        rt.sizeDelta.y = -(paddingTop + paddingBottom);
        rt.anchoredPosition = {along, (paddingTop - paddingBottom) / 2};
        along += rt.sizeDelta.x + spacing;
        break;
      case Axis::Grid: {
        int cols = std::max(1, columns);
        // With 3 columns, item 4 lands in column 1 of row 1, both counted from zero.
        int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.pivot = {0, 0};
        rt.sizeDelta = cellSize;
        rt.anchoredPosition = {paddingLeft + col * (cellSize.x + spacing),
                               paddingTop + row * (cellSize.y + spacing)};
        break;
      }
    }
  }
  if (!fitContent) return;
  auto* own = object().GetComponent<RectTransform>();
  if (!own) return;
  // Each item added a gap after itself, so the last one is taken back: two 50-high items with
  // spacing 10 and top padding 5 give 125, then 115.
  if (!items.empty() && axis != Axis::Grid) along -= spacing;
  switch (axis) {
    case Axis::Vertical:
      own->sizeDelta.y = along + paddingBottom;
      break;
    case Axis::Horizontal:
      own->sizeDelta.x = along + paddingRight;
      break;
    case Axis::Grid: {
      // Division rounded up: 7 items in 3 columns need (7 + 2) / 3 = 3 rows.
      int rows = (static_cast<int>(items.size()) + std::max(1, columns) - 1) / std::max(1, columns);
      own->sizeDelta.y =
          paddingTop + paddingBottom + rows * cellSize.y + std::max(0, rows - 1) * spacing;
      break;
    }
  }
}

namespace {

void ApplyTree(Object& o) {
  if (!o.activeSelf()) return;
  for (auto& child : o.children()) ApplyTree(*child);
  if (auto* group = o.GetComponent<LayoutGroup>(); group && group->enabled()) group->Apply();
}

}  // namespace

void ApplyLayouts(App& app) {
  for (Object* root : app.Roots()) ApplyTree(*root);
}

}  // namespace engine
