// The car and the course: one driving frame (camera, motor, physics, win test, body sync, one
// touch) with a painted car of many cells and 15 stickers, and assembling the longest course.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "engine/input/touch.h"
#include "engine/media/picture.h"
#include "engine/physics/physics.h"
#include "engine/runtime/events.h"
#include "engine/runtime/runtime.h"
#include "game/globals.h"
#include "game/levels/course.h"
#include "game/levels/level_config.h"
#include "game/norvale/helpers/nv_plist.h"
#include "game/scene/data/game.h"
#include "game/scene/helper/create_car.h"
#include "game/scene/helper/image.h"
#include "tests/car_course/course_docs.h"

using nlohmann::json;

namespace {

namespace fs = std::filesystem;

// The engine with the game's pictures, and a course folder: the game's own courses when they are
// built, else a long course of our own (the head, 160 road pieces with bumps and hazards, the end).
struct World {
  fs::path dir = fs::temp_directory_path() / ("grumbcar_bench_car_" + std::to_string(::getpid()));
  std::string courseFolder;
  int longestLevel = 1;

  World() {
    fs::remove_all(dir);
    fs::create_directories(dir / "docs");
    eng::RunOptions o;
    o.headless = true;
    o.softwareRenderer = true;
    o.resourceDir = GRUMBCAR_RES_DIR;
    o.docsDir = (dir / "docs").string();
    eng::init(o);
    eng::setDrawingEnabled(false);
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
    if (fs::exists(fs::path(GRUMBCAR_RES_DIR) / "Levels" / headRow().level)) {
      courseFolder = "";
      longestLevel = longestGameLevel();
    } else {
      courseFolder = (dir / "course").string();
      fs::path levels = dir / "course" / "Levels";
      fs::create_directories(levels);
      writeRoadSheet(levels);
      writeCourseDoc(levels / headRow().level, flatRoad(3, "h"));
      std::vector<DocSprite> mid = flatRoad(160, "m");
      for (int i = 0; i < 80; ++i)
        mid.push_back({"bump" + std::to_string(i), 700.0 + 1280 * i, 256, 1, 1, 0, 0});
      for (int i = 0; i < 40; ++i)
        mid.push_back({"haz" + std::to_string(i), 1300.0 + 2560 * i, 150, 1, 1, 1, 0});
      writeCourseDoc(levels / levelRow(1)->level, mid);
      writeCourseDoc(levels / endRow().level, flatRoad(3, "e"));
    }
  }
  ~World() {
    eng::shutdown();
    fs::remove_all(dir);
  }
  // The game's level whose assembled course reaches furthest.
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
};

World& world() {
  static World w;
  return w;
}

json cell(int x, int y) {
  return {{"bounce", 0},
          {"isSensor", false},
          {"filter", {{"groupIndex", -1}}},
          {"shape", {x, y + 10, x, y, x + 10, y, x + 10, y + 10}}};
}

// Boundary cells of paintings children make: a body with two windows (about 170 cells), thin
// vertical stripes (600), diagonal strokes two cells wide (600), diagonal lines one cell wide (as
// many as the canvas holds) and, the most a car keeps as painted, as many of those lines as make
// kBodyFixtureBudget fixtures.
json painting(int kind) {
  json params = json::array();
  if (kind == 0) {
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
          params.push_back(cell(x, y));
  } else if (kind == 1) {
    for (int s = 0; s < 23; ++s)
      for (int y = -130; y < 130 && params.size() < 600; y += 10)
        params.push_back(cell(-230 + 20 * s, y));
  } else {
    // Diagonal strokes `kind - 1` cells wide (one for kind 4), 4 cells apart.
    const int width = kind == 4 ? 1 : kind - 1;
    const size_t most = kind == 4 ? kBodyFixtureBudget : 600;
    for (int s = 0; params.size() < most && s < 100; ++s)
      for (int k = 0; k < 26 && params.size() < most; ++k)
        for (int w = 0; w < width; ++w) {
          int x = -490 + 40 * s + 10 * k + 10 * w;
          if (x >= -230 && x < 230) params.push_back(cell(x, -130 + 10 * k));
        }
  }
  return params;
}

json design(int kind) {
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
           {{"shapeMsg", {{"offsetX", 0}, {"offsetY", 0}, {"params", painting(kind)}}},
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

// One run as the driving scene builds it: course and car in camera layer 1, the camera on the car.
struct Run {
  eng::GroupPtr view = eng::newGroup(&eng::stage());
  CameraPtr camera = createView(3, view.get());
  Course course;
  CreateCar car;
  eng::ObjectPtr house;
  int kind;
  explicit Run(int paintingKind, bool join) : kind(paintingKind) {
    car.joinBodyCells = join;
    eng::physics::start();
    course = assembleCourse(world().longestLevel, nullptr, world().courseFolder);
    placeMainLayers(course, *camera, {-100, 72});
    house = placeGoalHouse(course, *camera);
    newCar();
    buildBackdrop(course.level, *camera, *view);
    camera->toFront();
  }
  void newCar() {
    if (car.group) {
      car.destroyTrain();
      car.group->removeSelf();
    }
    car.create(record(), design(kind), 0, -68);
    car.group->translate(-100, 72);
    camera->add(car.group, 1);
    camera->setFocus(car.head);
    camera->setScale(0.6);
    camera->track();
  }
  ~Run() {
    car.destroyTrain();
    removeCourse(course);
    view->removeSelf();
    eng::physics::stop();
  }
};

void BM_DrivingFrame(benchmark::State& state) {
  world();
  Run run(static_cast<int>(state.range(0)), state.range(1) != 0);
  bool won = false;
  int frame = 0;
  double motor = 0;
  eng::Subscription camera = eng::addLateFrame([&](double) { run.camera->trackFocus(); });
  eng::Subscription drive = eng::addEnterFrame([&](double) {
    motor = std::min(motor + 40, 1200.0);
    for (const auto& w : {run.car.headWheel1, run.car.headWheel2})
      if (auto b = eng::bodyOf(*w)) b->applyTorque(motor);
    if (run.house && run.car.head->contentBounds().xMin >= run.house->contentBounds().xMin)
      won = true;
  });
  eng::injectTouch(eng::Phase::Began, 1, 400, 160);
  for (auto _ : state) {
    if (++frame % 900 == 0 || won) {
      state.PauseTiming();
      run.newCar();
      won = false;
      motor = 0;
      state.ResumeTiming();
    }
    eng::injectTouch(eng::Phase::Moved, 1, 400 + frame % 7, 160);
    eng::stepFrame();
  }
  eng::injectTouch(eng::Phase::Ended, 1, 400, 160);
  drive.cancel();
  camera.cancel();
  state.counters["stored_cells"] =
      static_cast<double>(design(run.kind)["head"]["shapeMsg"]["params"].size());
  state.counters["body_fixtures"] = static_cast<double>(run.car.bodyFixtureCount());
  int stickerFixtures = 0;
  for (const auto& s : run.car.pasterList)
    if (auto b = eng::bodyOf(*s)) stickerFixtures += b->fixtureCount();
  state.counters["sticker_fixtures"] = stickerFixtures;
}
BENCHMARK(BM_DrivingFrame)
    ->ArgNames({"painting", "joined"})
    ->ArgsProduct({{0, 1, 3, 2, 4}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

void BM_CourseAssembly(benchmark::State& state) {
  world();
  eng::physics::start();
  int sprites = 0;
  for (auto _ : state) {
    Course c = assembleCourse(world().longestLevel, nullptr, world().courseFolder);
    state.PauseTiming();
    sprites = 0;
    for (auto& l : c.loaders) sprites += static_cast<int>(l->allSprites().size());
    removeCourse(c);
    state.ResumeTiming();
  }
  state.counters["sprites"] = sprites;
  state.counters["level"] = world().longestLevel;
  eng::physics::stop();
}
BENCHMARK(BM_CourseAssembly)->Unit(benchmark::kMillisecond);

void BM_CarAssembly(benchmark::State& state) {
  world();
  eng::physics::start();
  json rec = record(), shape = design(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CreateCar car;
    car.create(rec, shape, 0, -68);
    state.PauseTiming();
    car.destroyTrain();
    car.group->removeSelf();
    state.ResumeTiming();
  }
  eng::physics::stop();
}
BENCHMARK(BM_CarAssembly)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
