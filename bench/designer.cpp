// The designer's costs: one stroke move event, the rim test over a full canvas, and a whole save.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/input/touch.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/timers.h"
#include "engine/scene/scene.h"
#include "game/globals.h"
#include "game/libs/grid.h"
#include "game/startup.h"

namespace {

// Runs the real game headless and works its designer with injected touches to time painting and
// saving, and times the grid's rim check by itself without the engine. openDesigner empties the
// documents folder, starts the engine and the game, and moves to the draw scene with drawing off.
// The benchmark then sends touches, steps frames where the game needs them, and shuts the engine
// down before it is opened again. wholeSave repeats that cycle in each pass, because a save needs
// a fresh designer.
std::string scratch(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string("grumbcar_bench_") + name))
      .string();
}

// The real game, headless, with the designer open on template `course`.
bool openDesigner(int w, int h, int course, const std::string& docs) {
  std::filesystem::remove_all(docs);
  eng::RunOptions o;
  o.headless = true;
  o.softwareRenderer = true;
  o.windowW = w;
  o.windowH = h;
  o.docsDir = docs;
  o.resourceDir = GRUMBCAR_RES_DIR;
  if (!eng::init(o)) return false;
  startGame();
  eng::setDrawingEnabled(false);
  for (int i = 0; i < 200; ++i) eng::stepFrame();
  eng::gotoScene("scene.draw", {eng::SceneEffect::None, 0, {{"courseId", course}}});
  for (int i = 0; i < 5; ++i) eng::stepFrame();
  return eng::currentSceneName() == "scene.draw";
}

// Press and release fall in separate frames. Touch id 9 keeps the tapping finger apart from the
// painting finger, id 1.
void tap(double x, double y) {
  eng::injectTouch(eng::Phase::Began, 9, x, y);
  eng::stepFrame();
  eng::injectTouch(eng::Phase::Ended, 9, x, y);
  eng::stepFrame();
}

// A fast finger going round the body: every event is a curve of 25 steps (26 dabs).
void strokeMoveEvent(benchmark::State& state) {
  const bool drawn = state.range(0) != 0;
  if (!openDesigner(960, 640, 2, scratch("stroke"))) {
    state.SkipWithError("designer did not open");
    return;
  }
  eng::setDrawingEnabled(drawn);
  double k = 0;
  auto at = [&](double a) {
    return std::make_pair(240 + 150 * std::cos(a), 122 + 70 * std::sin(a));
  };
  auto p = at(0);
  eng::injectTouch(eng::Phase::Began, 1, p.first, p.second);
  for (auto _ : state) {
    k += 0.3;  // about 45 units a move
    p = at(k);
    eng::injectTouch(eng::Phase::Moved, 1, p.first, p.second);
    // Without drawing, only the handling of the move event is timed; with it, the figure also
    // holds a whole engine frame.
    if (drawn) eng::stepFrame();
  }
  eng::injectTouch(eng::Phase::Ended, 1, p.first, p.second);
  eng::shutdown();
}

void rimTestFullCanvas(benchmark::State& state) {
  Grid g({10, -13, 460, 270}, 10, 10);
  std::vector<const GridCell*> all;
  for (const GridCell& c : g.cells()) all.push_back(&c);
  for (auto _ : state) {
    int rim = 0;
    for (const GridCell* c : all) rim += Grid::check(*c, all, 10, 480);
    benchmark::DoNotOptimize(rim);
  }
}

// Painted all over, wheels as they are, then the save button: pictures, rim, shape file, list.
void wholeSave(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    if (!openDesigner(w, h, 1, scratch("save"))) {
      state.SkipWithError("designer did not open");
      break;
    }
    // Rows 6 units apart from y = 10 to 238 make 39 strokes, all injected without stepping a frame
    // and with the clock stopped.
    for (double y = 10; y <= 240; y += 6) {
      eng::injectTouch(eng::Phase::Began, 1, 30, y);
      for (double x = 30; x <= 450; x += 20) eng::injectTouch(eng::Phase::Moved, 1, x, y);
      eng::injectTouch(eng::Phase::Ended, 1, 450, y);
    }
    // Three full taps on the button lead up to the save. The fourth press gets its frame before
    // the clock starts, so that only the release, which does the saving, is timed.
    for (int i = 0; i < 3; ++i) {
      tap(R - 35, Ceiling + 30);
      for (int f = 0; f < 20; ++f) eng::stepFrame();
    }
    eng::injectTouch(eng::Phase::Began, 9, R - 35, Ceiling + 30);
    eng::stepFrame();
    state.ResumeTiming();
    eng::injectTouch(eng::Phase::Ended, 9, R - 35, Ceiling + 30);
    state.PauseTiming();
    // Read before the shutdown. Exactly one car is expected, which relies on openDesigner having
    // emptied the documents folder.
    const bool saved = TrainList.size() == 1;
    eng::shutdown();
    state.ResumeTiming();
    if (!saved) {
      state.SkipWithError("no car was saved");
      break;
    }
  }
}

}  // namespace

BENCHMARK(strokeMoveEvent)->ArgNames({"drawn"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(rimTestFullCanvas)->Unit(benchmark::kMillisecond);
// The passes are fixed at three because each one restarts the game off the clock; left to itself,
// the library would repeat until enough timed work had added up.
BENCHMARK(wholeSave)
    ->Args({960, 640})
    ->Args({2048, 1536})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
