// Drawing one driving frame at 1280 x 720 (the longest course, a painted car with 15 stickers, the
// backdrop, the follow camera) through the engine, beside a plain SDL loop that copies the same
// textures to the same places; and a minute of driving level 6 as the driving screen shows it
// (film grain and frame over it), frame by frame. Run pinned to two cores (taskset -c 0,1); with
// SDL_VIDEODRIVER=x11 under Xvfb the frames go to a window.
// Argument "software": 0 = the renderer SDL picks (OpenGL on llvmpipe headless), 1 = SDL's software
// renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/course_bench.h"
#include "engine/physics/physics.h"
#include "engine/render/draw.h"
#include "engine/render/render.h"
#include "engine/runtime/events.h"
#include "engine/runtime/internal.h"
#include "engine/runtime/runtime.h"
#include "game/config.h"
#include "game/globals.h"
#include "game/libs/counter.h"
#include "game/scene/helper/film_grain.h"
#include "game/scene/helper/image.h"

namespace {

// A driving run on the longest course at 1280 x 720, driven for two seconds so the car stands on
// the road and the camera follows it.
struct Drive {
  bench::BenchEngine* engine;
  std::unique_ptr<bench::DrivingRun> run;
  bool ok = false;

  explicit Drive(bool software) : engine(bench::processEngine("drive", options(software))) {
    if (!engine) return;
    run = std::make_unique<bench::DrivingRun>(bench::longestGameLevel(), "",
                                              bench::carDesign(bench::windowedBody()));
    ok = run->course.ok();
    if (!ok) return;
    CameraPtr camera = run->camera;
    CreateCar& car = run->car;
    eng::Subscription follow = eng::addLateFrame([camera](double) { camera->trackFocus(); });
    eng::Subscription drive = eng::addEnterFrame([&car](double) {
      for (const auto& w : {car.headWheel1, car.headWheel2})
        if (auto b = eng::bodyOf(*w)) b->applyTorque(800);
    });
    for (int i = 0; i < 120; ++i) eng::stepFrame();
    eng::setDrawingEnabled(true);
  }
  static eng::RunOptions options(bool software) {
    eng::RunOptions o;
    o.softwareRenderer = software;
    o.windowW = 1280;
    o.windowH = 720;
    return o;
  }
  SDL_Renderer* sdl() const { return eng::rt().renderer->sdl; }
};

// Every picture the engine draws in this frame, in drawing order: texture, blend, device corners.
struct Quad {
  SDL_Texture* tex = nullptr;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_Vertex v[4];
};

SDL_BlendMode blendOf(eng::BlendMode b) {
  switch (b) {
    case eng::BlendMode::Multiply:
      return SDL_BLENDMODE_MUL;
    case eng::BlendMode::Add:
      return SDL_BLENDMODE_ADD;
    default:
      return SDL_BLENDMODE_BLEND;
  }
}

void collect(eng::Renderer& r, eng::DisplayObject& o, const eng::Affine& t, float alpha,
             std::vector<Quad>& out, int* other) {
  if (o.removed() || !o.isVisible || o.alpha <= 0) return;
  alpha *= static_cast<float>(std::min(o.alpha, 1.0));
  if (auto* g = dynamic_cast<eng::Group*>(&o)) {
    for (size_t i = 0; i < g->numChildren(); ++i) {
      eng::ObjectPtr c = g->at(i);
      collect(r, *c, t * c->localTransform(), alpha, out, other);
    }
    return;
  }
  auto* img = dynamic_cast<eng::Image*>(&o);
  if (!img) {
    ++*other;
    return;
  }
  const eng::Renderer::Tex* tex = img->pixels ? eng::pixelTexture(r, img->pixels)
                                              : eng::pictureTexture(r, img->path, img->folder);
  if (!tex || !tex->tex) return;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (!img->frame.empty() && img->sheetW > 0 && img->sheetH > 0) {
    u0 = static_cast<float>(img->frame.xMin / img->sheetW);
    v0 = static_cast<float>(img->frame.yMin / img->sheetH);
    u1 = static_cast<float>(img->frame.xMax / img->sheetW);
    v1 = static_cast<float>(img->frame.yMax / img->sheetH);
  }
  auto u8 = [](double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  SDL_Color c{u8(img->fill.r), u8(img->fill.g), u8(img->fill.b), u8(img->fill.a * alpha)};
  eng::Box b = img->localBounds();
  auto at = [&](double x, double y, float u, float v) {
    eng::Point p = t.apply({x, y});
    return SDL_Vertex{{float(p.x), float(p.y)}, c, {u, v}};
  };
  Quad q;
  q.tex = tex->tex;
  q.blend = blendOf(img->blend);
  q.v[0] = at(b.xMin, b.yMin, u0, v0);
  q.v[1] = at(b.xMax, b.yMin, u1, v0);
  q.v[2] = at(b.xMax, b.yMax, u1, v1);
  q.v[3] = at(b.xMin, b.yMax, u0, v1);
  out.push_back(q);
}

void drivingFrame(benchmark::State& state) {
  const bool plain = state.range(0) != 0;
  Drive d(state.range(1) != 0);
  if (!d.ok)
    return state.SkipWithError(
        "no renderer, no course, or the process runs the other renderer (each runs in a process "
        "of its own: --benchmark_filter=software:0 or software:1)");
  // One engine frame loads every texture; the plain loop then draws from the same ones.
  eng::drawFrame();
  eng::afterDrawFrame();
  std::vector<Quad> quads;
  int other = 0;
  long callsBefore = eng::drawCallCount();
  int frames = 0;
  if (plain) {
    const eng::ScreenMetrics& m = eng::rt().metrics;
    eng::Affine dev{m.scale, 0, 0, m.scale, m.offsetX, m.offsetY};
    collect(*eng::rt().renderer, eng::stage(), dev * eng::stage().localTransform(), 1, quads,
            &other);
  }
  SDL_Renderer* r = d.sdl();
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  for (auto _ : state) {
    if (!plain) {
      bench::engineFrame();
      ++frames;
      continue;
    }
    bench::plainBegin(r, 0, 0, 0);
    for (const Quad& q : quads) {
      SDL_SetTextureBlendMode(q.tex, q.blend);
      SDL_RenderGeometry(r, q.tex, q.v, 4, idx, 6);
    }
    bench::plainEnd(r);
  }
  if (plain) {
    state.counters["pictures"] = static_cast<double>(quads.size());
    state.counters["not_pictures"] = other;
  } else {
    state.counters["draw_calls"] =
        static_cast<double>(eng::drawCallCount() - callsBefore) / std::max(frames, 1);
  }
  state.SetLabel((plain ? "plain SDL " : "engine ") + bench::rendererName(r));
}

// A minute of frames of level 6, driven forward, with the overlays of the driving screen: each
// frame timed whole (logic, physics, drawing, the renderer finished); the median and the 95th
// percentile, and the last frame's overdraw.
void drivingMinute(benchmark::State& state) {
  bench::BenchEngine* engine = bench::processEngine("drive", Drive::options(state.range(0) != 0));
  if (!engine) return state.SkipWithError("no renderer, or the process runs the other one");
  setScreenMetrics();  // the backdrop and the overlays cover the whole window, as in the game
  bench::DrivingRun run(6, "", bench::carDesign(bench::windowedBody()));
  if (!run.course.ok()) return state.SkipWithError("no course");
  TimerRecord timers;
  addFilmGrain(*run.view, timers);
  eng::ObjectPtr frame = Image ? Image->createImage("play_frame") : nullptr;
  if (auto* img = dynamic_cast<eng::Image*>(frame.get())) {
    img->width = realW;
    img->height = realH;
    img->x = centerX;
    img->y = centerY;
    run.view->insert(frame);
  }
  CameraPtr camera = run.camera;
  CreateCar& car = run.car;
  double motor = 0;
  eng::Subscription follow = eng::addLateFrame([camera](double) { camera->trackFocus(); });
  eng::Subscription drive = eng::addEnterFrame([&](double) {
    motor = std::min(motor + 40, 1200.0);
    for (const auto& w : {car.headWheel1, car.headWheel2})
      if (auto b = eng::bodyOf(*w)) b->applyTorque(motor);
  });
  eng::setDrawingEnabled(true);
  SDL_Renderer* r = eng::rt().renderer->sdl;
  std::vector<double> ms;
  eng::Overdraw over;
  for (auto _ : state) {
    ms.clear();
    for (int i = 0; i < 3600; ++i) {
      auto t0 = std::chrono::steady_clock::now();
      eng::stepFrame();
      bench::finishFrame(r);
      ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    over = eng::lastFrameOverdraw();
  }
  eng::setDrawingEnabled(false);
  timers.clear();
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
  state.counters["overdraw"] = over.blended + over.plain;
  state.counters["overdraw_blended"] = over.blended;
  state.SetLabel(bench::rendererName(r));
}

}  // namespace

BENCHMARK(drivingMinute)
    ->ArgNames({"software"})
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(drivingFrame)
    ->ArgNames({"plain", "software"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
