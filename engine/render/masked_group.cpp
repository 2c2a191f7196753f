// Drawing of groups that carry a mask. Where the renderer blends with composed modes, the group is
// drawn into a kept target and its alpha multiplied by the mask there; elsewhere (the software
// renderer) its pixels are read back and weighted by the mask on the CPU. Either way the result is
// kept and drawn again as it is while nothing in the group, its mask or its place changed.
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/display/mask.h"
#include "engine/display/snapshot.h"
#include "engine/render/draw.h"
#include "engine/runtime/internal.h"

namespace eng {

namespace {

// Snapshots only, placed without rotation: the mask becomes their paint mask, which keeps the
// painting screen free of read-backs while the child paints.
bool onlyUnrotatedSnapshots(const Group& g) {
  bool any = false;
  for (const auto& c : g.children()) {
    if (!c->isVisible) continue;
    if (c->kind != Kind::Snapshot || std::fmod(std::abs(c->rotation), 360.0) > 1e-9) return false;
    if (c->xScale == 0 || c->yScale == 0) return false;
    any = true;
  }
  return any;
}

void applyAsPaintMask(Group& g) {
  for (const auto& c : g.children()) {
    if (c->kind != Kind::Snapshot) continue;
    auto* s = static_cast<Snapshot*>(c.get());
    double mx = (g.maskX - s->x) / s->xScale, my = (g.maskY - s->y) / s->yScale;
    double sx = g.maskScaleX / s->xScale, sy = g.maskScaleY / s->yScale;
    if (s->hasPaintMask(g.mask.get(), mx, my, sx, sy)) continue;
    s->setPaintMask(g.mask, mx, my, sx, sy);
  }
}

// Drawn through the whole group's mask below, a snapshot must not also carry it as paint mask
// from a frame in which it was the group's only content.
void dropPaintMasks(Group& g) {
  for (const auto& c : g.children()) {
    if (c->kind != Kind::Snapshot) continue;
    auto* s = static_cast<Snapshot*>(c.get());
    if (s->paintMask()) s->setPaintMask(nullptr);
  }
}

void targetSize(Renderer& r, int* w, int* h) {
  *w = *h = 0;
  if (SDL_Texture* t = SDL_GetRenderTarget(r.sdl)) {
    SDL_QueryTexture(t, nullptr, nullptr, w, h);
  } else {
    SDL_GetRendererOutputSize(r.sdl, w, h);
  }
}

// A digest of everything that decides what a group draws; equal digests, equal pixels.
struct Digest {
  uint64_t h = 0x9e3779b97f4a7c15ull;
  void add(uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h *= 0xff51afd7ed558ccdull;
  }
  void add(double d) {
    uint64_t v;
    std::memcpy(&v, &d, sizeof v);
    add(v);
  }
  void add(const void* p) { add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
  void add(const std::string& s) { add(static_cast<uint64_t>(std::hash<std::string>{}(s))); }
  void add(const Color& c) {
    add(double(c.r));
    add(double(c.g));
    add(double(c.b));
    add(double(c.a));
  }
  void add(const Box& b) {
    add(b.xMin);
    add(b.yMin);
    add(b.xMax);
    add(b.yMax);
  }
  void add(const Affine& t) {
    add(t.a);
    add(t.b);
    add(t.c);
    add(t.d);
    add(t.tx);
    add(t.ty);
  }
};

// Digests an object and what it holds; the textures it draws from are kept alive meanwhile, as
// when it is drawn.
void digest(Renderer& r, const DisplayObject& o, Digest& d) {
  d.add(&o);
  d.add(uint64_t(o.isVisible) | uint64_t(o.removed()) << 1 | uint64_t(o.kind) << 2);
  if (o.removed() || !o.isVisible || o.alpha <= 0) return;
  d.add(o.x);
  d.add(o.y);
  d.add(o.xScale);
  d.add(o.yScale);
  d.add(o.rotation);
  d.add(o.anchorX);
  d.add(o.anchorY);
  d.add(o.alpha);
  d.add(o.fill);
  d.add(o.stroke);
  d.add(o.strokeWidth);
  d.add(uint64_t(o.blend));
  switch (o.kind) {
    case Kind::Group:
    case Kind::Container: {
      const auto& g = static_cast<const Group&>(o);
      if (o.kind == Kind::Container) d.add(static_cast<const Container&>(g).clipBox());
      if (g.mask) {
        d.add(g.mask.get());
        d.add(g.maskX);
        d.add(g.maskY);
        d.add(g.maskScaleX);
        d.add(g.maskScaleY);
        if (auto it = r.masked.find(&g); it != r.masked.end()) it->second.used = true;
        if (auto it = r.masks.find(g.mask.get()); it != r.masks.end()) it->second.used = true;
      }
      d.add(uint64_t(g.numChildren()));
      for (const auto& c : g.children()) digest(r, *c, d);
      break;
    }
    case Kind::Image:
    case Kind::Sprite:
    case Kind::Snapshot: {
      const auto& img = static_cast<const Image&>(o);
      d.add(img.path);
      d.add(img.folder);
      d.add(img.pixels.get());
      if (img.pixels) {
        d.add(img.pixels->version);
        if (auto it = r.pixels.find(img.pixels.get()); it != r.pixels.end()) it->second.used = true;
      }
      d.add(img.width);
      d.add(img.height);
      d.add(img.frame);
      d.add(img.sheetW);
      d.add(img.sheetH);
      break;
    }
    case Kind::Text: {
      const auto& t = static_cast<const Text&>(o);
      d.add(t.text);
      d.add(t.font);
      d.add(t.fontSize);
      d.add(t.width);
      d.add(t.height);
      if (auto it = r.texts.find(&o); it != r.texts.end()) it->second.used = true;
      break;
    }
    case Kind::Rect: {
      const auto& rc = static_cast<const Rect&>(o);
      d.add(rc.width);
      d.add(rc.height);
      d.add(rc.cornerRadius);
      break;
    }
    case Kind::Circle:
      d.add(static_cast<const Circle&>(o).radius);
      break;
    case Kind::Line:
      for (const Point& p : static_cast<const Line&>(o).points) {
        d.add(p.x);
        d.add(p.y);
      }
      break;
  }
}

// The mask as a texture: white, its light in the alpha channel.
SDL_Texture* maskTexture(Renderer& r, const std::shared_ptr<Mask>& m) {
  Renderer::MaskTex& e = r.masks[m.get()];
  if (e.mask.expired() || e.mask.lock() != m) {
    if (e.tex) SDL_DestroyTexture(e.tex);
    e = {};
    e.mask = m;
    if (m->texW > 0 && m->texH > 0 && m->luminance.size() >= size_t(m->texW) * m->texH) {
      e.tex = SDL_CreateTexture(r.sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, m->texW,
                                m->texH);
      if (e.tex) {
        std::vector<uint32_t> px(size_t(m->texW) * m->texH);
        for (size_t i = 0; i < px.size(); ++i)
          px[i] = 0x00ffffffu | uint32_t(m->luminance[i]) << 24;
        SDL_UpdateTexture(e.tex, nullptr, px.data(), m->texW * 4);
        SDL_SetTextureScaleMode(e.tex, SDL_ScaleModeLinear);
      }
    }
  }
  e.used = true;
  return e.tex;
}

SDL_BlendMode premultipliedOver() {
  return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                    SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                    SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// Multiplies what the target holds, all four channels, by the drawn alpha.
SDL_BlendMode timesSourceAlpha() {
  return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA,
                                    SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                    SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// The mask's picture as a quad on the target (corners at u, v = 0 and 1), in target pixels.
bool maskQuad(const Group& g, const Affine& toTarget, Point out[4]) {
  const Mask& m = *g.mask;
  double hw = g.maskScaleX * m.width / 2, hh = g.maskScaleY * m.height / 2;
  if (!(m.width > 0 && m.height > 0) || hw == 0 || hh == 0) return false;
  out[0] = toTarget.apply({g.maskX - hw, g.maskY - hh});
  out[1] = toTarget.apply({g.maskX + hw, g.maskY - hh});
  out[2] = toTarget.apply({g.maskX + hw, g.maskY + hh});
  out[3] = toTarget.apply({g.maskX - hw, g.maskY + hh});
  return true;
}

// On the target that holds the group's drawing: alpha times the mask inside the mask's picture,
// nothing outside it.
void applyMaskOnGpu(Renderer& r, SDL_Texture* maskTex, const Point q[4], int w, int h) {
  auto v = [](Point p, SDL_Color c, float u, float t) {
    return SDL_Vertex{{float(p.x), float(p.y)}, c, {u, t}};
  };
  const SDL_Color white{255, 255, 255, 255}, none{0, 0, 0, 0};
  SDL_Vertex inside[4] = {v(q[0], white, 0, 0), v(q[1], white, 1, 0), v(q[2], white, 1, 1),
                          v(q[3], white, 0, 1)};
  const int quad[6] = {0, 1, 2, 0, 2, 3};
  SDL_SetTextureBlendMode(maskTex, timesSourceAlpha());
  SDL_RenderGeometry(r.sdl, maskTex, inside, 4, quad, 6);
  // Outside: the outer half-plane of each edge of the (convex) quad, as a band wide enough to
  // reach every corner of the target.
  Point c{(q[0].x + q[2].x) / 2, (q[0].y + q[2].y) / 2};
  double far = 2.0 * (w + h) + 16;
  for (int i = 0; i < 4; ++i) far = std::max(far, 2 * (std::abs(q[i].x) + std::abs(q[i].y)) + 16);
  SDL_Vertex outside[16];
  int idx[24];
  for (int i = 0; i < 4; ++i) {
    Point a = q[i], b = q[(i + 1) % 4];
    double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    dx /= len;
    dy /= len;
    double nx = -dy, ny = dx;
    if (nx * (c.x - a.x) + ny * (c.y - a.y) > 0) nx = -nx, ny = -ny;
    Point p0{a.x - dx * far, a.y - dy * far}, p1{b.x + dx * far, b.y + dy * far};
    outside[4 * i + 0] = v(p0, none, 0, 0);
    outside[4 * i + 1] = v(p1, none, 0, 0);
    outside[4 * i + 2] = v({p1.x + nx * far, p1.y + ny * far}, none, 0, 0);
    outside[4 * i + 3] = v({p0.x + nx * far, p0.y + ny * far}, none, 0, 0);
    for (int k = 0; k < 6; ++k) idx[6 * i + k] = 4 * i + quad[k];
  }
  SDL_SetRenderDrawBlendMode(r.sdl, timesSourceAlpha());
  SDL_RenderGeometry(r.sdl, nullptr, outside, 16, idx, 24);
  r.drawCalls += 2;
}

// The kept drawing of a group, made fresh when its size no longer fits or its kind changes.
Renderer::MaskedTex& keptDrawing(Renderer& r, Group& g, bool gpu, int w, int h) {
  Renderer::MaskedTex& e = r.masked[&g];
  if (e.owner.expired()) {
    if (e.tex) SDL_DestroyTexture(e.tex);
    e = {};
    e.owner = g.weak_from_this();
  }
  e.used = true;
  // A target texture may be larger than the group (it then draws into its top-left corner), so a
  // group that moves does not make a new one every frame.
  bool fits = gpu ? e.texW >= w && e.texH >= h && e.texW <= 2 * w + 64 && e.texH <= 2 * h + 64
                  : e.texW == w && e.texH == h;
  if (!e.tex || e.gpu != gpu || !fits) {
    if (e.tex) SDL_DestroyTexture(e.tex);
    int tw = gpu ? w + w / 4 : w, th = gpu ? h + h / 4 : h;
    e.tex = SDL_CreateTexture(r.sdl, SDL_PIXELFORMAT_RGBA32,
                              gpu ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC, tw, th);
    // Drawn back pixel for pixel at whole-pixel places, where linear sampling gives the texels
    // themselves, only dearer on a software GPU.
    if (e.tex) SDL_SetTextureScaleMode(e.tex, SDL_ScaleModeNearest);
    e.texW = e.tex ? tw : 0;
    e.texH = e.tex ? th : 0;
    e.gpu = gpu;
    e.area = {0, 0, 0, 0};
  }
  return e;
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// The box of target pixels an object may touch when drawn through `t`, strokes included.
Box drawnBox(const DisplayObject& o, const Affine& t) {
  if (o.removed() || !o.isVisible) return {};
  if (o.kind == Kind::Group || o.kind == Kind::Container) {
    Box out;
    const auto& g = static_cast<const Group&>(o);
    if (o.kind == Kind::Container) return t.applyBox(g.localBounds());
    for (const auto& c : g.children()) {
      Box b = drawnBox(*c, t * c->localTransform());
      if (!b.empty()) out.add(b);
    }
    return out;
  }
  Box local = o.localBounds();
  if (local.empty()) return {};
  const double s = o.strokeWidth / 2;
  return t.applyBox({local.xMin - s, local.yMin - s, local.xMax + s, local.yMax + s});
}

// A box grown to whole pixels with a margin that covers smoothing at its edges.
SDL_Rect pixelsAround(const Box& b) {
  if (b.empty()) return {0, 0, 0, 0};
  const int x0 = static_cast<int>(std::floor(b.xMin)) - 2,
            y0 = static_cast<int>(std::floor(b.yMin)) - 2;
  const int x1 = static_cast<int>(std::ceil(b.xMax)) + 2,
            y1 = static_cast<int>(std::ceil(b.yMax)) + 2;
  return {x0, y0, x1 - x0, y1 - y0};
}

void addRect(SDL_Rect& to, const SDL_Rect& r) {
  if (r.w <= 0 || r.h <= 0) return;
  if (to.w <= 0 || to.h <= 0) {
    to = r;
    return;
  }
  SDL_Rect both;
  SDL_UnionRect(&to, &r, &both);
  to = both;
}

// Draws the group's children into the kept target and masks them there.
bool drawOnGpu(Renderer& r, Group& g, const Affine& toDevice, const DrawState& st,
               const SDL_Rect& area, uint64_t signature, uint64_t head,
               const std::vector<uint64_t>& children) {
  SDL_Texture* maskTex = maskTexture(r, g.mask);
  if (!maskTex) return false;
  Renderer::MaskedTex& e = keptDrawing(r, g, true, area.w, area.h);
  if (!e.tex) return false;
  if (e.signature != signature || !sameRect(e.area, area)) {
    Affine toTarget = Affine{1, 0, 0, 1, -double(area.x), -double(area.y)} * toDevice;
    // Where only some children changed, only their old and new places are drawn again: the
    // rest of the kept drawing holds the same pixels.
    const bool some =
        sameRect(e.area, area) && e.head == head && e.childDigests.size() == children.size();
    std::vector<SDL_Rect> boxes(children.size());
    SDL_Rect dirty{0, 0, 0, 0};
    for (size_t i = 0; i < children.size(); ++i) {
      const ObjectPtr& c = g.at(i);
      boxes[i] = pixelsAround(drawnBox(*c, toTarget * c->localTransform()));
      if (some && e.childDigests[i] != children[i]) {
        addRect(dirty, boxes[i]);
        addRect(dirty, e.childBoxes[i]);
      }
    }
    const SDL_Rect whole{0, 0, area.w, area.h};
    if (!some) dirty = whole;
    SDL_Rect part{0, 0, 0, 0};
    if (SDL_IntersectRect(&dirty, &whole, &part)) {
      SDL_Texture* before = SDL_GetRenderTarget(r.sdl);
      SDL_SetRenderTarget(r.sdl, e.tex);
      SDL_RenderSetClipRect(r.sdl, &part);
      // Only the group's area of the target is drawn back.
      r.view = part;
      SDL_SetRenderDrawBlendMode(r.sdl, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(r.sdl, 0, 0, 0, 0);
      SDL_RenderFillRect(r.sdl, &part);
      countWritten(r, double(part.w) * part.h, false);
      Point q[4];
      if (maskQuad(g, toTarget, q)) {
        drawChildren(r, g, toTarget, DrawState{});
        flushBatch(r);
        applyMaskOnGpu(r, maskTex, q, area.w, area.h);
        countWritten(r, double(part.w) * part.h, true);
      }
      SDL_RenderSetClipRect(r.sdl, nullptr);
      SDL_SetRenderTarget(r.sdl, before);
    }
    e.signature = signature;
    e.head = head;
    e.area = area;
    e.childDigests = children;
    e.childBoxes = std::move(boxes);
  }
  SDL_RenderSetClipRect(r.sdl, st.clipped ? &st.clip : nullptr);
  r.view = reachOf(r, st.clipped ? &st.clip : nullptr);
  // Blending onto transparent black left the colours multiplied by their coverage.
  auto a = static_cast<Uint8>(std::lround(std::clamp<double>(st.alpha, 0, 1) * 255));
  SDL_SetTextureBlendMode(e.tex, premultipliedOver());
  SDL_SetTextureColorMod(e.tex, a, a, a);
  SDL_SetTextureAlphaMod(e.tex, a);
  SDL_Rect src{0, 0, area.w, area.h};
  SDL_RenderCopy(r.sdl, e.tex, &src, &area);
  ++r.drawCalls;
  countWritten(r, double(area.w) * area.h, true);
  return true;
}

// Draws the group off screen, reads it back and weighs every pixel by the mask.
void drawOnCpu(Renderer& r, Group& g, const Affine& toDevice, const DrawState& st,
               const SDL_Rect& area, uint64_t signature) {
  const int x0 = area.x, y0 = area.y, w = area.w, h = area.h;
  Renderer::MaskedTex& e = keptDrawing(r, g, false, w, h);
  if (!e.tex) return;
  if (e.signature != signature || !sameRect(e.area, area)) {
    e.area = {0, 0, 0, 0};
    SDL_Texture* before = SDL_GetRenderTarget(r.sdl);
    SDL_Texture* off =
        SDL_CreateTexture(r.sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!off) return;
    SDL_SetRenderTarget(r.sdl, off);
    SDL_RenderSetClipRect(r.sdl, nullptr);
    r.view = {0, 0, w, h};
    SDL_SetRenderDrawBlendMode(r.sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r.sdl, 0, 0, 0, 0);
    SDL_RenderClear(r.sdl);
    countWritten(r, double(w) * h, false);
    Affine shift{1, 0, 0, 1, -double(x0), -double(y0)};
    drawChildren(r, g, shift * toDevice, DrawState{});
    std::vector<uint32_t> px(size_t(w) * h);
    bool ok = SDL_RenderReadPixels(r.sdl, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4) == 0;
    SDL_SetRenderTarget(r.sdl, before);
    SDL_DestroyTexture(off);
    SDL_RenderSetClipRect(r.sdl, st.clipped ? &st.clip : nullptr);
    r.view = reachOf(r, st.clipped ? &st.clip : nullptr);
    if (!ok) return;

    // Read back over transparent black the colours come multiplied by their coverage; the upload
    // below is drawn premultiplied, so the mask and the group's opacity weigh all four channels.
    const double alpha = std::clamp<double>(st.alpha, 0, 1);
    Affine toLocal = toDevice.inverse();
    for (int y = 0; y < h; ++y) {
      Point p = toLocal.apply({x0 + 0.5, y0 + y + 0.5});
      uint32_t* row = &px[size_t(y) * w];
      for (int x = 0; x < w; ++x, p.x += toLocal.a, p.y += toLocal.b) {
        if (row[x] == 0) continue;
        double cov = maskCoverageLocal(g, p) * alpha;
        if (cov >= 1) continue;
        if (cov <= 0) {
          row[x] = 0;
          continue;
        }
        auto* b = reinterpret_cast<uint8_t*>(&row[x]);
        for (int k = 0; k < 4; ++k) b[k] = static_cast<uint8_t>(std::lround(b[k] * cov));
      }
    }
    // Premultiplied source over the target.
    if (SDL_SetTextureBlendMode(e.tex, premultipliedOver()) != 0) {
      // Renderers without custom blending get straight alpha back.
      for (uint32_t& v : px) {
        auto* b = reinterpret_cast<uint8_t*>(&v);
        if (b[3] == 0 || b[3] == 255) continue;
        for (int k = 0; k < 3; ++k) b[k] = static_cast<uint8_t>(std::min(255, b[k] * 255 / b[3]));
      }
      SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
    }
    SDL_UpdateTexture(e.tex, nullptr, px.data(), w * 4);
    e.signature = signature;
    e.area = area;
  }
  SDL_RenderCopy(r.sdl, e.tex, nullptr, &area);
  ++r.drawCalls;
  countWritten(r, double(area.w) * area.h, true);
}

}  // namespace

void drawMaskedGroup(Renderer& r, Group& g, const Affine& toDevice, const DrawState& st) {
  if (!g.mask || !toDevice.invertible()) {
    if (!g.mask) drawChildren(r, g, toDevice, st);
    return;
  }
  if (onlyUnrotatedSnapshots(g)) {
    applyAsPaintMask(g);
    drawChildren(r, g, toDevice, st);
    return;
  }
  dropPaintMasks(g);

  // The part of the target the group can cover: its box within the mask's picture (the mask hides
  // everything outside it), the target and the clip in force.
  int tw = 0, th = 0;
  targetSize(r, &tw, &th);
  Box box = toDevice.applyBox(g.localBounds());
  if (g.mask->width > 0 && g.mask->height > 0) {
    double hw = std::abs(g.maskScaleX) * g.mask->width / 2,
           hh = std::abs(g.maskScaleY) * g.mask->height / 2;
    Box shown = toDevice.applyBox({g.maskX - hw, g.maskY - hh, g.maskX + hw, g.maskY + hh});
    box = {std::max(box.xMin, shown.xMin), std::max(box.yMin, shown.yMin),
           std::min(box.xMax, shown.xMax), std::min(box.yMax, shown.yMax)};
  }
  int x0 = std::max(0, static_cast<int>(std::floor(box.xMin)));
  int y0 = std::max(0, static_cast<int>(std::floor(box.yMin)));
  int x1 = std::min(tw, static_cast<int>(std::ceil(box.xMax)));
  int y1 = std::min(th, static_cast<int>(std::ceil(box.yMax)));
  if (st.clipped) {
    x0 = std::max(x0, st.clip.x);
    y0 = std::max(y0, st.clip.y);
    x1 = std::min(x1, st.clip.x + st.clip.w);
    y1 = std::min(y1, st.clip.y + st.clip.h);
  }
  if (x1 <= x0 || y1 <= y0) return;
  SDL_Rect area{x0, y0, x1 - x0, y1 - y0};

  const bool gpu = !r.cpuMasks && supportsCustomBlend(r);
  Digest d;
  d.add(toDevice);
  d.add(rt().metrics.scale);
  d.add(g.mask.get());
  d.add(g.maskX);
  d.add(g.maskY);
  d.add(g.maskScaleX);
  d.add(g.maskScaleY);
  if (!gpu) d.add(double(st.alpha));  // weighed into the pixels on the CPU
  d.add(uint64_t(g.numChildren()));
  const uint64_t head = d.h;
  std::vector<uint64_t> children;
  children.reserve(g.numChildren());
  for (const auto& c : g.children()) {
    Digest one;
    digest(r, *c, one);
    children.push_back(one.h);
    d.add(one.h);
  }
  if (gpu && drawOnGpu(r, g, toDevice, st, area, d.h, head, children)) return;
  drawOnCpu(r, g, toDevice, st, area, d.h);
}

}  // namespace eng
