// One engine frame with 2,000 display objects in nested groups: the frame's logic and its drawing.
#include <benchmark/benchmark.h>

#include "engine/input/touch.h"
#include "engine/render/render.h"
#include "engine/runtime/events.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/timers.h"
#include "engine/runtime/transition.h"

namespace {

// 20 groups of 4 rows of 24 shapes: 2,020 objects, with tweens, timers and frame listeners running.
struct Scene2k {
  Scene2k() {
    eng::RunOptions o;
    o.headless = true;
    o.softwareRenderer = true;
    eng::init(o);
    eng::setBackgroundColor({1, 1, 1, 1});
    for (int g = 0; g < 20; ++g) {
      auto group = eng::newGroup(&eng::stage());
      group->x = 24.0 * g;
      group->y = 160;
      group->rotation = g * 3;
      // Kept so that refreshTweens can reach the groups by index later; the rows are found again
      // through their group.
      groups.push_back(group);
      for (int r = 0; r < 4; ++r) {
        auto row = eng::newGroup(group.get());
        row->y = -120 + 60.0 * r;
        row->xScale = 0.9;
        for (int k = 0; k < 24; ++k) {
          eng::ObjectPtr o;
          if (k % 3 == 0) {
            o = eng::newCircle(k * 4.0, 0, 6, row.get());
          } else {
            auto rc = eng::newRect(k * 4.0, 0, 10, 12, row.get());
            if (k % 3 == 2) rc->strokeWidth = 2;
            o = rc;
          }
          o->setFillColor(k / 24.0f, r / 4.0f, g / 20.0f, 0.8f);
          o->addTouchListener([](const eng::TouchEvent&) { return false; });
        }
      }
    }
    // Ten frame listeners and ten timers all write to ticks through a captured this, so the scene
    // has to stay at one address while the engine runs them.
    for (int i = 0; i < 10; ++i) {
      eng::addEnterFrame([this](double t) { ticks += t > 0; });
      eng::performWithDelay(
          16, [this](const eng::TimerEvent&) { ++ticks; }, 0);
    }
  }
  // The destructor body runs before the members are destroyed, so groups still holds its pointers
  // while the engine shuts down.
  ~Scene2k() { eng::shutdown(); }
  // Keeps 40 tweens moving on the top groups and rows.
  void refreshTweens() {
    // Acts on frame numbers divisible by 30, such as 0, 30 and 60, and returns at once on the
    // others.
    if (eng::frameNumber() % 30 != 0) return;
    // Old tweens are dropped before new ones start, so the count stays at 20 groups times two
    // instead of growing with each refresh.
    eng::transition::cancelAll();
    for (size_t i = 0; i < groups.size(); ++i) {
      eng::TweenParams p;
      p.time = 500;
      // The target is relative to the current angle, so turning goes on from refresh to refresh: a
      // group at 9 degrees heads for 19.
      p.rotation = groups[i]->rotation + 10;
      p.easing = eng::Easing::InOutQuad;
      eng::transition::to(groups[i], p);
      eng::TweenParams q;
      q.time = 500;
      q.alpha = groups[i]->alpha > 0.9 ? 0.8 : 1.0;
      eng::transition::to(groups[i]->at(i % 4), q);
    }
  }
  std::vector<eng::GroupPtr> groups;
  long ticks = 0;
};

void BM_FrameLogic(benchmark::State& state) {
  Scene2k scene;
  // Has to follow the scene, whose constructor initialises the engine.
  eng::setDrawingEnabled(false);
  bool down = false;
  for (auto _ : state) {
    scene.refreshTweens();
    // One touch per frame over the crowd: the hit test walks every group and shape under it.
    eng::injectTouch(down ? eng::Phase::Moved : eng::Phase::Began, 0, 200, 150);
    // The first pass sends Began and all later ones Moved, so the whole run is one long touch.
    down = true;
    eng::stepFrame();
    benchmark::DoNotOptimize(scene.ticks);
  }
  state.SetLabel("2020 objects, no drawing");
}
BENCHMARK(BM_FrameLogic)->Unit(benchmark::kMicrosecond);

void BM_FrameDrawing(benchmark::State& state) {
  Scene2k scene;
  for (auto _ : state) eng::renderFrame();
  state.SetLabel("2020 objects, software renderer, 960x640");
}
BENCHMARK(BM_FrameDrawing)->Unit(benchmark::kMicrosecond);

void BM_HitTest(benchmark::State& state) {
  Scene2k scene;
  for (auto _ : state) benchmark::DoNotOptimize(eng::hitTest(eng::stage(), {200, 150}));
}
BENCHMARK(BM_HitTest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
