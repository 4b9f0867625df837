/*
 * Paints a list of textured quads onto a canvas in list order, so later items cover earlier ones.
 * For each canvas pixel inside a quad's bounds it works backwards to a place in the picture, takes
 * a smoothed sample there and blends it over what is already present. Colours stay premultiplied
 * from the sample to the canvas.
 */
#include "tools/puppetgen/Preview.h"

#include <algorithm>
#include <cmath>

namespace puppetgen {
namespace {

// Premultiplied RGBA of the picture at texel coordinates, bilinear, transparent outside.
void Sample(const engine::Picture& pic, float u, float v, float out[4]) {
  // Texel centres lie at half units: u = 0.5 becomes 0, which gives the first texel all the
  // weight.
  float x = u - 0.5f, y = v - 0.5f;
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - x0, fy = y - y0;
  for (int k = 0; k < 4; ++k) out[k] = 0;
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 2; ++i) {
      int px = x0 + i, py = y0 + j;
      // A neighbour outside the picture adds nothing, so the borders fade out softly.
      if (px < 0 || py < 0 || px >= pic.width || py >= pic.height) continue;
      float w = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
      const std::uint8_t* t = &pic.rgba[(static_cast<std::size_t>(py) * pic.width + px) * 4];
      // Weighting by alpha before summing keeps the hidden colour of transparent texels from
      // tinting the edges.
      float a = t[3] / 255.0f;
      out[0] += w * t[0] / 255.0f * a;
      out[1] += w * t[1] / 255.0f * a;
      out[2] += w * t[2] / 255.0f * a;
      out[3] += w * a;
    }
  }
}

}  // namespace

void Composite(const engine::puppet::DrawList& items, Canvas& canvas, float scale, float dx,
               float dy) {
  for (const auto& item : items) {
    if (!item.picture) continue;
    const engine::Picture& pic = *item.picture;
    P c[4];
    for (int k = 0; k < 4; ++k)
      c[k] = {item.corners[k].x * scale + dx, item.corners[k].y * scale + dy};
    // Corners 0, 1 and 3 define the mapping, which is exact for parallelograms; corner 2 only
    // widens the bounds.
    P ux = c[1] - c[0], vy = c[3] - c[0];
    float det = ux.x * vy.y - ux.y * vy.x;
    // A quad squashed to a line has no inverse mapping and would divide by zero.
    if (std::fabs(det) < 1e-6f) continue;
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const P& p : c) {
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
    int x0 = std::max(0, static_cast<int>(std::floor(minX)));
    int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    int x1 = std::min(canvas.W(), static_cast<int>(std::ceil(maxX)));
    int y1 = std::min(canvas.H(), static_cast<int>(std::ceil(maxY)));
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        P d = P{x + 0.5f, y + 0.5f} - c[0];
        // Solves d = u * ux + v * vy. With ux (100, 0), vy (0, 50) and d (25, 25), u is 0.25 and v
        // is 0.5.
        float u = (d.x * vy.y - d.y * vy.x) / det;
        float v = (ux.x * d.y - ux.y * d.x) / det;
        // The small overshoot leaves room for the faded border.
        if (u < -0.01f || v < -0.01f || u > 1.01f || v > 1.01f) continue;
        float s[4];
        Sample(pic, u * pic.width, v * pic.height, s);
        float a = s[3] * item.opacity;
        if (a <= 0) continue;
        float* px = canvas.Pixel(x, y);
        float keep = 1 - a;
        for (int k = 0; k < 3; ++k) px[k] = s[k] * item.opacity + px[k] * keep;
        px[3] = a + px[3] * keep;
      }
    }
  }
}

}  // namespace puppetgen
