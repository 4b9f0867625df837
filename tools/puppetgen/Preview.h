#pragma once
// Draws a puppet's draw list in software, for looking at the generated art and poses.
#include "engine/puppet/DrawList.h"
#include "tools/puppetgen/Raster.h"

namespace puppetgen {

// Composites the items over `canvas`, scaled by `scale` and shifted by (dx, dy).
void Composite(const engine::puppet::DrawList& items, Canvas& canvas, float scale = 1, float dx = 0,
               float dy = 0);

}  // namespace puppetgen
