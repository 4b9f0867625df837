#pragma once
// What one frame would show: the UI draw order, the quads of custom drawables, and a hash of
// everything visible. Two frames with the same hash look the same, so the renderer draws only
// when the hash moves (an idle screen then costs one walk of the tree per frame).
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/CustomDrawable.h"
#include "engine/ui/DrawOrder.h"

namespace engine {

class App;

struct FramePlan {
  std::vector<DrawEntry> entries;
  std::vector<TexturedQuad> quads;
  std::vector<std::pair<size_t, size_t>> quadRanges;  // per entry: [begin, end) in quads
  std::vector<std::uint64_t> entryHashes;             // per entry: all it shows, as in `hash`
  bool caretVisible = false;                          // focused input fields blink their caret
  std::uint64_t hash = 0;
};

inline constexpr double kCaretBlinkSeconds = 0.5;

// Fills `plan` (reusing its storage) for the app's current tree; `rows` as CollectDrawOrder.
void PlanFrame(App& app, FramePlan& plan, Rows rows = Rows::InView);

}  // namespace engine
