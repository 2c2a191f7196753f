// Drawing of groups that carry a mask: the group is drawn off screen, its pixels are weighted by
// the mask on the CPU and the result is drawn in its place, so every renderer shows the same.
#include <cmath>

#include "engine/display/mask.h"
#include "engine/display/snapshot.h"
#include "engine/render/draw.h"
#include "engine/runtime/runtime.h"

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

  // The part of the target the group can cover: its box, the target and the clip in force.
  int tw = 0, th = 0;
  targetSize(r, &tw, &th);
  Box area = toDevice.applyBox(g.localBounds());
  int x0 = std::max(0, static_cast<int>(std::floor(area.xMin)));
  int y0 = std::max(0, static_cast<int>(std::floor(area.yMin)));
  int x1 = std::min(tw, static_cast<int>(std::ceil(area.xMax)));
  int y1 = std::min(th, static_cast<int>(std::ceil(area.yMax)));
  if (st.clipped) {
    x0 = std::max(x0, st.clip.x);
    y0 = std::max(y0, st.clip.y);
    x1 = std::min(x1, st.clip.x + st.clip.w);
    y1 = std::min(y1, st.clip.y + st.clip.h);
  }
  int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0) return;

  SDL_Texture* before = SDL_GetRenderTarget(r.sdl);
  SDL_Texture* off =
      SDL_CreateTexture(r.sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!off) return;
  SDL_SetRenderTarget(r.sdl, off);
  SDL_RenderSetClipRect(r.sdl, nullptr);
  SDL_SetRenderDrawBlendMode(r.sdl, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r.sdl, 0, 0, 0, 0);
  SDL_RenderClear(r.sdl);
  Affine shift{1, 0, 0, 1, -double(x0), -double(y0)};
  DrawState inner;
  drawChildren(r, g, shift * toDevice, inner);
  std::vector<uint32_t> px(size_t(w) * h);
  bool ok = SDL_RenderReadPixels(r.sdl, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4) == 0;
  SDL_SetRenderTarget(r.sdl, before);
  SDL_DestroyTexture(off);
  SDL_RenderSetClipRect(r.sdl, st.clipped ? &st.clip : nullptr);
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
  SDL_Texture* tex =
      SDL_CreateTexture(r.sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!tex) return;
  SDL_UpdateTexture(tex, nullptr, px.data(), w * 4);
  // Premultiplied source over the target.
  SDL_BlendMode pre = SDL_ComposeCustomBlendMode(
      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
  if (SDL_SetTextureBlendMode(tex, pre) != 0) {
    // Renderers without custom blending get straight alpha back.
    for (uint32_t& v : px) {
      auto* b = reinterpret_cast<uint8_t*>(&v);
      if (b[3] == 0 || b[3] == 255) continue;
      for (int k = 0; k < 3; ++k) b[k] = static_cast<uint8_t>(std::min(255, b[k] * 255 / b[3]));
    }
    SDL_UpdateTexture(tex, nullptr, px.data(), w * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  }
  SDL_Rect dst{x0, y0, w, h};
  SDL_RenderCopy(r.sdl, tex, nullptr, &dst);
  SDL_DestroyTexture(tex);
}

}  // namespace eng
