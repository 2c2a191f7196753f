// SDL_Renderer drawing of the display tree: shapes as triangle geometry, pictures, text, clips.
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>

#include "engine/files/folders.h"
#include "engine/media/picture.h"
#include "engine/render/draw.h"
#include "engine/render/render.h"
#include "engine/runtime/internal.h"

namespace eng {

Renderer::~Renderer() {
  for (auto& kv : files) {
    if (kv.second.tex) SDL_DestroyTexture(kv.second.tex);
  }
  for (auto& kv : pixels) SDL_DestroyTexture(kv.second.t.tex);
  for (auto& kv : texts) SDL_DestroyTexture(kv.second.t.tex);
  if (sdl) SDL_DestroyRenderer(sdl);
}

void destroyRenderer(Renderer* r) { delete r; }

bool createRenderer() {
  Runtime& rr = rt();
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  Uint32 flags = rr.opts.softwareRenderer ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
  flags |= SDL_RENDERER_TARGETTEXTURE;
  SDL_Renderer* sdl = SDL_CreateRenderer(rr.window, -1, flags);
  if (!sdl) sdl = SDL_CreateRenderer(rr.window, -1, SDL_RENDERER_SOFTWARE);
  if (!sdl) return false;
  auto* r = new Renderer;
  r->sdl = sdl;
  rr.renderer.reset(r);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl, &w, &h);
  rr.metrics = computeMetrics(w, h);
  return true;
}

static Affine deviceTransform() {
  const ScreenMetrics& m = rt().metrics;
  return {m.scale, 0, 0, m.scale, m.offsetX, m.offsetY};
}

static SDL_Color color(const Color& c, float alpha) {
  auto u = [](double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  return {u(c.r), u(c.g), u(c.b), u(c.a * alpha)};
}

static SDL_BlendMode sdlBlend(BlendMode b) {
  switch (b) {
    case BlendMode::Multiply:
      return SDL_BLENDMODE_MUL;
    case BlendMode::Add:
      return SDL_BLENDMODE_ADD;
    default:
      return SDL_BLENDMODE_BLEND;
  }
}

static SDL_Vertex vertex(Point p, SDL_Color c, float u = 0, float v = 0) {
  return {{static_cast<float>(p.x), static_cast<float>(p.y)}, c, {u, v}};
}

void flushBatch(Renderer& r) {
  if (!r.verts.empty() && !r.indices.empty()) {
    if (r.batchTex) {
      SDL_SetTextureBlendMode(r.batchTex, r.batchBlend);
    } else {
      SDL_SetRenderDrawBlendMode(r.sdl, r.batchBlend);
    }
    SDL_RenderGeometry(r.sdl, r.batchTex, r.verts.data(), static_cast<int>(r.verts.size()),
                       r.indices.data(), static_cast<int>(r.indices.size()));
  }
  r.verts.clear();
  r.indices.clear();
}

// Consecutive draws that share a texture and a blend go to SDL as one geometry call; returns the
// index of the first vertex the caller adds.
static int batch(Renderer& r, SDL_Texture* tex, BlendMode blend) {
  SDL_BlendMode b = sdlBlend(blend);
  if (tex != r.batchTex || b != r.batchBlend) {
    flushBatch(r);
    r.batchTex = tex;
    r.batchBlend = b;
  }
  return static_cast<int>(r.verts.size());
}

// Convex polygon in local units, filled as a fan.
static void fillConvex(Renderer& r, const std::vector<Point>& pts, const Affine& t, SDL_Color c,
                       BlendMode blend) {
  if (pts.size() < 3 || c.a == 0) return;
  int b = batch(r, nullptr, blend);
  for (const Point& p : pts) r.verts.push_back(vertex(t.apply(p), c));
  for (int i = 1; i + 1 < static_cast<int>(pts.size()); ++i) {
    r.indices.insert(r.indices.end(), {b, b + i, b + i + 1});
  }
}

// A band of `width` local units centred on the polyline, with mitred joins.
static void strokePath(Renderer& r, std::vector<Point> pts, bool closed, double width,
                       const Affine& t, SDL_Color c, BlendMode blend) {
  std::vector<Point> clean;
  for (const Point& p : pts) {
    if (clean.empty() || std::hypot(p.x - clean.back().x, p.y - clean.back().y) > 1e-9) {
      clean.push_back(p);
    }
  }
  if (closed && clean.size() > 2 &&
      std::hypot(clean.front().x - clean.back().x, clean.front().y - clean.back().y) <= 1e-9) {
    clean.pop_back();
  }
  size_t n = clean.size();
  if (n < 2 || width <= 0 || c.a == 0) return;
  double hw = width / 2;
  int base = batch(r, nullptr, blend);
  auto normal = [&](size_t i, size_t j) {
    double dx = clean[j].x - clean[i].x, dy = clean[j].y - clean[i].y, len = std::hypot(dx, dy);
    return Point{-dy / len, dx / len};
  };
  size_t count = closed ? n + 1 : n;
  for (size_t k = 0; k < count; ++k) {
    size_t i = k % n;
    Point m;
    double len = hw;
    bool hasPrev = closed || i > 0, hasNext = closed || i + 1 < n;
    if (hasPrev && hasNext) {
      Point n0 = normal((i + n - 1) % n, i), n1 = normal(i, (i + 1) % n);
      m = {n0.x + n1.x, n0.y + n1.y};
      double ml = std::hypot(m.x, m.y);
      if (ml < 1e-9) {
        m = n1;
      } else {
        m = {m.x / ml, m.y / ml};
        len = std::min(hw / std::max(m.x * n1.x + m.y * n1.y, 1e-6), 3 * hw);
      }
    } else {
      m = hasNext ? normal(i, i + 1) : normal(i - 1, i);
    }
    const Point& p = clean[i];
    r.verts.push_back(vertex(t.apply({p.x + m.x * len, p.y + m.y * len}), c));
    r.verts.push_back(vertex(t.apply({p.x - m.x * len, p.y - m.y * len}), c));
  }
  for (int k = 0; k + 1 < static_cast<int>(count); ++k) {
    int a = base + 2 * k;
    r.indices.insert(r.indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
  }
}

static std::vector<Point> rectPath(const Box& b, double radius) {
  if (radius <= 0) return {{b.xMin, b.yMin}, {b.xMax, b.yMin}, {b.xMax, b.yMax}, {b.xMin, b.yMax}};
  radius = std::min({radius, b.width() / 2, b.height() / 2});
  std::vector<Point> out;
  const int seg = 8;
  Point centres[4] = {{b.xMax - radius, b.yMin + radius},
                      {b.xMax - radius, b.yMax - radius},
                      {b.xMin + radius, b.yMax - radius},
                      {b.xMin + radius, b.yMin + radius}};
  for (int c = 0; c < 4; ++c) {
    double a0 = -M_PI / 2 + c * M_PI / 2;
    for (int s = 0; s <= seg; ++s) {
      double a = a0 + (M_PI / 2) * s / seg;
      out.push_back({centres[c].x + radius * std::cos(a), centres[c].y + radius * std::sin(a)});
    }
  }
  return out;
}

static double deviceScaleOf(const Affine& t) { return std::sqrt(std::abs(t.det())); }

static void drawTextured(Renderer& r, SDL_Texture* tex, const Box& local, const Affine& t,
                         SDL_Color c, float u0, float v0, float u1, float v1, BlendMode blend) {
  if (!tex || c.a == 0 || local.empty()) return;
  int b = batch(r, tex, blend);
  r.verts.push_back(vertex(t.apply({local.xMin, local.yMin}), c, u0, v0));
  r.verts.push_back(vertex(t.apply({local.xMax, local.yMin}), c, u1, v0));
  r.verts.push_back(vertex(t.apply({local.xMax, local.yMax}), c, u1, v1));
  r.verts.push_back(vertex(t.apply({local.xMin, local.yMax}), c, u0, v1));
  r.indices.insert(r.indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
}

static Renderer::Tex loadTexture(Renderer& r, const std::string& file) {
  Renderer::Tex t;
  SDL_Surface* s = IMG_Load(file.c_str());
  if (!s) return t;
  t.tex = SDL_CreateTextureFromSurface(r.sdl, s);
  t.w = s->w;
  t.h = s->h;
  SDL_FreeSurface(s);
  return t;
}

const Renderer::Tex* pictureTexture(Renderer& r, const std::string& path,
                                    const std::string& folder) {
  const std::string& suffix = rt().metrics.imageSuffix;
  std::string key = folder + '\n' + path + '\n' + suffix;
  auto ch = r.chosen.find(key);
  if (ch == r.chosen.end()) {
    // The same choice outline tracing makes, so physics shapes match what is drawn.
    std::string found;
    if (folder.empty() && !path.empty() && path[0] == '/') {
      size_t slash = path.find_last_of('/');
      found = pictureVariant(path.substr(slash + 1), path.substr(0, slash + 1)).fullPath;
    } else {
      found = pictureVariant(path, folder).fullPath;
    }
    // A missing picture is reported once by whoever named it (catalogue, level loader); the
    // renderer just draws nothing.
    ch = r.chosen.emplace(key, found).first;
  }
  if (ch->second.empty()) return nullptr;
  auto it = r.files.find(ch->second);
  if (it == r.files.end()) {
    Renderer::Tex t = loadTexture(r, ch->second);
    if (!t.tex) print("Image not readable: " + ch->second);
    it = r.files.emplace(ch->second, t).first;
  }
  return it->second.tex ? &it->second : nullptr;
}

const Renderer::Tex* pixelTexture(Renderer& r, const std::shared_ptr<PixelImage>& img) {
  if (!img || img->w <= 0 || img->h <= 0 ||
      img->rgba.size() < static_cast<size_t>(img->w) * static_cast<size_t>(img->h)) {
    return nullptr;
  }
  auto& e = r.pixels[img.get()];
  if (e.img.lock() != img || e.t.w != img->w || e.t.h != img->h) {
    if (e.t.tex) SDL_DestroyTexture(e.t.tex);
    e = {};
    e.img = img;
    e.t.tex =
        SDL_CreateTexture(r.sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img->w, img->h);
    e.t.w = img->w;
    e.t.h = img->h;
    e.version = img->version + 1;
  }
  if (!e.t.tex) return nullptr;
  if (e.version != img->version) {
    SDL_UpdateTexture(e.t.tex, nullptr, img->rgba.data(), img->w * 4);
    e.version = img->version;
  }
  e.used = true;
  return &e.t;
}

static void drawImage(Renderer& r, Image& img, const Affine& t, float alpha) {
  const Renderer::Tex* tex =
      img.pixels ? pixelTexture(r, img.pixels)
                 : (img.path.empty() ? nullptr : pictureTexture(r, img.path, img.folder));
  if (!tex) return;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (!img.frame.empty() && img.sheetW > 0 && img.sheetH > 0) {
    u0 = static_cast<float>(img.frame.xMin / img.sheetW);
    v0 = static_cast<float>(img.frame.yMin / img.sheetH);
    u1 = static_cast<float>(img.frame.xMax / img.sheetW);
    v1 = static_cast<float>(img.frame.yMax / img.sheetH);
  }
  drawTextured(r, tex->tex, img.localBounds(), t, color(img.fill, alpha), u0, v0, u1, v1,
               img.blend);
}

static void drawText(Renderer& r, Text& txt, const Affine& t, float alpha) {
  if (txt.text.empty()) return;
  int px = static_cast<int>(std::lround(txt.fontSize * deviceScaleOf(t)));
  px = std::clamp(px, 1, 1024);
  std::string key = txt.font + '\n' + std::to_string(px) + '\n' + txt.text;
  auto it = r.texts.find(key);
  if (it == r.texts.end()) {
    Renderer::TextTex tt;
    if (TTF_Font* f = rt().fonts.get(txt.font, px)) {
      SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, txt.text.c_str(), {255, 255, 255, 255}, 0);
      if (s) {
        tt.t.tex = SDL_CreateTextureFromSurface(r.sdl, s);
        tt.t.w = s->w;
        tt.t.h = s->h;
        SDL_FreeSurface(s);
      }
    }
    it = r.texts.emplace(key, tt).first;
  }
  it->second.used = true;
  drawTextured(r, it->second.t.tex, txt.localBounds(), t, color(txt.fill, alpha), 0, 0, 1, 1,
               txt.blend);
}

static std::vector<Point> circlePath(double radius, double devScale) {
  int n = std::clamp(static_cast<int>(radius * devScale), 16, 128);
  std::vector<Point> pts;
  pts.reserve(n);
  for (int i = 0; i < n; ++i) {
    double a = 2 * M_PI * i / n;
    pts.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return pts;
}

static void drawShape(Renderer& r, DisplayObject& o, const Affine& t, float alpha) {
  std::vector<Point> path;
  bool closed = true;
  if (o.kind == Kind::Rect) {
    auto& rc = static_cast<Rect&>(o);
    path = rectPath(rc.localBounds(), rc.cornerRadius);
  } else if (o.kind == Kind::Circle) {
    path = circlePath(static_cast<Circle&>(o).radius, deviceScaleOf(t));
  } else {
    path = static_cast<Line&>(o).points;
    closed = false;
  }
  if (closed) fillConvex(r, path, t, color(o.fill, alpha), o.blend);
  if (o.strokeWidth > 0) {
    strokePath(r, path, closed, o.strokeWidth, t, color(o.stroke, alpha), o.blend);
  }
}

static SDL_Rect deviceRect(const Box& b) {
  int x0 = static_cast<int>(std::floor(b.xMin + 0.5)),
      y0 = static_cast<int>(std::floor(b.yMin + 0.5));
  int x1 = static_cast<int>(std::floor(b.xMax + 0.5)),
      y1 = static_cast<int>(std::floor(b.yMax + 0.5));
  return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

void drawChildren(Renderer& r, Group& g, const Affine& toDevice, const DrawState& st) {
  for (size_t i = 0; i < g.numChildren(); ++i) {
    ObjectPtr c = g.at(i);  // held: nothing may free it while it draws
    drawObject(r, *c, toDevice * c->localTransform(), st);
    if (i >= g.numChildren()) break;
  }
  if (g.mask) flushBatch(r);  // the masked path reads back what its children drew
}

void drawObject(Renderer& r, DisplayObject& o, const Affine& t, const DrawState& in) {
  if (o.removed() || !o.isVisible || o.alpha <= 0) return;
  DrawState st = in;
  st.alpha = static_cast<float>(in.alpha * std::min(o.alpha, 1.0));
  switch (o.kind) {
    case Kind::Group:
    case Kind::Container: {
      auto& g = static_cast<Group&>(o);
      if (o.kind == Kind::Container) {
        SDL_Rect clip = deviceRect(t.applyBox(static_cast<Container&>(g).clipBox()));
        if (st.clipped) {
          SDL_Rect both;
          if (!SDL_IntersectRect(&clip, &st.clip, &both)) both = {0, 0, 0, 0};
          clip = both;
        }
        if (clip.w <= 0 || clip.h <= 0) return;
        st.clipped = true;
        st.clip = clip;
        flushBatch(r);
        SDL_RenderSetClipRect(r.sdl, &st.clip);
      }
      if (g.mask) {
        flushBatch(r);  // the masked path may switch the render target
        drawMaskedGroup(r, g, t, st);
      } else {
        drawChildren(r, g, t, st);
      }
      if (o.kind == Kind::Container) {
        flushBatch(r);
        SDL_RenderSetClipRect(r.sdl, in.clipped ? &in.clip : nullptr);
      }
      break;
    }
    case Kind::Image:
    case Kind::Sprite:
    case Kind::Snapshot:
      drawImage(r, static_cast<Image&>(o), t, st.alpha);
      break;
    case Kind::Text:
      drawText(r, static_cast<Text&>(o), t, st.alpha);
      break;
    case Kind::Rect:
    case Kind::Circle:
    case Kind::Line:
      drawShape(r, o, t, st.alpha);
      break;
  }
}

// Textures nobody drew this frame belong to pixels or texts that are gone or changed.
static void dropUnused(Renderer& r) {
  for (auto it = r.pixels.begin(); it != r.pixels.end();) {
    if (!it->second.used || it->second.img.expired()) {
      if (it->second.t.tex) SDL_DestroyTexture(it->second.t.tex);
      it = r.pixels.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
  for (auto it = r.texts.begin(); it != r.texts.end();) {
    if (!it->second.used) {
      if (it->second.t.tex) SDL_DestroyTexture(it->second.t.tex);
      it = r.texts.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

static void drawScene(Renderer& r) {
  Runtime& rr = rt();
  SDL_SetRenderTarget(r.sdl, nullptr);
  SDL_RenderSetClipRect(r.sdl, nullptr);
  SDL_SetRenderDrawBlendMode(r.sdl, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r.sdl, 0, 0, 0, 255);
  SDL_RenderClear(r.sdl);
  const ScreenMetrics& m = rr.metrics;
  Affine d = deviceTransform();
  SDL_Rect visible = deviceRect(d.applyBox({m.L, m.Ceiling, m.R, m.Bottom}));
  SDL_Color bg = color(rr.background, 1);
  SDL_SetRenderDrawColor(r.sdl, bg.r, bg.g, bg.b, 255);
  SDL_RenderFillRect(r.sdl, &visible);
  if (rr.stage) drawObject(r, *rr.stage, d * rr.stage->localTransform(), {});
  flushBatch(r);
  SDL_RenderSetClipRect(r.sdl, nullptr);
}

void drawFrame() {
  Runtime& rr = rt();
  if (!rr.renderer) return;
  drawScene(*rr.renderer);
}

void afterDrawFrame() {
  Runtime& rr = rt();
  if (!rr.renderer) return;
  SDL_RenderPresent(rr.renderer->sdl);
  dropUnused(*rr.renderer);
}

void renderFrame() {
  drawFrame();
  afterDrawFrame();
}

void updateOutputSize() {
  Runtime& rr = rt();
  if (!rr.renderer) return;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(rr.renderer->sdl, &w, &h);
  if (w > 0 && h > 0) rr.metrics = computeMetrics(w, h);
}

std::shared_ptr<PixelImage> renderToPixels(DisplayObject& o, Box area, double scale) {
  Runtime& rr = rt();
  if (!rr.renderer || area.empty() || scale <= 0) return nullptr;
  Renderer& r = *rr.renderer;
  int w = static_cast<int>(std::ceil(area.width() * scale - 1e-6));
  int h = static_cast<int>(std::ceil(area.height() * scale - 1e-6));
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return nullptr;
  SDL_Texture* target =
      SDL_CreateTexture(r.sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!target) return nullptr;
  SDL_Texture* before = SDL_GetRenderTarget(r.sdl);
  SDL_SetRenderTarget(r.sdl, target);
  SDL_RenderSetClipRect(r.sdl, nullptr);
  SDL_SetRenderDrawBlendMode(r.sdl, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r.sdl, 0, 0, 0, 0);
  SDL_RenderClear(r.sdl);
  Affine d{scale, 0, 0, scale, -area.xMin * scale, -area.yMin * scale};
  bool wasVisible = o.isVisible;
  o.isVisible = true;
  drawObject(r, o, d * o.contentTransform(), {});
  flushBatch(r);
  o.isVisible = wasVisible;
  auto img = std::make_shared<PixelImage>();
  img->w = w;
  img->h = h;
  img->rgba.resize(static_cast<size_t>(w) * h);
  bool ok =
      SDL_RenderReadPixels(r.sdl, nullptr, SDL_PIXELFORMAT_RGBA32, img->rgba.data(), w * 4) == 0;
  SDL_SetRenderTarget(r.sdl, before);
  SDL_DestroyTexture(target);
  if (!ok) return nullptr;
  // Blending onto transparent black leaves colours multiplied by their coverage.
  auto* px = reinterpret_cast<uint8_t*>(img->rgba.data());
  for (size_t i = 0; i < img->rgba.size(); ++i, px += 4) {
    uint8_t a = px[3];
    if (a == 0 || a == 255) continue;
    for (int k = 0; k < 3; ++k) px[k] = static_cast<uint8_t>(std::min(255, px[k] * 255 / a));
  }
  img->version = 1;
  return img;
}

bool saveScreenshot(const std::string& fullPath) {
  Runtime& rr = rt();
  if (!rr.renderer) return false;
  Renderer& r = *rr.renderer;
  drawScene(r);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r.sdl, &w, &h);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  bool ok =
      SDL_RenderReadPixels(r.sdl, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0 &&
      IMG_SavePNG(s, fullPath.c_str()) == 0;
  SDL_FreeSurface(s);
  if (!ok) print("Screenshot not written: " + fullPath);
  return ok;
}

}  // namespace eng
