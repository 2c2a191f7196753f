// Snapshots painted on the CPU, so the brush, its erasing blend and the paint mask look the same on
// every renderer, the software one included.
#include "engine/display/snapshot.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/runtime/runtime.h"

namespace eng {

namespace {

// The disc's coverage from its squared distance to the centre of its unit square; the square root
// is taken only on the soft rim.
[[gnu::always_inline]] inline double discCoverage(double d2, double softness) {
  // The disc's radius is 0.5 here, and the rim runs from e0 to e1: softness 0.1 gives full cover
  // up to 0.3 and a fade from there to 0.5.
  double e0 = 0.5 - 2 * softness, e1 = 0.5;
  if (d2 >= e1 * e1) return 0;
  // Zero or negative softness means a hard edge; returning here also keeps the division below from
  // meeting a zero rim.
  if (e0 >= e1) return 1;
  // Above softness 0.25 e0 is negative and no solid core is left. Squaring would lose that sign,
  // hence the first test.
  if (e0 > 0 && d2 <= e0 * e0) return 1;
  double x = std::clamp((std::sqrt(d2) - e0) / (e1 - e0), 0.0, 1.0);
  return 1 - x * x * (3 - 2 * x);
}

// Source-over of a straight (not premultiplied) colour, given in 0..255, with opacity sa onto a
// straight texel (bytes R, G, B, A).
inline void blendOver(uint32_t& px, const float c255[3], float sa) {
  uint32_t d = px;
  // The share of the old paint that still shows. With old alpha and sa both about 0.5, keep is
  // 0.25 and oa 0.75, so the new colour weighs two thirds of the mix.
  float keep = static_cast<float>(d >> 24) * (1.0f / 255.0f) * (1 - sa);
  float oa = sa + keep;
  // Nothing old or new is visible, and the division by oa below would fail.
  if (oa <= 0) {
    px = 0;
    return;
  }
  float inv = 1.0f / oa;
  auto mix = [&](int k) {
    return static_cast<uint32_t>(
        (c255[k] * sa + static_cast<float>((d >> (8 * k)) & 255u) * keep) * inv + 0.5f);
  };
  px = mix(0) | (mix(1) << 8) | (mix(2) << 16) | (static_cast<uint32_t>(oa * 255.0f + 0.5f) << 24);
}

// Destination times one minus source alpha: the paint fades by the dab's coverage.
inline void blendErase(uint32_t& px, float sa) {
  // Only the alpha byte fades; the colour bytes are straight, so they need no rescaling. A texel
  // that reaches alpha 0 is cleared whole.
  auto* b = reinterpret_cast<uint8_t*>(&px);
  b[3] = static_cast<uint8_t>(b[3] * (1 - sa) + 0.5f);
  if (b[3] == 0) px = 0;
}

// Paints any shape whose coverage function takes a point in the shape's local coordinates and
// returns 0..1. The box x0..y1 is only ever widened, and only if a texel was painted, so the
// caller must start it inside out or with an earlier box.
template <class CoverageFn>
void paintShape(PixelImage& img, const Affine& m, const Box& local, const Color& fill, double alpha,
                bool erase, CoverageFn coverage, int& x0, int& y0, int& x1, int& y1) {
  Box tb = m.applyBox(local);
  if (tb.empty() || !m.invertible()) return;
  int ix0 = std::max(0, static_cast<int>(std::floor(tb.xMin)));
  int iy0 = std::max(0, static_cast<int>(std::floor(tb.yMin)));
  int ix1 = std::min(img.w, static_cast<int>(std::ceil(tb.xMax)));
  int iy1 = std::min(img.h, static_cast<int>(std::ceil(tb.yMax)));
  if (ix0 >= ix1 || iy0 >= iy1) return;
  double opacity = std::clamp(double(fill.a) * alpha, 0.0, 1.0);
  if (opacity <= 0) return;
  const float c[3] = {std::clamp(fill.r, 0.0f, 1.0f) * 255.0f,
                      std::clamp(fill.g, 0.0f, 1.0f) * 255.0f,
                      std::clamp(fill.b, 0.0f, 1.0f) * 255.0f};
  Affine inv = m.inverse();
  bool touched = false;
  for (int y = iy0; y < iy1; ++y) {
    // Only the first texel centre of a row goes through the full inverse; one texel to the right
    // then adds the inverse's first column (a, b).
    Point p = inv.apply({ix0 + 0.5, y + 0.5});
    uint32_t* row = &img.rgba[size_t(y) * img.w];
    for (int x = ix0; x < ix1; ++x, p.x += inv.a, p.y += inv.b) {
      double cov = coverage(p);
      if (cov <= 0) continue;
      float sa = static_cast<float>(cov * opacity);
      if (erase)
        blendErase(row[x], sa);
      else
        blendOver(row[x], c, sa);
      touched = true;
    }
  }
  if (!touched) return;
  // Reports the whole clipped box, which may be larger than the painted texels, as for a turned
  // rectangle.
  x0 = std::min(x0, ix0);
  y0 = std::min(y0, iy0);
  x1 = std::max(x1, ix1);
  y1 = std::max(y1, iy1);
}

// A soft disc: each row is walked only across the texels whose centres fall inside the disc.
void paintDisc(PixelImage& img, const Affine& m, const Box& local, double softness,
               const Color& fill, double alpha, bool erase, int& x0, int& y0, int& x1, int& y1) {
  Box tb = m.applyBox(local);
  if (tb.empty() || !m.invertible() || local.width() <= 0 || local.height() <= 0) return;
  int iy0 = std::max(0, static_cast<int>(std::floor(tb.yMin)));
  int iy1 = std::min(img.h, static_cast<int>(std::ceil(tb.yMax)));
  int bx0 = std::max(0, static_cast<int>(std::floor(tb.xMin)));
  int bx1 = std::min(img.w, static_cast<int>(std::ceil(tb.xMax)));
  double opacity = std::clamp(double(fill.a) * alpha, 0.0, 1.0);
  if (iy0 >= iy1 || bx0 >= bx1 || opacity <= 0) return;
  const float c[3] = {std::clamp(fill.r, 0.0f, 1.0f) * 255.0f,
                      std::clamp(fill.g, 0.0f, 1.0f) * 255.0f,
                      std::clamp(fill.b, 0.0f, 1.0f) * 255.0f};
  // Texel centre -> offset from the disc's centre in its unit square.
  Affine inv = m.inverse();
  double iw = 1 / local.width(), ih = 1 / local.height();
  // How far the unit-square offset moves for one texel to the right; A is the square of that
  // step's length.
  double ua = inv.a * iw, va = inv.b * ih;
  double A = ua * ua + va * va;
  int tx0 = img.w, ty0 = img.h, tx1 = 0, ty1 = 0;
  for (int y = iy0; y < iy1; ++y) {
    Point p = inv.apply({0.5, y + 0.5});
    // The offset at column 0, not at bx0, so that column x lies at U0 + x * ua, V0 + x * va.
    double U0 = (p.x - local.xMin) * iw - 0.5, V0 = (p.y - local.yMin) * ih - 0.5;
    int xa = bx0, xb = bx1;
    if (A > 0) {
      // Solves |offset|^2 = 0.25 for x, giving the columns where the row enters and leaves the
      // disc. For an unturned disc 10 texels wide starting at texel (0, 0), row 4 has U0 = -0.45,
      // V0 = -0.05 and ua = 0.1; the roots are about -0.47 and 9.47, so columns 0 to 9 are walked.
      double B = 2 * (U0 * ua + V0 * va), C = U0 * U0 + V0 * V0 - 0.25;
      double disc = B * B - 4 * A * C;
      // The row misses the disc or only grazes its edge, where coverage is 0.
      if (disc <= 0) continue;
      double r = std::sqrt(disc);
      // Both ends are rounded outwards so that no rim texel is lost; discCoverage rejects the
      // extra ones.
      xa = std::max(bx0, static_cast<int>(std::floor((-B - r) / (2 * A))));
      xb = std::min(bx1, static_cast<int>(std::ceil((-B + r) / (2 * A))) + 1);
    }
    uint32_t* row = &img.rgba[size_t(y) * img.w];
    bool any = false;
    for (int x = xa; x < xb; ++x) {
      double U = U0 + x * ua, V = V0 + x * va;
      double cov = discCoverage(U * U + V * V, softness);
      if (cov <= 0) continue;
      float sa = static_cast<float>(cov * opacity);
      if (erase)
        blendErase(row[x], sa);
      else
        blendOver(row[x], c, sa);
      any = true;
      tx0 = std::min(tx0, x);
      tx1 = std::max(tx1, x + 1);
    }
    if (any) {
      ty0 = std::min(ty0, y);
      ty1 = y + 1;
    }
  }
  // Nothing was painted, so the caller's box stays as it is. Otherwise it grows by the exact
  // extent of the painted texels.
  if (tx0 >= tx1) return;
  x0 = std::min(x0, tx0);
  y0 = std::min(y0, ty0);
  x1 = std::max(x1, tx1);
  y1 = std::max(y1, ty1);
}

}  // namespace

// Takes u and v in 0..1 across the disc's square, with the centre at (0.5, 0.5), and uses the same
// curve as paintDisc so that both agree.
double softDiscCoverage(double u, double v, double softness) {
  double du = u - 0.5, dv = v - 0.5;
  return discCoverage(du * du + dv * dv, softness);
}

std::shared_ptr<SoftDisc> newSoftDisc(Group* parent, double x, double y, double radius,
                                      double softness) {
  auto d = std::make_shared<SoftDisc>(radius, softness);
  d->x = x;
  d->y = y;
  if (parent) parent->insert(d);
  return d;
}

Snapshot::Snapshot(double w, double h, double texelsPerUnit) : Image(Kind::Snapshot) {
  width = std::max(0.0, w);
  height = std::max(0.0, h);
  tpu_ = texelsPerUnit > 0 ? texelsPerUnit : metrics().scale;
  // The negated test catches NaN as well as zero and negative densities.
  if (!(tpu_ > 0)) tpu_ = 1;
  paint_ = std::make_shared<PixelImage>();
  // Even a snapshot of zero size keeps one texel, so the buffer is never empty.
  paint_->w = std::max(1, static_cast<int>(std::lround(width * tpu_)));
  paint_->h = std::max(1, static_cast<int>(std::lround(height * tpu_)));
  paint_->rgba.assign(size_t(paint_->w) * paint_->h, 0);
  paint_->version = 1;
  // Without a paint mask the shown picture and the paint are one and the same image; setPaintMask
  // splits them.
  pixels = paint_;
  canvas_ = std::make_shared<Group>();
}

// Walks the canvas depth first, multiplying transforms and alpha on the way down, and widens d by
// what each leaf paints. A hidden group hides its whole subtree. Blend is read from each leaf
// itself, so a group's blend mode is not passed on to its children.
void Snapshot::drawObject(DisplayObject& o, const Affine& parentM, double alpha, Dirty& d) {
  if (!o.isVisible) return;
  double a = alpha * o.alpha;
  Affine m = parentM * o.localTransform();
  bool erase = o.blend == BlendMode::Erase;
  if (auto* g = dynamic_cast<Group*>(&o)) {
    for (const auto& c : g->children()) drawObject(*c, m, a, d);
    return;
  }
  if (auto* disc = dynamic_cast<SoftDisc*>(&o)) {
    paintDisc(*paint_, m, disc->localBounds(), disc->softness, o.fill, a, erase, d.x0, d.y0, d.x1,
              d.y1);
    return;
  }
  if (o.kind == Kind::Rect) {
    Box lb = o.localBounds();
    paintShape(
        *paint_, m, lb, o.fill, a, erase, [&](Point p) { return lb.contains(p) ? 1.0 : 0.0; }, d.x0,
        d.y0, d.x1, d.y1);
    return;
  }
  if (o.kind == Kind::Circle) {
    double r = static_cast<Circle&>(o).radius;
    paintShape(
        *paint_, m, o.localBounds(), o.fill, a, erase,
        [&](Point p) { return p.x * p.x + p.y * p.y <= r * r ? 1.0 : 0.0; }, d.x0, d.y0, d.x1,
        d.y1);
    return;
  }
  // Static, so each unsupported kind is reported once for the whole run and not for every stroke.
  static std::set<Kind> told;
  if (told.insert(o.kind).second)
    print("A snapshot's canvas draws only soft discs, rectangles and circles; dropped kind " +
          std::to_string(static_cast<int>(o.kind)));
}

// Bakes the canvas's objects into the paint and then removes them, so each is painted once and
// later calls add on top.
void Snapshot::invalidate() {
  if (removed_) return;
  // A copy, because removeSelf takes objects out of the canvas's own list while the loop below
  // runs.
  std::vector<ObjectPtr> items = canvas_->children();
  if (items.empty()) return;
  double sx = paint_->w / std::max(width, 1e-9), sy = paint_->h / std::max(height, 1e-9);
  // The canvas's origin is the middle of the picture: with width 100 and 2 texels per unit, x =
  // -50 lands on texel 0 and x = 0 on texel 100.
  Affine toTexels{sx, 0, 0, sy, width * 0.5 * sx, height * 0.5 * sy};
  Affine m = toTexels * canvas_->localTransform();
  // Boxes of what changed, neighbours merged while that costs no more than keeping them apart, so
  // a long stroke under a mask refreshes little more than the texels it touched.
  std::vector<Dirty> changed;
  auto area = [](const Dirty& r) { return long(r.x1 - r.x0) * (r.y1 - r.y0); };
  for (const auto& o : items) {
    // Starts inside out, so an object that paints nothing leaves it empty and is skipped below.
    Dirty d{paint_->w, paint_->h, 0, 0};
    drawObject(*o, m, canvas_->alpha, d);
    if (d.x0 >= d.x1 || d.y0 >= d.y1) continue;
    if (!changed.empty()) {
      Dirty& last = changed.back();
      Dirty both{std::min(last.x0, d.x0), std::min(last.y0, d.y0), std::max(last.x1, d.x1),
                 std::max(last.y1, d.y1)};
      // Two 10 x 10 boxes 3 texels apart join into 13 x 10 = 130, less than 200, and merge; 100
      // texels apart they would need 1100 and stay separate. Only the latest box is compared,
      // which suits strokes laid down in order.
      if (area(both) <= area(last) + area(d)) {
        last = both;
        continue;
      }
    }
    changed.push_back(d);
  }
  for (const auto& o : items) o->removeSelf();
  for (const Dirty& d : changed) {
    paint_->markChanged(d.x0, d.y0, d.x1, d.y1);
    refreshShown(d);
  }
}

void Snapshot::clear() {
  std::fill(paint_->rgba.begin(), paint_->rgba.end(), 0u);
  paint_->markChanged(0, 0, paint_->w, paint_->h);
  refreshShown({0, 0, paint_->w, paint_->h});
}

void Snapshot::refresh() {
  paint_->markChanged(0, 0, paint_->w, paint_->h);
  refreshShown({0, 0, paint_->w, paint_->h});
}

// The mask never alters the paint itself: a second image holds the masked result, so the mask can
// be changed or dropped without losing strokes.
void Snapshot::setPaintMask(std::shared_ptr<Mask> mask, double x, double y, double sx, double sy) {
  // A mask without area counts as none, since its size is divided by later; a zero scale becomes 1
  // for the same reason.
  mask_ = mask && mask->width > 0 && mask->height > 0 ? std::move(mask) : nullptr;
  mx_ = x;
  my_ = y;
  msx_ = sx != 0 ? sx : 1;
  msy_ = sy != 0 ? sy : 1;
  if (!mask_) {
    pixels = paint_;
    // Raising the version without marking a box makes the renderer take the whole picture.
    ++paint_->version;
    return;
  }
  auto shown = std::make_shared<PixelImage>();
  shown->w = paint_->w;
  shown->h = paint_->h;
  shown->rgba.assign(paint_->rgba.size(), 0);
  // Continues from the version of the picture shown so far, so the new image does not look
  // unchanged.
  shown->version = (pixels ? pixels->version : 0) + 1;
  pixels = shown;
  refreshShown({0, 0, paint_->w, paint_->h});
}

void Snapshot::refreshShown(const Dirty& d) {
  // Without a mask the paint is shown directly, and there is no copy to bring up to date.
  if (!mask_ || pixels == paint_) return;
  PixelImage& out = *pixels;
  Box lb = localBounds();
  double ux = 1 / (paint_->w / std::max(width, 1e-9)),
         uy = 1 / (paint_->h / std::max(height, 1e-9));
  double kx = 1 / (msx_ * mask_->width), ky = 1 / (msy_ * mask_->height);
  for (int y = d.y0; y < d.y1; ++y) {
    // Goes from the texel's centre to local units and from there to the mask's 0..1 range, as
    // hitLocal does for a point.
    double v = ((lb.yMin + (y + 0.5) * uy) - my_) * ky + 0.5;
    const uint32_t* src = &paint_->rgba[size_t(y) * paint_->w];
    uint32_t* dst = &out.rgba[size_t(y) * out.w];
    for (int x = d.x0; x < d.x1; ++x) {
      uint32_t px = src[x];
      // Unpainted texels skip the costly mask sample but are still written, since an erased texel
      // must vanish from the copy too.
      if ((px >> 24) == 0) {
        dst[x] = 0;
        continue;
      }
      double u = ((lb.xMin + (x + 0.5) * ux) - mx_) * kx + 0.5;
      double cov = mask_->sample(u, v);
      // Only alpha is scaled, as the colour is straight: alpha 200 under coverage 0.5 becomes 100.
      uint32_t a = static_cast<uint32_t>((px >> 24) * cov + 0.5);
      dst[x] = a ? ((px & 0x00ffffffu) | (a << 24)) : 0;
    }
  }
  out.markChanged(d.x0, d.y0, d.x1, d.y1);
}

// Tests the box and the paint mask but not the paint, so a spot with no paint on it still takes
// touches.
bool Snapshot::hitLocal(Point p) const {
  Box lb = localBounds();
  if (!lb.contains(p)) return false;
  if (!mask_) return true;
  double u = (p.x - mx_) / (msx_ * mask_->width) + 0.5;
  double v = (p.y - my_) / (msy_ * mask_->height) + 0.5;
  return mask_->sample(u, v) > 0;
}

// The canvas was never inserted into this object, so its waiting objects have to be removed here
// by hand.
void Snapshot::removeSelf() {
  std::vector<ObjectPtr> items = canvas_->children();
  for (const auto& o : items) o->removeSelf();
  Image::removeSelf();
}

std::shared_ptr<Snapshot> newSnapshot(double w, double h, Group* parent) {
  auto s = std::make_shared<Snapshot>(w, h);
  // With a null parent the snapshot stays outside the tree and lives only as long as the caller
  // holds the pointer.
  if (parent) parent->insert(s);
  return s;
}

}  // namespace eng
