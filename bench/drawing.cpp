// Drawing through the engine beside a plain SDL loop that puts the same triangles and textures at
// the same places on the same renderer: the 2,020-object frame, a masked group and the painting
// canvas. Run pinned to two cores (taskset -c 0,1) for figures comparable to a cheap tablet.
// Argument "software": 0 = the renderer SDL picks (OpenGL on llvmpipe headless), 1 = SDL's software
// renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/course_bench.h"
#include "engine/display/mask.h"
#include "engine/display/snapshot.h"
#include "engine/render/draw.h"
#include "engine/render/render.h"
#include "engine/runtime/internal.h"
#include "engine/runtime/runtime.h"

namespace {

// The engine, started once for the process with the renderer the first benchmark asks for: some
// video drivers (x11 under Xvfb) cannot be started again in the same process. What a benchmark
// puts on the stage goes when it ends.
struct Engine {
  explicit Engine(bool software) {
    static int running = -1;  // the process's renderer: 1 software, 0 the default, -2 none
    if (running == -1) {
      eng::RunOptions o;
      o.headless = true;
      o.softwareRenderer = software;
      o.windowW = 960;
      o.windowH = 640;
      running = eng::init(o) ? int(software) : -2;
    }
    ok = running == int(software);
    if (!ok) return;
    eng::setBackgroundColor({1, 1, 1, 1});
    before = eng::stage().numChildren();
  }
  ~Engine() {
    if (!ok) return;
    eng::Group& stage = eng::stage();
    while (stage.numChildren() > before) stage.at(stage.numChildren() - 1)->removeSelf();
  }
  SDL_Renderer* sdl() const { return eng::rt().renderer->sdl; }
  bool ok = false;
  size_t before = 0;
};

// Why a benchmark did not run: the process runs the other renderer, or none.
const char* noEngine() {
  return "no renderer, or the process runs the other one (each renderer runs in a process of its "
         "own: --benchmark_filter=software:0 or software:1)";
}

SDL_Color sdlColor(const eng::Color& c) {
  // Clamped before the conversion, since a value outside 0 to 255 would not fit a Uint8. An alpha
  // of 0.8 becomes 204.
  auto u = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return {u(c.r), u(c.g), u(c.b), u(c.a)};
}

// The triangles of a plain shape in device pixels, built once: a fan for the fill, a band of
// quads for the stroke.
struct Mesh {
  std::vector<SDL_Vertex> v;
  std::vector<int> i;
  // Appends to what the mesh already holds, so the indices start at b. The fan from the first
  // point only suits convex outlines: four corners give the triangles 0, 1, 2 and 0, 2, 3.
  void polygon(const std::vector<eng::Point>& local, const eng::Affine& t, SDL_Color c) {
    int b = static_cast<int>(v.size());
    for (const auto& p : local) {
      eng::Point d = t.apply(p);
      v.push_back({{float(d.x), float(d.y)}, c, {0, 0}});
    }
    for (int k = 1; k + 1 < int(local.size()); ++k) i.insert(i.end(), {b, b + k, b + k + 1});
  }
  // Both outlines need the same number of points in the same order, because they are stored in
  // turn: outer corner k lands at b + 2k and its inner partner right after it.
  void band(const std::vector<eng::Point>& outer, const std::vector<eng::Point>& inner,
            const eng::Affine& t, SDL_Color c) {
    int n = static_cast<int>(outer.size()), b = static_cast<int>(v.size());
    for (int k = 0; k < n; ++k) {
      eng::Point o = t.apply(outer[k]), in = t.apply(inner[k]);
      v.push_back({{float(o.x), float(o.y)}, c, {0, 0}});
      v.push_back({{float(in.x), float(in.y)}, c, {0, 0}});
    }
    for (int k = 0; k < n; ++k) {
      // The remainder closes the ring. With four corners, k = 3 gives a = b + 6 and d = b, joining
      // the last corner to the first. Each side becomes two triangles.
      int a = b + 2 * k, d = b + 2 * ((k + 1) % n);
      i.insert(i.end(), {a, a + 1, d, a + 1, d + 1, d});
    }
  }
  void shape(const eng::DisplayObject& o) {
    // Two device pixels a unit, which fits a 960 x 640 window over 480 x 320 units. The factor is
    // fixed here and in the canvas and capture code, so a new window size in Engine means changing
    // them all.
    eng::Affine t{2, 0, 0, 2, 0, 0};
    t = t * o.contentTransform();
    std::vector<eng::Point> pts;
    if (o.kind == eng::Kind::Circle) {
      double r = static_cast<const eng::Circle&>(o).radius;
      // Twice the radius, held between 16 and 128 points; the circles of radius 6 would get 12 and
      // are raised to 16.
      int n = std::clamp(static_cast<int>(r * 2), 16, 128);
      for (int k = 0; k < n; ++k)
        pts.push_back({r * std::cos(2 * M_PI * k / n), r * std::sin(2 * M_PI * k / n)});
    } else {
      eng::Box b = o.localBounds();
      pts = {{b.xMin, b.yMin}, {b.xMax, b.yMin}, {b.xMax, b.yMax}, {b.xMin, b.yMax}};
    }
    polygon(pts, t, sdlColor(o.fill));
    // The stroke is centred on the edge of the bounds: a width of 2 puts the outer corners 1 unit
    // out and the inner ones 1 unit in. The band follows the box, so it suits rectangles only.
    if (o.strokeWidth > 0) {
      eng::Box b = o.localBounds();
      double h = o.strokeWidth / 2;
      std::vector<eng::Point> out = {{b.xMin - h, b.yMin - h},
                                     {b.xMax + h, b.yMin - h},
                                     {b.xMax + h, b.yMax + h},
                                     {b.xMin - h, b.yMax + h}};
      std::vector<eng::Point> in = {{b.xMin + h, b.yMin + h},
                                    {b.xMax - h, b.yMin + h},
                                    {b.xMax - h, b.yMax - h},
                                    {b.xMin + h, b.yMax - h}};
      band(out, in, t, sdlColor(o.stroke));
    }
  }
  // Goes depth first in child order, so translucent shapes keep their order when they are blended.
  // Masks, visibility and object alpha are not read; a scene that depends on them cannot be
  // compared through a Mesh.
  void collect(const eng::Group& g) {
    for (const auto& c : g.children()) {
      if (auto* sub = dynamic_cast<const eng::Group*>(c.get())) {
        collect(*sub);
      } else {
        shape(*c);
      }
    }
  }
  void draw(SDL_Renderer* r) const {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(r, nullptr, v.data(), int(v.size()), i.data(), int(i.size()));
  }
};

// 20 groups of 4 rows of 24 shapes, as a busy course screen has them: 2,020 objects.
void build2020() {
  // 20 groups, 80 rows and 1,920 shapes add up to the 2,020 objects.
  for (int g = 0; g < 20; ++g) {
    auto group = eng::newGroup(&eng::stage());
    group->x = 24.0 * g;
    group->y = 160;
    group->rotation = g * 3;
    for (int r = 0; r < 4; ++r) {
      auto row = eng::newGroup(group.get());
      row->y = -120 + 60.0 * r;
      row->xScale = 0.9;
      for (int k = 0; k < 24; ++k) {
        eng::ObjectPtr o;
        // Circle, plain rectangle and stroked rectangle take turns, eight of each in a row, so 640
        // of the shapes carry a stroke band.
        if (k % 3 == 0) {
          o = eng::newCircle(k * 4.0, 0, 6, row.get());
        } else {
          auto rc = eng::newRect(k * 4.0, 0, 10, 12, row.get());
          if (k % 3 == 2) rc->strokeWidth = 2;
          o = rc;
        }
        o->setFillColor(k / 24.0f, r / 4.0f, g / 20.0f, 0.8f);
      }
    }
  }
}

void objects2020(benchmark::State& state) {
  const bool plain = state.range(0) != 0;
  Engine e(state.range(1) != 0);
  if (!e.ok) return state.SkipWithError(noEngine());
  build2020();
  Mesh mesh;
  if (plain) mesh.collect(eng::stage());
  for (auto _ : state) {
    if (plain) {
      bench::plainBegin(e.sdl(), 255, 255, 255);
      mesh.draw(e.sdl());
      bench::plainEnd(e.sdl());
    } else {
      bench::engineFrame();
    }
  }
  state.SetLabel(bench::rendererName(e.sdl()));
}

// An oval grey picture, light inside.
std::shared_ptr<eng::Mask> ovalMask(double w, double h) {
  eng::PixelImage grey;
  grey.w = 128;
  grey.h = 96;
  for (int y = 0; y < grey.h; ++y)
    for (int x = 0; x < grey.w; ++x) {
      // Taken at pixel centres and measured from the middle, so the oval reaches the picture's
      // edges where d = 0.25.
      double u = (x + 0.5) / grey.w - 0.5, v = (y + 0.5) / grey.h - 0.5;
      double d = u * u + v * v;
      // Full light up to d = 0.18, then a straight fall to black at 0.25: d = 0.215 is halfway and
      // gives 127. The soft rim makes the mask partly transparent there.
      uint32_t l = d < 0.18 ? 255 : d < 0.25 ? uint32_t(255 * (0.25 - d) / 0.07) : 0;
      // The multiplication copies the level into the three colour bytes; the top byte keeps the
      // pixel opaque.
      grey.rgba.push_back(0xff000000u | l * 0x010101u);
    }
  return eng::maskFromPixels(grey, w, h);
}

// A group of 50 rectangles over 300 x 200 units, as the template picker's masked car bodies.
eng::GroupPtr build50(bool masked) {
  auto g = eng::newGroup(&eng::stage());
  g->x = 240;
  g->y = 160;
  for (int k = 0; k < 50; ++k) {
    // Ten columns and five rows: k = 23 is column 3, row 2, at (-50, -10). The columns are 30
    // apart and the rectangles 40 wide, so neighbours overlap and blending order matters.
    auto rc = eng::newRect(-140 + (k % 10) * 30, -90 + (k / 10) * 40, 40, 30, g.get());
    rc->setFillColor(k / 50.0f, 0.5f, 1 - k / 50.0f, 0.9f);
    rc->rotation = k * 7;
  }
  if (masked) g->mask = ovalMask(300, 200);
  return g;
}

// Mode 0: masked, nothing changes; 1: masked, one rectangle moves every frame; 2: not masked.
void maskedGroup(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  Engine e(state.range(1) != 0);
  if (!e.ok) return state.SkipWithError(noEngine());
  auto g = build50(mode != 2);
  int n = 0;
  for (auto _ : state) {
    if (mode == 1) g->at(0)->x = -140 + (n++ % 20);
    bench::engineFrame();
  }
  static const char* names[] = {"masked, still ", "masked, moving ", "unmasked "};
  state.SetLabel(names[mode] + bench::rendererName(e.sdl()));
}

// The plain loop: mode 0 copies the finished masked picture (what a still masked group needs at
// least), mode 2 draws the 50 rectangles as one geometry call.
void maskedGroupPlain(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  Engine e(state.range(1) != 0);
  if (!e.ok) return state.SkipWithError(noEngine());
  auto g = build50(mode == 0);
  SDL_Texture* finished = nullptr;
  SDL_Rect dst{};
  Mesh mesh;
  if (mode == 0) {
    eng::Box b = g->contentBounds();
    auto px = eng::renderToPixels(*g, b, 2);
    if (!px) return state.SkipWithError("no capture");
    finished =
        SDL_CreateTexture(e.sdl(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, px->w, px->h);
    SDL_UpdateTexture(finished, nullptr, px->rgba.data(), px->w * 4);
    SDL_SetTextureBlendMode(finished, SDL_BLENDMODE_BLEND);
    dst = {int(std::floor(b.xMin * 2)), int(std::floor(b.yMin * 2)), px->w, px->h};
  } else {
    mesh.collect(*g);
  }
  g->removeSelf();
  for (auto _ : state) {
    bench::plainBegin(e.sdl(), 255, 255, 255);
    if (finished) {
      SDL_RenderCopy(e.sdl(), finished, nullptr, &dst);
    } else {
      mesh.draw(e.sdl());
    }
    bench::plainEnd(e.sdl());
  }
  if (finished) SDL_DestroyTexture(finished);
  state.SetLabel((mode == 0 ? "finished picture " : "unmasked ") + bench::rendererName(e.sdl()));
}

// The painting canvas (460 x 270 units, two texels a unit) under the template's mask, with a fast
// finger's 26 dabs a frame.
constexpr double kW = 460, kH = 270;
constexpr int kDabs = 26;

void addDabs(eng::Snapshot& s, double t, eng::Box* touched) {
  for (int i = 0; i < kDabs; ++i) {
    double k = (t + i) / 60.0;
    double x = std::cos(k) * 150, y = std::sin(k * 1.3) * 90;
    auto dab = eng::newSoftDisc(&s.canvas(), x, y, 8, 0.1);
    dab->setFillColor(0.9f, 0.2f, 0.1f, 0.7f);
    // Adds the disc's 16 x 16 square, in units from the canvas centre, so that the caller can
    // upload just the changed part. The engine's loop passes null.
    if (touched) {
      touched->add(eng::Point{x - 8, y - 8});
      touched->add(eng::Point{x + 8, y + 8});
    }
  }
}

void paintCanvas(benchmark::State& state) {
  const bool plain = state.range(0) != 0;
  Engine e(state.range(1) != 0);
  if (!e.ok) return state.SkipWithError(noEngine());
  auto holder = eng::newGroup(&eng::stage());
  holder->x = 240;
  holder->y = 160;
  holder->mask = ovalMask(kW, kH);
  auto snap = eng::newSnapshot(kW, kH, holder.get());
  SDL_Texture* tex = nullptr;
  SDL_Rect dst{int(std::lround((240 - kW / 2) * 2)), int(std::lround((160 - kH / 2) * 2)),
               int(kW * 2), int(kH * 2)};
  if (plain) {
    holder->removeSelf();
    snap->setPaintMask(ovalMask(kW, kH));
    tex = SDL_CreateTexture(e.sdl(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                            snap->pixels->w, snap->pixels->h);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  } else {
    bench::engineFrame();  // the canvas takes its paint mask on its first frame
  }
  double t = 0;
  for (auto _ : state) {
    eng::Box box;
    addDabs(*snap, t, plain ? &box : nullptr);
    t += kDabs;
    snap->invalidate();
    if (!plain) {
      bench::engineFrame();
      continue;
    }
    int x0 = std::max(0, int(std::floor((box.xMin + kW / 2) * 2)));
    int y0 = std::max(0, int(std::floor((box.yMin + kH / 2) * 2)));
    int x1 = std::min(snap->pixels->w, int(std::ceil((box.xMax + kW / 2) * 2)));
    int y1 = std::min(snap->pixels->h, int(std::ceil((box.yMax + kH / 2) * 2)));
    SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    if (r.w > 0 && r.h > 0)
      SDL_UpdateTexture(tex, &r, &snap->pixels->rgba[size_t(y0) * snap->pixels->w + x0],
                        snap->pixels->w * 4);
    bench::plainBegin(e.sdl(), 255, 255, 255);
    SDL_RenderCopy(e.sdl(), tex, nullptr, &dst);
    bench::plainEnd(e.sdl());
  }
  if (tex) SDL_DestroyTexture(tex);
  if (plain) snap->removeSelf();
  state.SetLabel(bench::rendererName(e.sdl()));
}

// Pairs each first argument with both renderers, giving {0, 0}, {1, 0}, {0, 1}, {1, 1} for two
// firsts. The order has to match the argument names and the range(0) and range(1) reads.
void rendererArgs(benchmark::internal::Benchmark* b, std::vector<int64_t> firsts) {
  for (int64_t soft : {0, 1})
    for (int64_t f : firsts) b->Args({f, soft});
}

}  // namespace

BENCHMARK(objects2020)
    ->ArgNames({"plain", "software"})
    ->Apply([](auto* b) {
      rendererArgs(b, {0, 1});
    }) -> Unit(benchmark::kMicrosecond);
BENCHMARK(maskedGroup)
    ->ArgNames({"mode", "software"})
    ->Apply([](auto* b) {
      rendererArgs(b, {0, 1, 2});
    }) -> Unit(benchmark::kMicrosecond);
// Mode 1 is not registered, because the plain function draws any mode but 0 as the unmasked group.
BENCHMARK(maskedGroupPlain)
    ->ArgNames({"mode", "software"})
    ->Apply([](auto* b) {
      rendererArgs(b, {0, 2});
    }) -> Unit(benchmark::kMicrosecond);
BENCHMARK(paintCanvas)
    ->ArgNames({"plain", "software"})
    ->Apply([](auto* b) {
      rendererArgs(b, {0, 1});
    }) -> Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
