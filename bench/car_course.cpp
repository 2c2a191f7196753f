// The car and the course: one driving frame (camera, motor, physics, win test, body sync, one
// touch) with a painted car of many cells and 15 stickers, and assembling the longest course.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/course_bench.h"
#include "engine/input/touch.h"
#include "engine/physics/physics.h"
#include "engine/runtime/events.h"
#include "engine/runtime/runtime.h"
#include "game/levels/course.h"
#include "game/levels/level_config.h"
#include "game/scene/helper/create_car.h"
#include "tests/car_course/course_docs.h"

using nlohmann::json;

namespace {

namespace fs = std::filesystem;

// The engine with the game's pictures, and a course folder: the game's own courses when they are
// built, else a long course of our own (the head, 160 road pieces with bumps and hazards, the end).
struct World {
  bench::BenchEngine engine{"car", [] {
                              eng::RunOptions o;
                              o.softwareRenderer = true;
                              return o;
                            }()};
  std::string courseFolder;
  int longestLevel = 1;

  World() {
    if (fs::exists(fs::path(GRUMBCAR_RES_DIR) / "Levels" / headRow().level)) {
      courseFolder = "";
      longestLevel = bench::longestGameLevel();
    } else {
      courseFolder = (engine.dir / "course").string();
      fs::path levels = engine.dir / "course" / "Levels";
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
};

World& world() {
  static World w;
  return w;
}

// Boundary cells of paintings children make: a body with two windows (about 170 cells), thin
// vertical stripes (600), diagonal strokes two cells wide (600), diagonal lines one cell wide (as
// many as the canvas holds) and, the most a car keeps as painted, as many of those lines as make
// kBodyFixtureBudget fixtures.
json painting(int kind) {
  if (kind == 0) return bench::windowedBody();
  json params = json::array();
  if (kind == 1) {
    for (int s = 0; s < 23; ++s)
      for (int y = -130; y < 130 && params.size() < 600; y += 10)
        params.push_back(bench::bodyCell(-230 + 20 * s, y));
  } else {
    // Diagonal strokes `kind - 1` cells wide (one for kind 4), 4 cells apart.
    const int width = kind == 4 ? 1 : kind - 1;
    const size_t most = kind == 4 ? kBodyFixtureBudget : 600;
    for (int s = 0; params.size() < most && s < 100; ++s)
      for (int k = 0; k < 26 && params.size() < most; ++k)
        for (int w = 0; w < width; ++w) {
          int x = -490 + 40 * s + 10 * k + 10 * w;
          if (x >= -230 && x < 230) params.push_back(bench::bodyCell(x, -130 + 10 * k));
        }
  }
  return params;
}

json design(int kind, bool stickers = true) {
  json d = bench::carDesign(painting(kind));
  if (!stickers) d["head"].erase("paster");
  return d;
}

void BM_DrivingFrame(benchmark::State& state) {
  world();
  bench::DrivingRun run(world().longestLevel, world().courseFolder,
                        design(static_cast<int>(state.range(0)), state.range(2) != 0),
                        state.range(1) != 0);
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
      static_cast<double>(run.design["head"]["shapeMsg"]["params"].size());
  state.counters["body_fixtures"] = static_cast<double>(run.car.bodyFixtureCount());
  int stickerFixtures = 0;
  for (const auto& s : run.car.pasterList)
    if (auto b = eng::bodyOf(*s)) stickerFixtures += b->fixtureCount();
  state.counters["sticker_fixtures"] = stickerFixtures;
}
// Every painting joined and not, with 15 stickers; the car of kBodyFixtureBudget fixtures also
// without them, for what the stickers cost.
BENCHMARK(BM_DrivingFrame)
    ->ArgNames({"painting", "joined", "stickers"})
    ->Apply([](auto* b) {
      for (int64_t kind : {0, 1, 3, 2, 4})
        for (int64_t joined : {1, 0}) b->Args({kind, joined, 1});
      b->Args({4, 1, 0});
    }) -> Unit(benchmark::kMicrosecond);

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
  json rec = bench::carRecord(), shape = design(static_cast<int>(state.range(0)));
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

// A shape file within the store's size cap that holds one cell N times: building the car must
// stay linear in the cells stored, however few of them the paint grid could hold.
void BM_CarAssemblyFromOneCellRepeated(benchmark::State& state) {
  world();
  eng::physics::start();
  json rec = bench::carRecord(), shape = design(0);
  json params = json::array();
  const json one = {{"shape", {0, 10, 0, 0, 10, 0, 10, 10}}, {"filter", {{"groupIndex", -1}}}};
  for (int64_t i = 0; i < state.range(0); ++i) params.push_back(one);
  shape["head"]["shapeMsg"]["params"] = params;
  const eng::PrintSink previous = eng::setPrintSink([](const std::string&) {});  // a line a car
  for (auto _ : state) {
    CreateCar car;
    car.create(rec, shape, 0, -68);
    state.PauseTiming();
    car.destroyTrain();
    car.group->removeSelf();
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
  eng::setPrintSink(previous);
  eng::physics::stop();
}
BENCHMARK(BM_CarAssemblyFromOneCellRepeated)
    ->RangeMultiplier(8)
    ->Range(512, 262144)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
