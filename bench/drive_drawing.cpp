// Drawing one driving frame at 1280 x 720 (the longest course, a painted car with 15 stickers, the
// backdrop, the follow camera) through the engine, beside a plain SDL loop that copies the same
// textures to the same places. Run pinned to two cores (taskset -c 0,1).
// Argument "software": 0 = the renderer SDL picks (OpenGL on llvmpipe headless), 1 = SDL's software
// renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/media/picture.h"
#include "engine/physics/physics.h"
#include "engine/render/draw.h"
#include "engine/render/render.h"
#include "engine/runtime/internal.h"
#include "engine/runtime/runtime.h"
#include "game/globals.h"
#include "game/levels/course.h"
#include "game/norvale/helpers/nv_plist.h"
#include "game/scene/data/game.h"
#include "game/scene/helper/create_car.h"
#include "game/scene/helper/image.h"

using nlohmann::json;

namespace {

namespace fs = std::filesystem;

// The boundary cells of a car body with two windows, as the designer stores them.
json bodyCells() {
  json params = json::array();
  auto in = [](int x, int y) {
    double px = x + 5, py = y + 5;
    bool body = px * px / (225.0 * 225) + py * py / (130.0 * 130) <= 1;
    bool window = (px + 60) * (px + 60) / (80.0 * 80) + py * py / (50.0 * 50) <= 1 ||
                  (px - 110) * (px - 110) + py * py <= 45 * 45;
    return body && !window;
  };
  for (int x = -230; x < 230; x += 10)
    for (int y = -140; y < 140; y += 10)
      if (in(x, y) && !(in(x - 10, y) && in(x + 10, y) && in(x, y - 10) && in(x, y + 10)))
        params.push_back({{"bounce", 0},
                          {"isSensor", false},
                          {"filter", {{"groupIndex", -1}}},
                          {"shape", {x, y + 10, x, y, x + 10, y, x + 10, y + 10}}});
  return params;
}

json design() {
  json stickers = json::array();
  for (int i = 0; i < 15; ++i) {
    int n = 1 + i % 14;
    json s = {{"name", "paster" + std::to_string(n)},
              {"pos", {{"x", -180 + 26 * i}, {"y", (i % 3 - 1) * 50}}},
              {"scale", 1},
              {"rotation", 12 * i}};
    if (n >= 5) s["animationName"] = "ani_paster" + std::to_string(n);
    stickers.push_back(s);
  }
  json wheel = {{"width", 96}, {"height", 96}, {"offsetWheelRatio", 0.32}};
  return {{"head",
           {{"shapeMsg", {{"offsetX", 0}, {"offsetY", 0}, {"params", bodyCells()}}},
            {"wheel1", wheel},
            {"wheel2", wheel},
            {"paster", stickers}}}};
}

json record() {
  return {{"head",
           {{"name", "g1"},
            {"saveName", "head_1"},
            {"wheel1", {{"name", "wheel2"}}},
            {"wheel2", {{"name", "wheel2"}}}}}};
}

// The engine at 1280 x 720 with the game's pictures, and a driving run on the longest course,
// driven for two seconds so the car stands on the road and the camera follows it.
struct Drive {
  fs::path dir = fs::temp_directory_path() / ("grumbcar_bench_drive_" + std::to_string(::getpid()));
  bool ok = false;
  eng::GroupPtr view;
  CameraPtr camera;
  Course course;
  CreateCar car;

  explicit Drive(bool software) {
    fs::remove_all(dir);
    fs::create_directories(dir / "docs");
    eng::RunOptions o;
    o.headless = true;
    o.softwareRenderer = software;
    o.windowW = 1280;
    o.windowH = 720;
    o.resourceDir = GRUMBCAR_RES_DIR;
    o.docsDir = (dir / "docs").string();
    ok = eng::init(o);
    if (!ok) return;
    nv_setPrintSink([](const std::string&) {});
    Image = new ImageCatalogue();
    Image->initImageSheetMsg();
    Game = new GameState();
    Game->init();
    eng::physics::setGravity(0, 11);
    eng::PixelImage body;
    body.w = 460;
    body.h = 270;
    body.rgba.assign(size_t(body.w) * body.h, 0xff3060f0u);
    eng::savePixelsPNG(body, (dir / "docs" / "head_1.png").string());
    eng::setDrawingEnabled(false);
    eng::physics::start();
    int level = longestLevel();
    view = eng::newGroup(&eng::stage());
    camera = createView(3, view.get());
    course = assembleCourse(level, nullptr);
    ok = course.ok();
    if (!ok) return;
    placeMainLayers(course, *camera, {-100, 72});
    placeGoalHouse(course, *camera);
    car.create(record(), design(), 0, -68);
    car.group->translate(-100, 72);
    camera->add(car.group, 1);
    camera->setFocus(car.head);
    camera->setScale(0.6);
    camera->track();
    buildBackdrop(level, *camera, *view);
    camera->toFront();
    eng::Subscription follow = eng::addLateFrame([this](double) { camera->trackFocus(); });
    eng::Subscription drive = eng::addEnterFrame([this](double) {
      for (const auto& w : {car.headWheel1, car.headWheel2})
        if (auto b = eng::bodyOf(*w)) b->applyTorque(800);
    });
    for (int i = 0; i < 120; ++i) eng::stepFrame();
    eng::setDrawingEnabled(true);
  }
  ~Drive() {
    if (ok || course.loaders.size()) {
      car.destroyTrain();
      removeCourse(course);
    }
    if (view) view->removeSelf();
    eng::physics::stop();
    delete Game;
    Game = nullptr;
    delete Image;
    Image = nullptr;
    eng::shutdown();
    fs::remove_all(dir);
  }
  static int longestLevel() {
    int best = 1;
    double bestEnd = 0;
    for (int n = 1; n <= 12; ++n) {
      Course c = assembleCourse(n, nullptr);
      if (c.ok()) {
        eng::Box b = c.loaders.back()->mainLayer->contentBounds();
        if (b.xMax > bestEnd) {
          bestEnd = b.xMax;
          best = n;
        }
      }
      removeCourse(c);
    }
    return best;
  }
  SDL_Renderer* sdl() const { return eng::rt().renderer->sdl; }
};

// Waits until the renderer has finished the frame (llvmpipe draws lazily).
void finishFrame(SDL_Renderer* r) {
  SDL_Rect one{0, 0, 1, 1};
  uint32_t px = 0;
  SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, &px, 4);
  benchmark::DoNotOptimize(px);
}

std::string rendererName(SDL_Renderer* r) {
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(r, &info);
  return info.name ? info.name : "?";
}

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
  if (!d.ok) return state.SkipWithError("no renderer or no course");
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
      eng::drawFrame();
      finishFrame(r);
      eng::afterDrawFrame();
      ++frames;
      continue;
    }
    SDL_SetRenderTarget(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (const Quad& q : quads) {
      SDL_SetTextureBlendMode(q.tex, q.blend);
      SDL_RenderGeometry(r, q.tex, q.v, 4, idx, 6);
    }
    finishFrame(r);
    SDL_RenderPresent(r);
  }
  if (plain) {
    state.counters["pictures"] = static_cast<double>(quads.size());
    state.counters["not_pictures"] = other;
  } else {
    state.counters["draw_calls"] =
        static_cast<double>(eng::drawCallCount() - callsBefore) / std::max(frames, 1);
  }
  state.SetLabel((plain ? "plain SDL " : "engine ") + rendererName(r));
}

}  // namespace

BENCHMARK(drivingFrame)
    ->ArgNames({"plain", "software"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
