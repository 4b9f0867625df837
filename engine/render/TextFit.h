#pragma once
// The last step of fitting a text into its box: after wrapping and shrinking to the smallest
// size, a text still too big ends early with "…", so that what is drawn stays inside the box.
#include <string>

#include "engine/render/TextPainter.h"

namespace engine {

inline constexpr std::string_view kEllipsis = "\u2026";

// True when the laid-out lines fit `width` x `height` pixels.
bool FitsBox(TextPainter& painter, const TextPainter::Request& request, float width, float height);

// The longest start of request.text (cut between characters, never inside a rich-text tag)
// that, with "…" after it, fits the box; just "…" when nothing does.
std::string Ellipsize(TextPainter& painter, const TextPainter::Request& request, float width,
                      float height);

}  // namespace engine
