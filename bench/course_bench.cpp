// The driving and drawing benchmarks' shared setup and frame ends.
#include "bench/course_bench.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "engine/media/picture.h"
#include "engine/physics/physics.h"
#include "engine/render/draw.h"
#include "engine/render/render.h"
#include "engine/runtime/internal.h"
#include "game/globals.h"
#include "game/norvale/helpers/nv_plist.h"
#include "game/scene/data/game.h"
#include "game/scene/helper/image.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace bench {

// The corners run from bottom-left through top-left and top-right to bottom-right, with y growing
// downwards: (0, 0) gives 0,10, 0,0, 10,0, 10,10.
json bodyCell(int x, int y) {
  return {{"bounce", 0},
          {"isSensor", false},
          {"filter", {{"groupIndex", -1}}},
          {"shape", {x, y + 10, x, y, x + 10, y, x + 10, y + 10}}};
}

// Walks a 10-unit grid and keeps a cell only if it is painted and at least one of its four
// neighbours is not, so the window rims count as boundary too.
json windowedBody() {
  json params = json::array();
  // Tests the cell's centre against the body ellipse and the two windows. Cell (-60, 0) has its
  // centre at (-55, 5), inside the first window, so it is not painted.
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
        params.push_back(bodyCell(x, y));
  return params;
}

json carDesign(json params) {
  json stickers = json::array();
  for (int i = 0; i < 15; ++i) {
    // The numbers run from 1 to 14 and then wrap: the last sticker, i = 14, is number 1 again.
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
           {{"shapeMsg", {{"offsetX", 0}, {"offsetY", 0}, {"params", std::move(params)}}},
            {"wheel1", wheel},
            {"wheel2", wheel},
            {"paster", stickers}}}};
}

json carRecord() {
  return {{"head",
           {{"name", "g1"},
            {"saveName", "head_1"},
            {"wheel1", {{"name", "wheel2"}}},
            {"wheel2", {{"name", "wheel2"}}}}}};
}

BenchEngine::BenchEngine(const std::string& name, eng::RunOptions o)
    : dir(fs::temp_directory_path() /
          ("grumbcar_bench_" + name + "_" + std::to_string(::getpid()))) {
  // A process id can be reused, so a folder left under the same name is emptied first.
  fs::remove_all(dir);
  fs::create_directories(dir / "docs");
  o.headless = true;
  o.resourceDir = GRUMBCAR_RES_DIR;
  o.docsDir = (dir / "docs").string();
  ok = eng::init(o);
  if (!ok) return;
  eng::setDrawingEnabled(false);
  nv_setPrintSink([](const std::string&) {});
  // These globals belong to this object and the destructor deletes them, so only one engine may be
  // alive at a time.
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
}

// The game's objects go while the engine is still up, and the folder goes once the engine has shut
// down.
BenchEngine::~BenchEngine() {
  delete Game;
  Game = nullptr;
  delete Image;
  Image = nullptr;
  eng::shutdown();
  fs::remove_all(dir);
}

BenchEngine* processEngine(const std::string& name, const eng::RunOptions& options) {
  static BenchEngine* running = new BenchEngine(name, options);  // lives to the process's end
  // Set by the first call only, so later calls are compared with the options the engine really
  // started with; their `name` has no effect.
  static const eng::RunOptions first = options;
  const bool same = first.softwareRenderer == options.softwareRenderer &&
                    first.windowW == options.windowW && first.windowH == options.windowH;
  if (!running->ok || !same) return nullptr;
  // An earlier benchmark may have left drawing on.
  eng::setDrawingEnabled(false);
  return running;
}

// Measures the right edge of each course's last main layer. A tie keeps the lower level, and 1 is
// returned when no course assembles.
int longestGameLevel() {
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

DrivingRun::DrivingRun(int level, const std::string& courseFolder, json carDesign,
                       bool joinBodyCells)
    : view(eng::newGroup(&eng::stage())),
      camera(createView(3, view.get())),
      design(std::move(carDesign)) {
  // Must be set before newCar() builds the body.
  car.joinBodyCells = joinBodyCells;
  eng::physics::start();
  course = assembleCourse(level, nullptr, courseFolder);
  // Without a course there is no car or house either, so callers check course.ok() before using
  // the run.
  if (!course.ok()) return;
  // The same offset as newCar() gives the car, which keeps car and road aligned.
  placeMainLayers(course, *camera, {-100, 72});
  house = placeGoalHouse(course, *camera);
  newCar();
  buildBackdrop(course.level, *camera, *view);
  // The backdrop has just been added to the same view, so the camera is raised above it again.
  camera->toFront();
}

DrivingRun::~DrivingRun() {
  car.destroyTrain();
  removeCourse(course);
  view->removeSelf();
  eng::physics::stop();
}

// The CreateCar object is reused, so references to `car` stay valid, but its head and wheels are
// replaced; the camera must therefore be focused on the new head.
void DrivingRun::newCar() {
  if (car.group) {
    car.destroyTrain();
    car.group->removeSelf();
  }
  car.create(carRecord(), design, 0, -68);
  car.group->translate(-100, 72);
  camera->add(car.group, 1);
  camera->setFocus(car.head);
  camera->setScale(0.6);
  camera->track();
}

void finishFrame(SDL_Renderer* r) {
  SDL_Rect one{0, 0, 1, 1};
  uint32_t px = 0;
  // Reading back a pixel forces the queued drawing to complete; one pixel is enough.
  SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, &px, 4);
  benchmark::DoNotOptimize(px);
}

std::string rendererName(SDL_Renderer* r) {
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(r, &info);
  // `info` starts zeroed, so a failed query leaves the name null and gives "?".
  return info.name ? info.name : "?";
}

void engineFrame() {
  eng::drawFrame();
  finishFrame(eng::rt().renderer->sdl);
  eng::afterDrawFrame();
}

void plainBegin(SDL_Renderer* r, int red, int green, int blue) {
  // Selects the window itself, in case a texture was left as the target.
  SDL_SetRenderTarget(r, nullptr);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, Uint8(red), Uint8(green), Uint8(blue), 255);
  SDL_RenderClear(r);
}

void plainEnd(SDL_Renderer* r) {
  // The pixel is read before presenting, because the back buffer's contents are undefined
  // afterwards.
  finishFrame(r);
  SDL_RenderPresent(r);
}

}  // namespace bench
