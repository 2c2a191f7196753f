// Pictures are encoded in memory so the store can write each one atomically beside the records.
#include "game/scene/helper/car_pictures.h"

#include <algorithm>
#include <cmath>

#include "engine/media/png_encode.h"
#include "engine/render/capture.h"

// Captures the designer's groups as pixels, shrinks the whole car for its thumbnail and encodes
// each result as PNG bytes. takeCarPictures leads the work: one capture of the car group feeds
// both train and thumb, and a second capture gives the painted body.
std::string encodePNG(const eng::PixelImage& img) { return eng::encodePngBytes(img); }

eng::PixelImage scaledPixels(const eng::PixelImage& img, double factor) {
  eng::PixelImage out;
  out.w = std::max(1, static_cast<int>(std::lround(img.w * factor)));
  out.h = std::max(1, static_cast<int>(std::lround(img.h * factor)));
  out.rgba.assign(size_t(out.w) * out.h, 0);
  out.version = 1;
  if (img.w <= 0 || img.h <= 0) return out;
  // Taken from the rounded size, so the spans cover the whole source: a width of 10 at 0.3 gives 3
  // columns over texels 0-2, 3-5 and 6-9.
  const double sx = double(img.w) / out.w, sy = double(img.h) / out.h;
  for (int y = 0; y < out.h; ++y) {
    const int y0 = static_cast<int>(y * sy), y1 = std::max(y0 + 1, static_cast<int>((y + 1) * sy));
    for (int x = 0; x < out.w; ++x) {
      const int x0 = static_cast<int>(x * sx),
                x1 = std::max(x0 + 1, static_cast<int>((x + 1) * sx));
      // Colours weighted by their alpha, so transparent texels do not darken the rim.
      double r = 0, g = 0, b = 0, a = 0;
      int n = 0;
      for (int yy = y0; yy < std::min(y1, img.h); ++yy)
        for (int xx = x0; xx < std::min(x1, img.w); ++xx) {
          const uint32_t p = img.rgba[size_t(yy) * img.w + xx];
          const double pa = (p >> 24) & 255;
          r += (p & 255) * pa;
          g += ((p >> 8) & 255) * pa;
          b += ((p >> 16) & 255) * pa;
          a += pa;
          ++n;
        }
      // A fully clear span keeps the zero fill, which also avoids dividing by a zero a.
      if (n == 0 || a <= 0) continue;
      auto ch = [&](double v) {
        return static_cast<uint32_t>(std::clamp(v / a + 0.5, 0.0, 255.0));
      };
      // Alpha is averaged over all n texels but colour over the alpha sum: one opaque red and one
      // clear texel give full red at alpha 128.
      const uint32_t oa = static_cast<uint32_t>(std::clamp(a / n + 0.5, 0.0, 255.0));
      out.rgba[size_t(y) * out.w + x] = ch(r) | (ch(g) << 8) | (ch(b) << 16) | (oa << 24);
    }
  }
  return out;
}

CarPictures takeCarPictures(eng::DisplayObject& carGroup, eng::DisplayObject& headPart) {
  CarPictures p;
  if (auto whole = eng::capturePixels(carGroup)) {
    p.train = encodePNG(*whole);
    p.thumb = encodePNG(scaledPixels(*whole, 0.3));
  }
  if (auto body = eng::capturePixels(headPart)) p.head = encodePNG(*body);
  return p;
}
