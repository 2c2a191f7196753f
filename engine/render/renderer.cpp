// SDL_Renderer drawing of the display tree: shapes as triangle geometry, pictures, text, clips.
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/files/folders.h"
#include "engine/media/picture.h"
#include "engine/render/draw.h"
#include "engine/render/render.h"
#include "engine/runtime/internal.h"

namespace eng {

// Draws the display tree through an SDL renderer by gathering triangles first and submitting them
// late. drawObject walks the tree and turns shapes, pictures and text into device-space vertices
// in one shared list, while batchFor groups their indices by texture and blend mode. flushBatch
// submits the groups in order and has to run before the clip or the render target changes. A frame
// sets up the view and a pending clear, draws the stage, flushes, presents, and then drops cached
// textures that went unused. Drawing into pixels and the screenshot use the same walk but read the
// result back instead of presenting it.
Renderer::~Renderer() {
  for (auto& kv : files) {
    if (kv.second.t.tex) SDL_DestroyTexture(kv.second.t.tex);
  }
  for (auto& kv : pixels) SDL_DestroyTexture(kv.second.t.tex);
  for (auto& kv : texts) SDL_DestroyTexture(kv.second.t.tex);
  for (auto& kv : masks) SDL_DestroyTexture(kv.second.tex);
  for (auto& kv : masked) SDL_DestroyTexture(kv.second.tex);
  if (sdl) SDL_DestroyRenderer(sdl);
}

void destroyRenderer(Renderer* r) { delete r; }

// If the wanted kind of renderer cannot be made, a software one is tried; false leaves the runtime
// without a renderer, which the drawing functions check for. The metrics come from the renderer's
// output size in pixels, so they need the renderer to exist.
bool createRenderer() {
  Runtime& rr = rt();
  // Both hints go before the renderer: SDL reads the batching hint when it creates the renderer
  // and the scale quality when it creates each texture.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  Uint32 flags = rr.opts.softwareRenderer ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
  flags |= SDL_RENDERER_TARGETTEXTURE;
  SDL_Renderer* sdl = SDL_CreateRenderer(rr.window, -1, flags);
  if (!sdl) sdl = SDL_CreateRenderer(rr.window, -1, SDL_RENDERER_SOFTWARE);
  if (!sdl) return false;
  auto* r = new Renderer;
  r->sdl = sdl;
  SDL_RendererInfo info{};
  // Drawing by tiles is meant for a GPU, so it stays off for the software renderer, also when that
  // was only the fallback, and when the renderer cannot be queried.
  r->tiles = SDL_GetRendererInfo(sdl, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE);
  rr.renderer.reset(r);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl, &w, &h);
  rr.metrics = computeMetrics(w, h);
  return true;
}

// Content units to window pixels: one scale for both axes, then the offset. With scale 2 and
// offsetX 10, x = 5 lands on 20.
static Affine deviceTransform() {
  const ScreenMetrics& m = rt().metrics;
  return {m.scale, 0, 0, m.scale, m.offsetX, m.offsetY};
}

// The inherited alpha multiplies only the colour's own alpha; the channels are clamped before
// rounding. A colour alpha of 0.5 under alpha 0.5 gives 63.75, so 64.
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

namespace {

bool sameColor(SDL_Color a, SDL_Color b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Compared without tolerance, so even the smallest move rebuilds a shape's device vertices instead
// of showing it at its old place.
bool sameAffine(const Affine& a, const Affine& b) {
  return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

bool sameBox(const Box& a, const Box& b) {
  return a.xMin == b.xMin && a.yMin == b.yMin && a.xMax == b.xMax && a.yMax == b.yMax;
}

struct DeviceBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Reads v[0] before the loop, so n must be at least 1. Points from x = 10 to x = 20 give a box
// from 9 to 21.
DeviceBox boxOf(const SDL_Vertex* v, size_t n) {
  DeviceBox b{v[0].position.x, v[0].position.y, v[0].position.x, v[0].position.y};
  for (size_t i = 1; i < n; ++i) {
    b.x0 = std::min(b.x0, v[i].position.x);
    b.y0 = std::min(b.y0, v[i].position.y);
    b.x1 = std::max(b.x1, v[i].position.x);
    b.y1 = std::max(b.y1, v[i].position.y);
  }
  // A pixel of margin: the box only has to hold every pixel the draw may touch.
  return {b.x0 - 1, b.y0 - 1, b.x1 + 1, b.y1 + 1};
}

// Strict comparisons, so boxes that merely touch do not overlap. Because both boxes carry boxOf's
// margin, shapes less than two pixels apart already count as overlapping, which costs at most an
// extra batch.
bool overlaps(const Renderer::Batch& a, const DeviceBox& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Whether a draw's device box reaches the part of the target drawing can reach.
bool reaches(const Renderer& r, const DeviceBox& b) {
  if (r.drawAll) return true;
  return b.x0 < r.view.x + r.view.w && r.view.x < b.x1 && b.y0 < r.view.y + r.view.h &&
         r.view.y < b.y1;
}

// The area of a triangle within a rectangle (Sutherland-Hodgman against its four sides).
double areaWithin(const SDL_FPoint tri[3], const SDL_Rect& rc) {
  // Each side can add one corner to a convex polygon, so a triangle grows to at most 3 + 4 = 7
  // points and fits the arrays.
  SDL_FPoint a[9], b[9];
  int n = 3;
  for (int i = 0; i < 3; ++i) a[i] = tri[i];
  const float lo[2] = {float(rc.x), float(rc.y)}, hi[2] = {float(rc.x + rc.w), float(rc.y + rc.h)};
  // The sides come in the order left, top, right, bottom: the parity picks the axis and the first
  // two are the low edges. A triangle wholly outside drops to n = 0 and ends the loop.
  for (int side = 0; side < 4 && n > 0; ++side) {
    const int axis = side % 2;
    const bool low = side < 2;
    const float edge = low ? lo[axis] : hi[axis];
    auto coord = [axis](const SDL_FPoint& p) { return axis == 0 ? p.x : p.y; };
    auto inside = [&](const SDL_FPoint& p) { return low ? coord(p) >= edge : coord(p) <= edge; };
    int m = 0;
    for (int i = 0; i < n; ++i) {
      const SDL_FPoint &p = a[i], &q = a[(i + 1) % n];
      const bool pin = inside(p), qin = inside(q);
      if (pin) b[m++] = p;
      if (pin != qin) {
        // The divisor cannot be zero here: one point is inside and the other outside, so their
        // coordinates along this axis differ.
        float t = (edge - coord(p)) / (coord(q) - coord(p));
        b[m++] = {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
      }
    }
    n = m;
    for (int i = 0; i < n; ++i) a[i] = b[i];
  }
  double sum = 0;
  // Shoelace sum; the absolute value makes the winding irrelevant. The triangle (0,0), (4,0),
  // (0,4) cut at x = 2 becomes (0,0), (2,0), (2,2), (0,4), with an area of 6.
  for (int i = 0; i < n; ++i) {
    const SDL_FPoint &p = a[i], &q = a[(i + 1) % n];
    sum += double(p.x) * q.y - double(q.x) * p.y;
  }
  return std::abs(sum) / 2;
}

// How far back a draw may look for a batch with its texture and blend.
constexpr size_t kLookBack = 8;

// The batch a draw goes into: the latest one with its texture and blend, unless something drawn
// after that one overlaps the draw (then order matters and a new batch starts).
Renderer::Batch& batchFor(Renderer& r, SDL_Texture* tex, SDL_BlendMode blend,
                          const DeviceBox& box) {
  // Walks from the newest batch backwards. The match is tested before the overlap, because a draw
  // added to its own batch still comes after everything already in it. With A in texture 1 and
  // then B in texture 2, a new draw in texture 1 joins A if it misses B, and starts a third batch
  // if it touches B.
  for (size_t k = r.batchesUsed, seen = 0; k-- > 0 && seen < kLookBack; ++seen) {
    Renderer::Batch& b = r.batches[k];
    if (b.tex == tex && b.blend == blend) {
      // The batch's box grows to enclose both, gaps included, so later overlap tests may say yes
      // too often but not too rarely.
      b.x0 = std::min(b.x0, box.x0);
      b.y0 = std::min(b.y0, box.y0);
      b.x1 = std::max(b.x1, box.x1);
      b.y1 = std::max(b.y1, box.y1);
      return b;
    }
    if (overlaps(b, box)) break;
  }
  // Batches past batchesUsed are left over from earlier flushes and are taken again with their
  // index storage, which is why every field is set and the indices are cleared here.
  if (r.batchesUsed == r.batches.size()) r.batches.emplace_back();
  Renderer::Batch& b = r.batches[r.batchesUsed++];
  b.tex = tex;
  b.blend = blend;
  b.x0 = box.x0;
  b.y0 = box.y0;
  b.x1 = box.x1;
  b.y1 = box.y1;
  b.indices.clear();
  return b;
}

SDL_Vertex vertex(Point p, SDL_Color c, float u = 0, float v = 0) {
  return {{static_cast<float>(p.x), static_cast<float>(p.y)}, c, {u, v}};
}

// Convex polygon in local units, filled as a fan; indices relative to the first point.
void fanIndices(size_t first, size_t n, std::vector<int>& idx) {
  // n points give n - 2 triangles: four points starting at 0 become 0,1,2 and 0,2,3. Fewer than
  // three points add nothing.
  for (size_t i = 1; i + 1 < n; ++i) {
    int b = static_cast<int>(first);
    idx.insert(idx.end(), {b, b + static_cast<int>(i), b + static_cast<int>(i) + 1});
  }
}

// A band of `width` local units centred on the polyline, with mitred joins, appended to pts/idx.
void strokePath(const std::vector<Point>& pts, bool closed, double width, std::vector<Point>& out,
                std::vector<int>& idx) {
  // Repeated neighbours are dropped because the normal of a segment divides by its length.
  std::vector<Point> clean;
  for (const Point& p : pts) {
    if (clean.empty() || std::hypot(p.x - clean.back().x, p.y - clean.back().y) > 1e-9) {
      clean.push_back(p);
    }
  }
  // A closed path that repeats its first point at the end would have a closing segment of zero
  // length, so the repeat goes too.
  if (closed && clean.size() > 2 &&
      std::hypot(clean.front().x - clean.back().x, clean.front().y - clean.back().y) <= 1e-9) {
    clean.pop_back();
  }
  size_t n = clean.size();
  if (n < 2 || width <= 0) return;
  double hw = width / 2;
  int base = static_cast<int>(out.size());
  // Unit normal of the segment from point i to point j, the direction turned by a quarter. From
  // (0,0) to (10,0) it is (0,1). The points must differ, which the cleaning above ensures for
  // neighbours.
  auto normal = [&](size_t i, size_t j) {
    double dx = clean[j].x - clean[i].x, dy = clean[j].y - clean[i].y, len = std::hypot(dx, dy);
    return Point{-dy / len, dx / len};
  };
  // A closed path emits its first pair of points a second time at the end, so the index loop can
  // run straight on: four corners give five pairs and four quads.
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
      // The path turns straight back on itself, so the two normals cancel and there is no mitre
      // direction; the next segment's normal at plain half width is used.
      if (ml < 1e-9) {
        m = n1;
      } else {
        m = {m.x / ml, m.y / ml};
        // The mitre reaches hw divided by the cosine of half the turn: at a right angle 1.41 times
        // hw. Sharp turns would shoot far out, so the length is capped at three times hw.
        len = std::min(hw / std::max(m.x * n1.x + m.y * n1.y, 1e-6), 3 * hw);
      }
    } else {
      m = hasNext ? normal(i, i + 1) : normal(i - 1, i);
    }
    const Point& p = clean[i];
    // Each corner adds one point on either side of the path, so corner k has the indices base + 2k
    // and base + 2k + 1, which the loop below relies on.
    out.push_back({p.x + m.x * len, p.y + m.y * len});
    out.push_back({p.x - m.x * len, p.y - m.y * len});
  }
  for (int k = 0; k + 1 < static_cast<int>(count); ++k) {
    int a = base + 2 * k;
    idx.insert(idx.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
  }
}

std::vector<Point> rectPath(const Box& b, double radius) {
  if (radius <= 0) return {{b.xMin, b.yMin}, {b.xMax, b.yMin}, {b.xMax, b.yMax}, {b.xMin, b.yMax}};
  // The radius is held to half the shorter side, so opposite arcs cannot cross: a 10 by 4 box with
  // radius 5 gets radius 2.
  radius = std::min({radius, b.width() / 2, b.height() / 2});
  std::vector<Point> out;
  const int seg = 8;
  Point centres[4] = {{b.xMax - radius, b.yMin + radius},
                      {b.xMax - radius, b.yMax - radius},
                      {b.xMin + radius, b.yMax - radius},
                      {b.xMin + radius, b.yMin + radius}};
  for (int c = 0; c < 4; ++c) {
    // Each arc starts a quarter turn after the last, and the centres are listed in the same order,
    // so the four arcs of nine points join into one outline. Changing one order without the other
    // makes the outline cross itself.
    double a0 = -M_PI / 2 + c * M_PI / 2;
    for (int s = 0; s <= seg; ++s) {
      double a = a0 + (M_PI / 2) * s / seg;
      out.push_back({centres[c].x + radius * std::cos(a), centres[c].y + radius * std::sin(a)});
    }
  }
  return out;
}

// About one segment for each device pixel of radius, within limits: radius 50 at scale 2 gives
// 100, radius 5 at scale 1 gives 16, radius 300 gives 128.
int circleSegments(double radius, double devScale) {
  return std::clamp(static_cast<int>(radius * devScale), 16, 128);
}

// The last point stops one step short of the first; the fan and the closed stroke join them
// without a repeated point.
std::vector<Point> circlePath(double radius, int n) {
  std::vector<Point> pts;
  pts.reserve(n);
  for (int i = 0; i < n; ++i) {
    double a = 2 * M_PI * i / n;
    pts.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return pts;
}

// The square root of the area factor, so a single number stands for uneven scaling too: stretched
// 4 by 1 it gives 2. A mirrored transform has a negative determinant, hence the absolute value.
double deviceScaleOf(const Affine& t) { return std::sqrt(std::abs(t.det())); }

// A shape's triangles in its local units, kept until its size or outline changes, and in device
// pixels, kept while its transform and colours stay.
struct ShapeCache : Attachment {
  // What the local triangles were made from.
  Box bounds;
  // corner is used by rectangles, radius and segments by circles; in the cache of another kind
  // they keep their defaults. strokeWidth serves every kind.
  double corner = 0, radius = 0, strokeWidth = 0;
  int segments = 0;
  std::vector<Point> line;
  // Fill points first, then the stroke's; indices relative to the first point.
  std::vector<Point> pts;
  std::vector<int> idx;
  // Where the fill ends in pts and in idx. Points before fillPts take the fill colour and the rest
  // the stroke colour; the index ranges let either part be drawn alone.
  size_t fillPts = 0, fillIdx = 0;
  bool built = false;
  // Device vertices for this transform and these colours.
  Affine t;
  // The colours the vertices were made with already include the inherited alpha, so a fade
  // rebuilds the device vertices but not the local triangles.
  SDL_Color fc{}, sc{};
  bool devValid = false;
  std::vector<SDL_Vertex> dev;
  DeviceBox box;
};

bool samePoints(const std::vector<Point>& a, const std::vector<Point>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
  return true;
}

// Works from the values stored in the cache and takes only the kind from the object, so drawShape
// must store bounds, radius or points and the stroke width before calling it.
void buildShape(ShapeCache& c, DisplayObject& o) {
  std::vector<Point> path;
  bool closed = true;
  if (o.kind == Kind::Rect) {
    path = rectPath(c.bounds, c.corner);
  } else if (o.kind == Kind::Circle) {
    path = circlePath(c.radius, c.segments);
  } else {
    path = c.line;
    closed = false;
  }
  c.pts.clear();
  c.idx.clear();
  // Only closed outlines are filled; a line leaves both fill counts at zero and consists of its
  // stroke alone.
  if (closed && path.size() >= 3) {
    c.pts = path;
    fanIndices(0, path.size(), c.idx);
  }
  c.fillPts = c.pts.size();
  c.fillIdx = c.idx.size();
  if (c.strokeWidth > 0) strokePath(path, closed, c.strokeWidth, c.pts, c.idx);
  c.built = true;
  // The device vertices were made from the old points and may differ in number, so they must be
  // made again.
  c.devValid = false;
}

// Works in three stages, each skipped when its input is unchanged: local triangles from the size
// or outline, device vertices from the transform and colours, and then the copy into the shared
// list and a batch.
void drawShape(Renderer& r, DisplayObject& o, const Affine& t, float alpha) {
  if (!o.drawCache) o.drawCache = std::make_shared<ShapeCache>();
  // The cast rests on the object's kind: shapes keep a ShapeCache in drawCache, while images keep
  // a PictureCache in the same field.
  auto& c = static_cast<ShapeCache&>(*o.drawCache);
  bool fresh = !c.built || o.strokeWidth != c.strokeWidth;
  if (o.kind == Kind::Rect) {
    auto& rc = static_cast<Rect&>(o);
    Box b = rc.localBounds();
    if (fresh || !sameBox(b, c.bounds) || rc.cornerRadius != c.corner) {
      c.bounds = b;
      c.corner = rc.cornerRadius;
      fresh = true;
    }
  } else if (o.kind == Kind::Circle) {
    double radius = static_cast<Circle&>(o).radius;
    // The segment count follows the device scale, so zooming a circle rebuilds its local triangles
    // as well until the count reaches a limit.
    int n = circleSegments(radius, deviceScaleOf(t));
    if (fresh || radius != c.radius || n != c.segments) {
      c.radius = radius;
      c.segments = n;
      fresh = true;
    }
  } else {
    auto& l = static_cast<Line&>(o);
    if (fresh || !samePoints(l.points, c.line)) {
      c.line = l.points;
      fresh = true;
    }
  }
  if (fresh) {
    c.strokeWidth = o.strokeWidth;
    buildShape(c, o);
  }
  SDL_Color fc = color(o.fill, alpha), sc = color(o.stroke, alpha);
  // Visibility is settled before any vertices are made. If either part is drawn there are indices,
  // and so at least one point for boxOf.
  bool fill = fc.a > 0 && c.fillIdx > 0, stroke = sc.a > 0 && c.idx.size() > c.fillIdx;
  if (!fill && !stroke) return;
  if (!c.devValid || !sameAffine(t, c.t) || !sameColor(fc, c.fc) || !sameColor(sc, c.sc)) {
    c.dev.resize(c.pts.size());
    for (size_t i = 0; i < c.pts.size(); ++i)
      c.dev[i] = vertex(t.apply(c.pts[i]), i < c.fillPts ? fc : sc);
    c.t = t;
    c.fc = fc;
    c.sc = sc;
    c.box = boxOf(c.dev.data(), c.dev.size());
    c.devValid = true;
  }
  // Tested after the device vertices are stored, so a still shape out of view costs only the
  // comparisons on later frames.
  if (!reaches(r, c.box)) return;
  Renderer::Batch& b = batchFor(r, nullptr, sdlBlend(o.blend), c.box);
  int base = static_cast<int>(r.verts.size());
  // All the vertices go in even if only the fill or only the stroke shows, because the cached
  // indices count from the shape's first point; the index range below decides what is drawn.
  r.verts.insert(r.verts.end(), c.dev.begin(), c.dev.end());
  size_t from = fill ? 0 : c.fillIdx, to = stroke ? c.idx.size() : c.fillIdx;
  for (size_t i = from; i < to; ++i) b.indices.push_back(base + c.idx[i]);
}

// Draws one quad whose colour c multiplies the texture. The corners are transformed one by one, so
// turned boxes work, and v0 belongs to yMin. A missing texture, zero alpha or an empty box draws
// nothing, so callers may pass a null texture.
void drawTextured(Renderer& r, SDL_Texture* tex, const Box& local, const Affine& t, SDL_Color c,
                  float u0, float v0, float u1, float v1, SDL_BlendMode blend) {
  if (!tex || c.a == 0 || local.empty()) return;
  SDL_Vertex q[4] = {vertex(t.apply({local.xMin, local.yMin}), c, u0, v0),
                     vertex(t.apply({local.xMax, local.yMin}), c, u1, v0),
                     vertex(t.apply({local.xMax, local.yMax}), c, u1, v1),
                     vertex(t.apply({local.xMin, local.yMax}), c, u0, v1)};
  DeviceBox box = boxOf(q, 4);
  if (!reaches(r, box)) return;
  // Only the very first draw can make the clear needless. If something else, such as a shape,
  // comes first, a batch exists already and covered keeps the false that drawScene gave it.
  if (r.clear.pending && r.batchesUsed == 0) {
    // The margin boxOf adds is taken off again: the quad itself must cover the window.
    const bool upright = q[0].position.y == q[1].position.y && q[1].position.x == q[2].position.x &&
                         q[2].position.y == q[3].position.y && q[3].position.x == q[0].position.x;
    // The view must be the whole window and not a clipped part of it. For a window 800 wide, a
    // quad from 0 to 800 has the box -1 to 801 and just passes; one that ends at 799 does not.
    r.clear.covered = blend == SDL_BLENDMODE_NONE && c.a == 255 && upright && r.view.x == 0 &&
                      r.view.y == 0 && double(r.view.w) * r.view.h >= r.screenPixels &&
                      box.x0 + 1 <= 0 && box.y0 + 1 <= 0 && box.x1 - 1 >= r.view.w &&
                      box.y1 - 1 >= r.view.h;
  }
  Renderer::Batch& b = batchFor(r, tex, blend, box);
  int base = static_cast<int>(r.verts.size());
  r.verts.insert(r.verts.end(), q, q + 4);
  b.indices.insert(b.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Whether each tile (with a texel's margin) is clear, solid or mixed; the picture is opaque when
// every tile is solid. Pictures of other formats than the decoder's RGBA are taken as mixed.
void classifyTiles(SDL_Surface* s, Renderer::Tex& t) {
  using Tile = Renderer::Tex::Tile;
  if (!SDL_ISPIXELFORMAT_ALPHA(s->format->format)) {
    t.opaque = true;
    return;
  }
  // Returning here leaves opaque false and the tile list empty, so such a picture is drawn whole
  // and blended.
  if (s->format->format != SDL_PIXELFORMAT_RGBA32 || s->w <= 0 || s->h <= 0) return;
  const int k = Renderer::kTile;
  // Rounded up, so a picture one texel wider than a tile gets a second, mostly empty column.
  t.tilesX = (s->w + k - 1) / k;
  t.tilesY = (s->h + k - 1) / k;
  const auto* base = static_cast<const uint8_t*>(s->pixels);
  t.tiles.resize(size_t(t.tilesX) * t.tilesY);
  bool allSolid = true;
  for (int ty = 0; ty < t.tilesY; ++ty)
    for (int tx = 0; tx < t.tilesX; ++tx) {
      // Linear filtering at a tile's edge mixes in the neighbouring texel. Without this margin a
      // solid tile beside a clear one would be drawn unblended with see-through edge pixels.
      const int x0 = std::max(0, tx * k - 1), x1 = std::min(s->w, tx * k + k + 1);
      const int y0 = std::max(0, ty * k - 1), y1 = std::min(s->h, ty * k + k + 1);
      bool some = false, gaps = false;
      // Once both a visible and a not fully opaque texel are found, the tile is mixed whatever
      // follows, so the remaining rows are skipped.
      for (int y = y0; y < y1 && !(some && gaps); ++y) {
        const uint8_t* row = base + size_t(y) * s->pitch;
        for (int x = x0; x < x1; ++x) {
          const uint8_t a = row[4 * x + 3];
          some = some || a != 0;
          gaps = gaps || a != 255;
        }
      }
      Tile& tile = t.tiles[size_t(ty) * t.tilesX + tx];
      tile = !some ? Tile::Clear : gaps ? Tile::Mixed : Tile::Solid;
      allSolid = allSolid && tile == Tile::Solid;
    }
  t.opaque = allSolid;
  // An opaque picture is drawn whole and unblended, so its tiles would serve nothing; an empty
  // list also keeps drawImage off the tile path.
  if (allSolid) t.tiles.clear();
}

// On failure the result has no texture. pictureEntry stores it all the same, so a picture that
// cannot be read is not decoded again on every frame.
Renderer::Tex loadTexture(Renderer& r, const std::string& file) {
  Renderer::Tex t;
  SDL_Surface* s = decodePicture(file);
  if (!s) return t;
  t.tex = SDL_CreateTextureFromSurface(r.sdl, s);
  if (!t.tex) print("Image not drawable: " + file + ": " + SDL_GetError());
  t.w = s->w;
  t.h = s->h;
  classifyTiles(s, t);
  SDL_FreeSurface(s);
  return t;
}

Renderer::FileTex* pictureEntry(Renderer& r, const std::string& path, const std::string& folder);

// The texture an image object shows, looked up once and kept on the object while its picture,
// folder and the device's variant stay.
struct PictureCache : Attachment {
  // Tells which renderer the entry came from: after a renderer is replaced, the pointer below must
  // not be followed.
  std::weak_ptr<int> renderer;
  std::string path, folder, suffix;
  // The renderer's count of file drops at lookup. When it has moved on, the entry may have been
  // erased and is looked up again.
  uint64_t filesDropped = 0;
  // Not owned; it points into the renderer's file map, whose elements stay where they are until
  // erased, even when the map grows.
  Renderer::FileTex* entry = nullptr;
};

// Compares ownership and not addresses, so it still works when the old token is gone, and a new
// token at the same address is not taken for it.
bool sameOwner(const std::weak_ptr<int>& a, const std::shared_ptr<int>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

const Renderer::Tex* imageTexture(Renderer& r, Image& img) {
  // Pixels set on the image win over its path and are cached by pixelTexture instead.
  if (img.pixels) return pixelTexture(r, img.pixels);
  if (img.path.empty()) return nullptr;
  if (!img.drawCache) img.drawCache = std::make_shared<PictureCache>();
  auto& c = static_cast<PictureCache&>(*img.drawCache);
  const std::string& suffix = rt().metrics.imageSuffix;
  if (!sameOwner(c.renderer, r.token) || c.path != img.path || c.folder != img.folder ||
      c.suffix != suffix || c.filesDropped != r.filesDropped) {
    c.renderer = r.token;
    c.path = img.path;
    c.folder = img.folder;
    c.suffix = suffix;
    c.filesDropped = r.filesDropped;
    c.entry = pictureEntry(r, img.path, img.folder);
  }
  if (!c.entry) return nullptr;
  // The cached entry bypasses pictureEntry, so the marks are set here too. Without them, the
  // cleanup after the frame would drop a picture that is on the screen.
  c.entry->used = true;
  c.entry->drawnFrame = r.frame;
  return c.entry->t.tex ? &c.entry->t : nullptr;
}

}  // namespace

// The part of the current render target that the clip leaves, or the whole target for a null clip;
// an empty rectangle when they do not meet. It asks SDL for the target, so call it after switching
// targets.
SDL_Rect reachOf(Renderer& r, const SDL_Rect* clip) {
  SDL_Rect all{0, 0, 0, 0};
  if (SDL_Texture* t = SDL_GetRenderTarget(r.sdl)) {
    SDL_QueryTexture(t, nullptr, nullptr, &all.w, &all.h);
  } else {
    SDL_GetRendererOutputSize(r.sdl, &all.w, &all.h);
  }
  SDL_Rect both{0, 0, 0, 0};
  if (!clip) return all;
  if (!SDL_IntersectRect(&all, clip, &both)) return {0, 0, 0, 0};
  return both;
}

// The background, with black bars where the visible area leaves some of the window; one pass over
// the screen when it covers it all (a full-screen pass costs on a software GPU).
void clearScreen(Renderer& r) {
  const SDL_Rect& visible = r.clear.visible;
  const SDL_Color bg = r.clear.color;
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(r.sdl, &ow, &oh);
  SDL_SetRenderDrawBlendMode(r.sdl, SDL_BLENDMODE_NONE);
  bool covers = visible.x <= 0 && visible.y <= 0 && visible.x + visible.w >= ow &&
                visible.y + visible.h >= oh;
  if (covers) {
    SDL_SetRenderDrawColor(r.sdl, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(r.sdl);
  } else {
    SDL_SetRenderDrawColor(r.sdl, 0, 0, 0, 255);
    SDL_RenderClear(r.sdl);
    SDL_SetRenderDrawColor(r.sdl, bg.r, bg.g, bg.b, 255);
    SDL_RenderFillRect(r.sdl, &visible);
    countWritten(r, double(visible.w) * visible.h, false);
  }
  // The clear writes the whole window in both cases, and the filled area counts on top: a 100 by
  // 100 window with 80 visible rows gives 18000 pixels.
  countWritten(r, double(ow) * oh, false);
  ++r.drawCalls;
}

// Sends out everything gathered so far under the clip and target now set: first a pending clear,
// then the batches from oldest to newest. Afterwards the lists are empty, so calling it again at
// once does nothing.
void flushBatch(Renderer& r) {
  if (r.clear.pending) {
    r.clear.pending = false;
    // A first draw that covers the whole window with opaque pixels leaves nothing of the clear.
    if (r.drawAll || r.batchesUsed == 0 || !r.clear.covered) clearScreen(r);
  }
  for (size_t k = 0; k < r.batchesUsed; ++k) {
    Renderer::Batch& b = r.batches[k];
    if (b.indices.empty()) continue;
    if (b.tex) {
      // SDL takes the blend mode from the texture for textured geometry, and from the renderer's
      // draw blend mode for the rest.
      SDL_SetTextureBlendMode(b.tex, b.blend);
    } else {
      SDL_SetRenderDrawBlendMode(r.sdl, b.blend);
    }
    // Each batch passes the same full vertex list; only its indices choose the triangles.
    SDL_RenderGeometry(r.sdl, b.tex, r.verts.data(), static_cast<int>(r.verts.size()),
                       b.indices.data(), static_cast<int>(b.indices.size()));
    ++r.drawCalls;
    // Only for the overdraw report: the triangle areas inside the view are added up, and pixels
    // hit twice count twice.
    double pixels = 0;
    for (size_t i = 0; i + 2 < b.indices.size(); i += 3) {
      const SDL_FPoint tri[3] = {r.verts[b.indices[i]].position, r.verts[b.indices[i + 1]].position,
                                 r.verts[b.indices[i + 2]].position};
      pixels += areaWithin(tri, r.view);
    }
    countWritten(r, pixels, b.blend != SDL_BLENDMODE_NONE);
  }
  // The indices refer to this list, so vertices and batches are reset together.
  r.verts.clear();
  r.batchesUsed = 0;
}

namespace {

// Looks up in two steps: the names and the device's suffix lead to a file path, and the path leads
// to a texture. Different names for the same file share one texture. An empty path is remembered
// for a picture that was not found, so the search is not repeated.
Renderer::FileTex* pictureEntry(Renderer& r, const std::string& path, const std::string& folder) {
  const std::string& suffix = rt().metrics.imageSuffix;
  // The line breaks keep the parts apart: folder "ab" with path "c" must not give the key of
  // folder "a" with path "bc".
  std::string key = folder + '\n' + path + '\n' + suffix;
  auto ch = r.chosen.find(key);
  if (ch == r.chosen.end()) {
    // The same choice outline tracing makes, so physics shapes match what is drawn.
    std::string found;
    // A full path without a folder is split after its last slash: "/a/b/c.png" becomes the folder
    // "/a/b/" and the name "c.png".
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
    // A refused picture was reported by its decoding, once: the failure is kept too.
    const std::string res = folderPath(Folder::Resource);
    Renderer::FileTex entry;
    // Decides how the picture is let go later: those under the resource folder stay until the idle
    // allowance is passed, while others go after the first frame that does not draw them.
    entry.resource = !res.empty() && ch->second.compare(0, res.size(), res) == 0;
    entry.t = loadTexture(r, ch->second);
    it = r.files.emplace(ch->second, entry).first;
  }
  it->second.used = true;
  it->second.drawnFrame = r.frame;
  return &it->second;
}

}  // namespace

// Gives null both for a missing picture and for one that could not be loaded. The pointer leads
// into the cache, which is thinned after each frame, so ask again for every draw instead of
// keeping it.
const Renderer::Tex* pictureTexture(Renderer& r, const std::string& path,
                                    const std::string& folder) {
  Renderer::FileTex* e = pictureEntry(r, path, folder);
  return e && e->t.tex ? &e->t : nullptr;
}

const Renderer::Tex* pixelTexture(Renderer& r, const std::shared_ptr<PixelImage>& img) {
  // rgba holds one element for each pixel; a shorter buffer is refused, because the upload would
  // read past its end.
  if (!img || img->w <= 0 || img->h <= 0 ||
      img->rgba.size() < static_cast<size_t>(img->w) * static_cast<size_t>(img->h)) {
    return nullptr;
  }
  auto& e = r.pixels[img.get()];
  bool fresh = false;
  // The map is keyed by address, and a new image may get the address of a freed one. The weak
  // pointer tells them apart; a changed size also needs a new texture, since SDL textures cannot
  // be resized.
  if (e.img.lock() != img || e.t.w != img->w || e.t.h != img->h) {
    if (e.t.tex) SDL_DestroyTexture(e.t.tex);
    e = {};
    e.img = img;
    e.t.tex =
        SDL_CreateTexture(r.sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img->w, img->h);
    e.t.w = img->w;
    e.t.h = img->h;
    fresh = true;
  }
  if (!e.t.tex) return nullptr;
  if (fresh || e.version != img->version) {
    // Only the box changed since the last upload, when the pixels know it and nothing else
    // changed them since.
    int x0 = std::max(img->changedX0, 0), y0 = std::max(img->changedY0, 0);
    int x1 = std::min(img->changedX1, img->w), y1 = std::min(img->changedY1, img->h);
    // The box is enough only if it runs up to the current version and the texture is not older
    // than its start. With changes from 4 to 6 and the image at 6, a texture at 4 or 5 takes just
    // the box, while one at 3 needs the full upload.
    bool partial = !fresh && img->changedTo == img->version && e.version >= img->changedFrom &&
                   x0 < x1 && y0 < y1;
    if (partial) {
      SDL_Rect box{x0, y0, x1 - x0, y1 - y0};
      // The source starts at the box's first pixel, but the row step stays that of the whole
      // image: with w = 10, x0 = 2 and y0 = 3 it starts at element 32.
      SDL_UpdateTexture(e.t.tex, &box, &img->rgba[size_t(y0) * img->w + x0], img->w * 4);
    } else {
      SDL_UpdateTexture(e.t.tex, nullptr, img->rgba.data(), img->w * 4);
    }
    img->changesTaken();
    e.version = img->version;
  }
  e.used = true;
  return &e.t;
}

// A large upright picture, or the part u0..u1, v0..v1 of it, drawn tile row by tile row: runs of
// clear tiles are left out, runs of solid ones go unblended when nothing else makes them
// see-through.
static void drawByTiles(Renderer& r, const Renderer::Tex& tex, const Box& local, const Affine& t,
                        SDL_Color c, float u0, float v0, float u1, float v1) {
  using Tile = Renderer::Tex::Tile;
  const int k = Renderer::kTile;
  // The edges of the shown part in texels of this texture; they may fall inside a tile, and the
  // loops below cut the outer tiles there.
  const double fx0 = double(u0) * tex.w, fx1 = double(u1) * tex.w;
  const double fy0 = double(v0) * tex.h, fy1 = double(v1) * tex.h;
  if (!(fx1 > fx0 && fy1 > fy0)) return;
  // A texel line as a place on the picture and as a texture coordinate; the part's own edges keep
  // the coordinates a whole draw would give them.
  auto place = [](double texel, double f0, double f1, double lo, double hi) {
    // Linear between the part's edges: if texels 0 to 200 lie on local 0 to 100, texel 50 is at
    // 25. Neighbouring runs compute their shared edge from the same texel, so they meet exactly.
    return lo + (hi - lo) * (texel - f0) / (f1 - f0);
  };
  auto coord = [](double texel, double f0, double f1, float e0, float e1, int size) {
    return texel <= f0 ? e0 : texel >= f1 ? e1 : float(texel / size);
  };
  const int tx0 = std::max(0, int(std::floor(fx0 / k))),
            tx1 = std::min(tex.tilesX, int(std::ceil(fx1 / k)));
  const int ty0 = std::max(0, int(std::floor(fy0 / k))),
            ty1 = std::min(tex.tilesY, int(std::ceil(fy1 / k)));
  for (int ty = ty0; ty < ty1; ++ty) {
    const double y0 = std::max(fy0, double(ty * k)), y1 = std::min(fy1, double(ty * k + k));
    for (int tx = tx0; tx < tx1;) {
      const Tile kind = tex.tiles[size_t(ty) * tex.tilesX + tx];
      // Neighbours of one kind in a row become one quad, so a wide solid area costs one draw for
      // each tile row.
      int end = tx + 1;
      while (end < tx1 && tex.tiles[size_t(ty) * tex.tilesX + end] == kind) ++end;
      if (kind != Tile::Clear) {
        const double x0 = std::max(fx0, double(tx * k)), x1 = std::min(fx1, double(end * k));
        Box part{place(x0, fx0, fx1, local.xMin, local.xMax),
                 place(y0, fy0, fy1, local.yMin, local.yMax),
                 place(x1, fx0, fx1, local.xMin, local.xMax),
                 place(y1, fy0, fy1, local.yMin, local.yMax)};
        // A solid tile may skip blending only at full alpha; a faded picture must still mix with
        // what lies beneath.
        const bool plain = kind == Tile::Solid && c.a == 255;
        drawTextured(r, tex.tex, part, t, c, coord(x0, fx0, fx1, u0, u1, tex.w),
                     coord(y0, fy0, fy1, v0, v1, tex.h), coord(x1, fx0, fx1, u0, u1, tex.w),
                     coord(y1, fy0, fy1, v0, v1, tex.h),
                     plain ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      }
      tx = end;
    }
  }
}

// Pictures this many device pixels large or more are drawn by tiles when they have clear parts.
constexpr double kTiledPixels = 256.0 * 256.0;

static void drawImage(Renderer& r, Image& img, const Affine& t, float alpha) {
  const Renderer::Tex* tex = imageTexture(r, img);
  if (!tex) return;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  // The frame is divided by the sheet's stated size and not by the texture's, so a variant of
  // another resolution works unchanged: 32 to 64 on a sheet of 128 is always 0.25 to 0.5.
  if (!img.frame.empty() && img.sheetW > 0 && img.sheetH > 0) {
    u0 = static_cast<float>(img.frame.xMin / img.sheetW);
    v0 = static_cast<float>(img.frame.yMin / img.sheetH);
    u1 = static_cast<float>(img.frame.xMax / img.sheetW);
    v1 = static_cast<float>(img.frame.yMax / img.sheetH);
  }
  const SDL_Color c = color(img.fill, alpha);
  const Box local = img.localBounds();
  SDL_BlendMode blend = sdlBlend(img.blend);
  // An opaque picture at full alpha covers what lies under it: blending would change nothing.
  const bool economies = !r.drawAll && img.blend == BlendMode::Normal;
  if (economies && tex->opaque && c.a == 255) blend = SDL_BLENDMODE_NONE;
  // Only upright: the tiles of a turned picture would meet along edges that are not exactly the
  // same, and a pixel on one might be drawn twice or not at all.
  const bool upright = t.b == 0 && t.c == 0;
  // The determinant turns local area into device pixels: 300 by 300 units at scale 1 make 90000,
  // above the limit of 65536, while at half scale they make 22500 and the picture is drawn whole.
  if (economies && r.tiles && upright && !tex->tiles.empty() &&
      std::abs(t.det()) * local.width() * local.height() >= kTiledPixels) {
    drawByTiles(r, *tex, local, t, c, u0, v0, u1, v1);
    return;
  }
  drawTextured(r, tex->tex, local, t, c, u0, v0, u1, v1, blend);
}

static void drawText(Renderer& r, Text& txt, const Affine& t, float alpha) {
  if (txt.text.empty()) return;
  // The font is rendered at the size it has on the device, so scaled text stays sharp: size 20 at
  // scale 1.5 is rendered at 30. A change of scale that alters the rounded size renders it again.
  int px = static_cast<int>(std::lround(txt.fontSize * deviceScaleOf(t)));
  px = std::clamp(px, 1, 1024);
  Renderer::TextTex& tt = r.texts[&txt];
  // Entries are keyed by the object's address; an expired owner means that a new text may now sit
  // at the address of a freed one.
  if (tt.owner.expired() || tt.px != px || tt.font != txt.font || tt.text != txt.text) {
    if (tt.t.tex) SDL_DestroyTexture(tt.t.tex);
    // The new key values are stored before rendering. If the font or the rendering fails, the
    // texture stays null and nothing is tried again until the text, font or size changes.
    tt = {};
    tt.owner = txt.weak_from_this();
    tt.font = txt.font;
    tt.text = txt.text;
    tt.px = px;
    if (TTF_Font* f = rt().fonts.get(txt.font, px)) {
      // Rendered in white, so the vertex colour gives the final colour, and a change of fill or
      // alpha needs no new texture. A wrap width of 0 breaks lines only at line breaks in the
      // text.
      SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, txt.text.c_str(), {255, 255, 255, 255}, 0);
      if (s) {
        tt.t.tex = SDL_CreateTextureFromSurface(r.sdl, s);
        tt.t.w = s->w;
        tt.t.h = s->h;
        SDL_FreeSurface(s);
      }
    }
  }
  tt.used = true;
  drawTextured(r, tt.t.tex, txt.localBounds(), t, color(txt.fill, alpha), 0, 0, 1, 1,
               sdlBlend(txt.blend));
}

// Both edges are rounded to the nearest pixel, halves upwards, so boxes that share an edge neither
// gap nor overlap: 10.4 becomes 10 and 10.5 becomes 11.
static SDL_Rect deviceRect(const Box& b) {
  int x0 = static_cast<int>(std::floor(b.xMin + 0.5)),
      y0 = static_cast<int>(std::floor(b.yMin + 0.5));
  int x1 = static_cast<int>(std::floor(b.xMax + 0.5)),
      y1 = static_cast<int>(std::floor(b.yMax + 0.5));
  return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

// Later children are drawn over earlier ones. The count is read anew on every turn, so a list that
// shrinks while drawing ends the loop.
void drawChildren(Renderer& r, Group& g, const Affine& toDevice, const DrawState& st) {
  for (size_t i = 0; i < g.numChildren(); ++i) {
    ObjectPtr c = g.at(i);  // held: nothing may free it while it draws
    drawObject(r, *c, toDevice * c->localTransform(), st);
    if (i >= g.numChildren()) break;
  }
  if (g.mask) flushBatch(r);  // the masked path reads back what its children drew
}

// `t` already includes the object's own transform. `in` is left as it came, because the container
// case needs it to restore the clip; children get the changed copy.
void drawObject(Renderer& r, DisplayObject& o, const Affine& t, const DrawState& in) {
  if (o.removed() || !o.isVisible || o.alpha <= 0) return;
  DrawState st = in;
  // Alpha multiplies down the tree and a value above 1 counts as 1: 0.5 inside 0.5 shows at 0.25.
  st.alpha = static_cast<float>(in.alpha * std::min(o.alpha, 1.0));
  switch (o.kind) {
    case Kind::Group:
    case Kind::Container: {
      auto& g = static_cast<Group&>(o);
      if (o.kind == Kind::Container) {
        SDL_Rect clip = deviceRect(t.applyBox(static_cast<Container&>(g).clipBox()));
        if (st.clipped) {
          SDL_Rect both;
          // A nested container can only narrow its parent's clip. Where they do not meet, the
          // return below comes before SDL's clip is touched, so nothing has to be restored.
          if (!SDL_IntersectRect(&clip, &st.clip, &both)) both = {0, 0, 0, 0};
          clip = both;
        }
        if (clip.w <= 0 || clip.h <= 0) return;
        st.clipped = true;
        st.clip = clip;
        // What was gathered so far, a pending clear included, belongs to the outer clip and must
        // go out before the clip changes. The view follows the clip, as culling and the pixel
        // counts depend on it.
        flushBatch(r);
        SDL_RenderSetClipRect(r.sdl, &st.clip);
        r.view = reachOf(r, &st.clip);
      }
      if (g.mask) {
        flushBatch(r);  // the masked path may switch the render target
        drawMaskedGroup(r, g, t, st);
      } else {
        drawChildren(r, g, t, st);
      }
      if (o.kind == Kind::Container) {
        // The children are still only in the batches; restoring the clip first would draw them
        // unclipped.
        flushBatch(r);
        SDL_RenderSetClipRect(r.sdl, in.clipped ? &in.clip : nullptr);
        r.view = reachOf(r, in.clipped ? &in.clip : nullptr);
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

// Textures nobody drew this frame belong to pixels, texts, masks or groups that are gone or
// hidden.
template <class Map, class Texture, class Alive>
static void dropUnused(Map& m, Texture texture, Alive alive) {
  // The used mark is cleared on every entry that stays, so an entry has to be drawn again in the
  // next frame to survive it.
  for (auto it = m.begin(); it != m.end();) {
    if (!it->second.used || !alive(it->second)) {
      if (SDL_Texture* t = texture(it->second)) SDL_DestroyTexture(t);
      it = m.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

// Pictures of the documents folder that no frame drew go, and with them the variant chosen for
// them: the file may be written anew (a saved car) before it is shown again.
static void dropUnusedFiles(Renderer& r) {
  bool dropped = false;
  for (auto it = r.files.begin(); it != r.files.end();) {
    Renderer::FileTex& e = it->second;
    if (e.resource || e.used) {
      e.used = false;
      ++it;
      continue;
    }
    if (e.t.tex) SDL_DestroyTexture(e.t.tex);
    // Removed before the file entry, whose key the comparison still needs. The next lookup then
    // searches for the file again.
    for (auto ch = r.chosen.begin(); ch != r.chosen.end();) {
      ch = ch->second == it->first ? r.chosen.erase(ch) : std::next(ch);
    }
    it = r.files.erase(it);
    dropped = true;
  }
  // Makes every PictureCache look its entry up again, since some may point to an erased one.
  if (dropped) ++r.filesDropped;
}

// Resource pictures that this frame did not draw, beyond the idle allowance, least lately drawn
// first. Missing pictures stay known as missing: they hold nothing.
static void dropIdleResources(Renderer& r) {
  using Entry = std::unordered_map<std::string, Renderer::FileTex>::iterator;
  std::vector<Entry> idle;
  size_t bytes = 0;
  for (auto it = r.files.begin(); it != r.files.end(); ++it) {
    const Renderer::FileTex& e = it->second;
    // Left out are pictures that the other cleanup handles, failed ones and those drawn in this
    // frame. The size is reckoned at four bytes a texel.
    if (!e.resource || !e.t.tex || e.drawnFrame == r.frame) continue;
    idle.push_back(it);
    bytes += size_t(e.t.w) * size_t(e.t.h) * 4;
  }
  if (bytes <= r.idleResourceBytes) return;
  std::sort(idle.begin(), idle.end(), [](const Entry& a, const Entry& b) {
    return a->second.drawnFrame < b->second.drawnFrame;
  });
  // Stops as soon as the rest fits: with an allowance of 10 MB and three idle pictures of 6 MB,
  // the two drawn longest ago go and 6 MB stay. The chosen paths are kept, so a dropped picture is
  // simply loaded again when needed.
  for (const Entry& it : idle) {
    if (bytes <= r.idleResourceBytes) break;
    bytes -= size_t(it->second.t.w) * size_t(it->second.t.h) * 4;
    SDL_DestroyTexture(it->second.t.tex);
    r.files.erase(it);
  }
  ++r.filesDropped;
#ifdef __GLIBC__
  // A software renderer holds its pictures in big blocks the C library would otherwise keep.
  malloc_trim(0);
#endif
}

// Runs after presenting and before the frame number goes up, because dropIdleResources takes
// drawnFrame equal to the current frame as drawn just now.
static void dropUnused(Renderer& r) {
  dropIdleResources(r);
  dropUnusedFiles(r);
  dropUnused(
      r.pixels, [](auto& e) { return e.t.tex; }, [](auto& e) { return !e.img.expired(); });
  dropUnused(
      r.texts, [](auto& e) { return e.t.tex; }, [](auto& e) { return !e.owner.expired(); });
  dropUnused(
      r.masks, [](auto& e) { return e.tex; }, [](auto& e) { return !e.mask.expired(); });
  dropUnused(
      r.masked, [](auto& e) { return e.tex; }, [](auto& e) { return !e.owner.expired(); });
}

// A negative customBlend means not yet tried. The test sets the mode on a one-pixel texture, which
// SDL refuses if the renderer lacks it, and the answer is kept. The mode multiplies what is in the
// target by the source's alpha; a probe that cannot be created counts as no.
bool supportsCustomBlend(Renderer& r) {
  if (r.customBlend < 0) {
    SDL_Texture* probe =
        SDL_CreateTexture(r.sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    SDL_BlendMode mode = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    r.customBlend = probe && SDL_SetTextureBlendMode(probe, mode) == 0 ? 1 : 0;
    if (probe) SDL_DestroyTexture(probe);
  }
  return r.customBlend == 1;
}

// Taken from the last presented frame, not the one being drawn: 1500000 blended pixels on a window
// of 1000000 give 1.5. Without a renderer both are zero.
Overdraw lastFrameOverdraw() {
  Runtime& rr = rt();
  if (!rr.renderer) return {};
  const Renderer& r = *rr.renderer;
  return {r.lastWritten.blended / r.screenPixels, r.lastWritten.plain / r.screenPixels};
}

long drawCallCount() {
  Runtime& rr = rt();
  return rr.renderer ? rr.renderer->drawCalls : 0;
}

static void drawScene(Renderer& r) {
  Runtime& rr = rt();
  SDL_SetRenderTarget(r.sdl, nullptr);
  SDL_RenderSetClipRect(r.sdl, nullptr);
  r.view = reachOf(r, nullptr);
  // The counts start anew for each drawn scene; afterDrawFrame copies them once the frame is
  // presented.
  r.written = {};
  SDL_SetRenderDrawBlendMode(r.sdl, SDL_BLENDMODE_NONE);
  const ScreenMetrics& m = rr.metrics;
  Affine d = deviceTransform();
  SDL_Rect visible = deviceRect(d.applyBox({m.L, m.Ceiling, m.R, m.Bottom}));
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(r.sdl, &ow, &oh);
  // At least 1, as lastFrameOverdraw divides by it.
  r.screenPixels = std::max(1.0, double(ow) * oh);
  // The clear is only noted here. flushBatch does it before the first batch goes out, or leaves it
  // out if that first draw covers the window.
  r.clear = {true, false, color(rr.background, 1), visible};
  if (rr.stage) drawObject(r, *rr.stage, d * rr.stage->localTransform(), {});
  // Sends the last batches; with no stage or an empty one it still does the clear.
  flushBatch(r);
  SDL_RenderSetClipRect(r.sdl, nullptr);
}

// Draws without presenting; afterDrawFrame has to follow to show the frame and tidy the caches.
void drawFrame() {
  Runtime& rr = rt();
  if (!rr.renderer) return;
  drawScene(*rr.renderer);
}

void afterDrawFrame() {
  Runtime& rr = rt();
  if (!rr.renderer) return;
  if (rr.opts.headless && !rr.opts.softwareRenderer) {
    // No display paces an offscreen GPU: without waiting for each frame, a CPU-drawn GL runs
    // ahead and its queue of frames not yet drawn grows by tens of megabytes a second.
    SDL_Rect one{0, 0, 1, 1};
    uint32_t px = 0;
    SDL_RenderReadPixels(rr.renderer->sdl, &one, SDL_PIXELFORMAT_RGBA32, &px, 4);
  }
  SDL_RenderPresent(rr.renderer->sdl);
  rr.renderer->lastWritten = rr.renderer->written;
  dropUnused(*rr.renderer);
  // Last, since the cleanup above compares with the number of the frame just drawn.
  ++rr.renderer->frame;
}

void renderFrame() {
  drawFrame();
  afterDrawFrame();
}

// An output size of zero keeps the previous metrics, so the scale does not collapse.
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
  // The small allowance stops rounding noise from adding a pixel: 100 * 1.1 comes out slightly
  // above 110 and would otherwise give 111.
  int w = static_cast<int>(std::ceil(area.width() * scale - 1e-6));
  int h = static_cast<int>(std::ceil(area.height() * scale - 1e-6));
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return nullptr;
  SDL_Texture* target =
      SDL_CreateTexture(r.sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!target) return nullptr;
  SDL_Texture* before = SDL_GetRenderTarget(r.sdl);
  const SDL_Rect viewBefore = r.view;
  SDL_SetRenderTarget(r.sdl, target);
  SDL_RenderSetClipRect(r.sdl, nullptr);
  r.view = {0, 0, w, h};
  SDL_SetRenderDrawBlendMode(r.sdl, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r.sdl, 0, 0, 0, 0);
  SDL_RenderClear(r.sdl);
  // Puts the area's upper left corner at pixel 0,0: with xMin = 50 and scale 2, x = 60 lands on
  // 20.
  Affine d{scale, 0, 0, scale, -area.xMin * scale, -area.yMin * scale};
  bool wasVisible = o.isVisible;
  // drawObject skips hidden objects, so this one is shown for the length of the draw and its flag
  // put back after the flush.
  o.isVisible = true;
  drawObject(r, o, d * o.contentTransform(), {});
  flushBatch(r);
  o.isVisible = wasVisible;
  auto img = std::make_shared<PixelImage>();
  img->w = w;
  img->h = h;
  img->rgba.resize(static_cast<size_t>(w) * h);
  // Reads from the current render target, so it must come after the flush and before the old
  // target is restored.
  bool ok =
      SDL_RenderReadPixels(r.sdl, nullptr, SDL_PIXELFORMAT_RGBA32, img->rgba.data(), w * 4) == 0;
  SDL_SetRenderTarget(r.sdl, before);
  r.view = viewBefore;
  SDL_DestroyTexture(target);
  if (!ok) return nullptr;
  // Blending onto transparent black leaves colours multiplied by their coverage.
  auto* px = reinterpret_cast<uint8_t*>(img->rgba.data());
  for (size_t i = 0; i < img->rgba.size(); ++i, px += 4) {
    uint8_t a = px[3];
    if (a == 0 || a == 255) continue;
    // Divides the coverage out again: white at half alpha is stored as 128 with alpha 128, and 128
    // * 255 / 128 gives 255. The limit catches channels that rounding left above the alpha. Clear
    // and opaque pixels need no change.
    for (int k = 0; k < 3; ++k) px[k] = static_cast<uint8_t>(std::min(255, px[k] * 255 / a));
  }
  img->version = 1;
  return img;
}

bool saveScreenshot(const std::string& fullPath) {
  Runtime& rr = rt();
  if (!rr.renderer) return false;
  Renderer& r = *rr.renderer;
  // The scene is drawn anew and read back before any present, because the contents of the back
  // buffer are not defined after presenting. The picture is not shown and the frame number stays.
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
