// Masks from grey pictures, their sampling and the hit test through masked groups.
#include "engine/display/mask.h"

#include <algorithm>
#include <cmath>

#include "engine/media/picture.h"
#include "engine/runtime/runtime.h"

namespace eng {

// Turns grey pictures into coverage tables and tells how much of a group shows at a point.
// loadMask finds the device's file and hands its pixels to maskFromPixels; maskCoverageLocal maps
// a group's local point to 0..1 picture coordinates and lets sample blend the four nearest texels.
// maskAllowsHit climbs the parents and asks for this coverage at each group whose mask takes part
// in hit testing.
double Mask::sample(double u, double v) const {
  // The range test is negated so that NaN coordinates also give 0.
  if (!(u >= 0 && u <= 1 && v >= 0 && v <= 1) || texW <= 0 || texH <= 0 ||
      luminance.size() < size_t(texW) * texH)
    return 0;
  // Texel centres lie at half steps: with texW = 4, u = 0.5 gives fx = 1.5, halfway between texels
  // 1 and 2.
  double fx = u * texW - 0.5, fy = v * texH - 0.5;
  int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  double tx = fx - x0, ty = fy - y0;
  auto at = [&](int x, int y) {
    x = std::clamp(x, 0, texW - 1);
    y = std::clamp(y, 0, texH - 1);
    return luminance[size_t(y) * texW + x] / 255.0;
  };
  double top = at(x0, y0) * (1 - tx) + at(x0 + 1, y0) * tx;
  double bottom = at(x0, y0 + 1) * (1 - tx) + at(x0 + 1, y0 + 1) * tx;
  return top * (1 - ty) + bottom * ty;
}

std::shared_ptr<Mask> maskFromPixels(const PixelImage& img, double w, double h) {
  if (img.w <= 0 || img.h <= 0 || img.rgba.size() < size_t(img.w) * img.h) return nullptr;
  auto m = std::make_shared<Mask>();
  m->texW = img.w;
  m->texH = img.h;
  m->width = w;
  m->height = h;
  m->luminance.resize(size_t(img.w) * img.h);
  for (size_t i = 0; i < m->luminance.size(); ++i) {
    const auto* b = reinterpret_cast<const uint8_t*>(&img.rgba[i]);
    // Transparent parts of a mask picture count as black.
    double lum = (0.299 * b[0] + 0.587 * b[1] + 0.114 * b[2]) * (b[3] / 255.0);
    m->luminance[i] = static_cast<uint8_t>(std::lround(std::clamp(lum, 0.0, 255.0)));
  }
  return m;
}

std::shared_ptr<Mask> loadMask(const std::string& path, const std::string& folder) {
  PictureVariant v = pictureVariant(path, folder);
  if (v.fullPath.empty()) {
    print("Mask picture missing: " + path);
    return nullptr;
  }
  auto img = loadPixels(v.fullPath);
  if (!img) return nullptr;
  return maskFromPixels(*img, img->w / v.factor, img->h / v.factor);
}

double maskCoverageLocal(const Group& g, Point p) {
  if (!g.mask) return 1;
  const Mask& m = *g.mask;
  if (m.width <= 0 || m.height <= 0 || g.maskScaleX == 0 || g.maskScaleY == 0) return 0;
  // The mask is centred on (maskX, maskY), so p.x = maskX gives u = 0.5.
  double u = (p.x - g.maskX) / (g.maskScaleX * m.width) + 0.5;
  double v = (p.y - g.maskY) / (g.maskScaleY * m.height) + 0.5;
  return m.sample(u, v);
}

bool maskAllowsHit(const DisplayObject& o, Point content) {
  const Group* g = dynamic_cast<const Group*>(&o);
  if (!g) g = o.parent();
  for (; g; g = g->parent()) {
    if (!g->mask || !g->maskHitTest) continue;
    // The point is converted afresh for each group, because each mask lives in its own group's
    // coordinates.
    if (maskCoverageLocal(*g, g->contentToLocal(content.x, content.y)) <= 0) return false;
  }
  return true;
}

}  // namespace eng
