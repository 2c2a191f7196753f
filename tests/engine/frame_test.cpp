// The frame loop: order of a frame's steps, timers, easings and transitions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/events.h"
#include "engine/runtime/frame_hooks.h"
#include "engine/runtime/timers.h"
#include "engine/runtime/transition.h"
#include "engine_fixture.h"

using FrameTest = EngineTest;

// The returned subscriptions are dropped here and the listeners still run, so letting go of a
// handle does not take a listener off; that needs cancel().
TEST_F(FrameTest, OneFrameRunsItsStepsInOrder) {
  std::vector<std::string> order;
  auto r = eng::newRect(0, 0, 10, 10, &eng::stage());
  eng::performWithDelay(0, [&](const eng::TimerEvent&) { order.push_back("timer"); });
  eng::TweenParams p;
  // A tween of no length and a timer of no delay both finish in the first step, so neither appears
  // again in the second.
  p.time = 0;
  p.x = 5;
  p.onComplete = [&](eng::DisplayObject&) { order.push_back("transition"); };
  eng::transition::to(r, p);
  eng::addEnterFrame([&](double t) {
    order.push_back("enterFrame");
    EXPECT_DOUBLE_EQ(t, eng::simulatedMs());
  });
  eng::setFrameHook(eng::FrameHook::Physics, [&](double dt) {
    order.push_back("physics");
    EXPECT_DOUBLE_EQ(dt, eng::kStepMs);
  });
  eng::setFrameHook(eng::FrameHook::Audio, [&](double dt) {
    order.push_back("audio");
    EXPECT_DOUBLE_EQ(dt, 1000.0 / 30.0);  // the audio follows the frames shown
  });
  eng::addLateFrame([&](double t) {
    order.push_back("lateFrame");
    EXPECT_DOUBLE_EQ(t, eng::simulatedMs());
  });
  // A frame of two steps' length: each step runs the simulation's three parts in order, then
  // the frame's audio once.
  eng::stepFrame(1000.0 / 30.0);
  EXPECT_EQ(order,
            (std::vector<std::string>{"timer", "transition", "enterFrame", "physics", "lateFrame",
                                      "enterFrame", "physics", "lateFrame", "audio"}));
  EXPECT_NEAR(eng::nowMs(), 1000.0 / 30.0, 1e-9);
  EXPECT_NEAR(eng::simulatedMs(), 2 * eng::kStepMs, 1e-9);
}

// Frames end at 16.7, 33.3, 50 and 66.7 ms, so 51 ms has to wait for frame 4. A step has no exact
// binary value, so the test also fails if rounding pushes the 50 ms timer back a frame.
TEST_F(FrameTest, TimerFiresOnTheFirstFrameAtOrAfterItsTime) {
  std::vector<uint64_t> fired;
  eng::performWithDelay(50, [&](const eng::TimerEvent&) { fired.push_back(eng::frameNumber()); });
  eng::performWithDelay(51, [&](const eng::TimerEvent&) { fired.push_back(eng::frameNumber()); });
  frames(6);
  EXPECT_EQ(fired, (std::vector<uint64_t>{3, 4}));  // 50 ms is exactly frame 3
}

TEST_F(FrameTest, TimerFiresAtMostOnceAFrame) {
  std::vector<double> times;
  // The last argument, 0, repeats the timer until it is cancelled. Five frames last 83 ms, so
  // dozens of due times pass, yet each frame gives one call and the missed ones are not made up.
  auto t = eng::performWithDelay(
      1, [&](const eng::TimerEvent& e) { times.push_back(e.time); }, 0);
  frames(5);
  EXPECT_EQ(times.size(), 5u);
  eng::cancelTimer(t);
  frames(3);
  EXPECT_EQ(times.size(), 5u);
  EXPECT_TRUE(eng::timerDone(t));
}

TEST_F(FrameTest, RepeatingTimerReschedulesFromItsDueTime) {
  std::vector<std::pair<int, uint64_t>> fired;
  auto t = eng::performWithDelay(
      100, [&](const eng::TimerEvent& e) { fired.emplace_back(e.count, eng::frameNumber()); }, 3);
  frames(40);
  // Due at 100, 200, 300 ms: frames 6, 12 and 18, not 6, 13, 19 as rescheduling from firing would.
  EXPECT_EQ(fired, (std::vector<std::pair<int, uint64_t>>{{1, 6}, {2, 12}, {3, 18}}));
  // The third call uses up the count, so the timer is done without a cancel; a fourth would have
  // come at 400 ms, well inside the 40 frames.
  EXPECT_TRUE(eng::timerDone(t));
}

TEST_F(FrameTest, PausedTimerKeepsWhatWasLeft) {
  uint64_t firedAt = 0;
  auto t =
      eng::performWithDelay(100, [&](const eng::TimerEvent&) { firedAt = eng::frameNumber(); });
  frames(3);  // 50 ms gone, 50 left
  eng::pauseTimer(t);
  frames(30);
  EXPECT_EQ(firedAt, 0u);
  eng::resumeTimer(t);  // at frame 33: due at 550 + 50 = 600 ms, frame 36
  // Ten frames reach frame 43, far enough to tell the mistakes apart: starting the whole delay
  // again would fire at frame 39, and keeping the old due time at frame 34.
  frames(10);
  EXPECT_EQ(firedAt, 36u);
}

// Both timers fall due in frame 1 and the one made first runs first. The callback holds the
// variable by reference, so it sees the handle assigned after it was set up.
TEST_F(FrameTest, TimerCancelledByAnEarlierCallbackOfTheSameFrameDoesNotFire) {
  eng::TimerPtr second;
  int secondFired = 0;
  eng::performWithDelay(10, [&](const eng::TimerEvent&) { eng::cancelTimer(second); });
  second = eng::performWithDelay(10, [&](const eng::TimerEvent&) { ++secondFired; });
  frames(3);
  EXPECT_EQ(secondFired, 0);
}

TEST(Easing, EveryCurveRunsFromZeroToOneAlongItsShape) {
  struct Case {
    eng::Easing e;
    double t, expected;
  };
  // InOutQuad is sampled on both sides of the middle because its halves differ: 2 * 0.25^2 = 0.125
  // going in, 1 - 2 * 0.25^2 = 0.875 coming out.
  const Case mids[] = {{eng::Easing::Linear, 0.25, 0.25},     {eng::Easing::InQuad, 0.5, 0.25},
                       {eng::Easing::OutQuad, 0.5, 0.75},     {eng::Easing::InOutQuad, 0.25, 0.125},
                       {eng::Easing::InOutQuad, 0.75, 0.875}, {eng::Easing::InQuart, 0.5, 0.0625},
                       {eng::Easing::OutQuart, 0.5, 0.9375}};
  for (const Case& c : mids) {
    EXPECT_DOUBLE_EQ(eng::ease(c.e, 0), 0) << static_cast<int>(c.e);
    EXPECT_DOUBLE_EQ(eng::ease(c.e, 1), 1) << static_cast<int>(c.e);
    EXPECT_NEAR(eng::ease(c.e, c.t), c.expected, 1e-12) << static_cast<int>(c.e);
  }
  EXPECT_DOUBLE_EQ(eng::ease(eng::Easing::OutElastic, 0), 0);
  EXPECT_DOUBLE_EQ(eng::ease(eng::Easing::OutElastic, 1), 1);
  double peak = 0;
  for (int i = 1; i < 100; ++i)
    peak = std::max(peak, eng::ease(eng::Easing::OutElastic, i / 100.0));
  EXPECT_GT(peak, 1.2);  // the spring overshoots
}

TEST_F(FrameTest, TransitionReachesItsTargetAndCompletesOnce) {
  auto r = eng::newRect(0, 0, 10, 10, &eng::stage());
  r->alpha = 1;
  int done = 0;
  eng::TweenParams p;
  p.time = 100;
  p.delay = 50;
  p.x = 120;
  p.alpha = 0;
  p.easing = eng::Easing::OutQuad;
  p.onComplete = [&](eng::DisplayObject& o) {
    ++done;
    EXPECT_EQ(&o, r.get());
  };
  eng::transition::to(r, p);
  frames(3);  // the delay
  EXPECT_EQ(r->x, 0);
  frames(3);  // 50 of 100 ms
  // OutQuad at half time gives 1 - 0.5^2 = 0.75, so x has gone 90 of 120 and alpha has fallen from
  // 1 to 0.25.
  EXPECT_NEAR(r->x, 120 * 0.75, 1e-6);
  EXPECT_NEAR(r->alpha, 0.25, 1e-6);
  frames(10);
  EXPECT_EQ(r->x, 120);
  EXPECT_EQ(r->alpha, 0);
  EXPECT_EQ(done, 1);
}

TEST_F(FrameTest, TransitionsCancelByHandleObjectAndAll) {
  auto a = eng::newRect(0, 0, 10, 10, &eng::stage());
  auto b = eng::newRect(0, 0, 10, 10, &eng::stage());
  auto c = eng::newRect(0, 0, 10, 10, &eng::stage());
  int completed = 0;
  auto tween = [&](const eng::ObjectPtr& o) {
    eng::TweenParams p;
    p.time = 100;
    p.x = 100;
    p.onComplete = [&](eng::DisplayObject&) { ++completed; };
    return eng::transition::to(o, p);
  };
  auto ta = tween(a);
  // Two tweens on one object: cancelling by object must stop both, or the one left would keep b
  // level with c and fail the strict comparison below.
  tween(b);
  tween(b);
  tween(c);
  frames(1);
  eng::transition::cancel(ta);
  eng::transition::cancel(b.get());
  frames(2);
  double cx = c->x;
  EXPECT_GT(cx, a->x);
  EXPECT_GT(cx, b->x);
  // Cancelling leaves the object where it stands; it neither jumps to the target nor calls
  // onComplete.
  eng::transition::cancelAll();
  frames(10);
  EXPECT_EQ(c->x, cx);
  EXPECT_EQ(completed, 0);
}

TEST_F(FrameTest, RemovedObjectLosesItsTweens) {
  auto r = eng::newRect(0, 0, 10, 10, &eng::stage());
  int done = 0;
  eng::TweenParams p;
  p.time = 50;
  p.x = 100;
  p.onComplete = [&](eng::DisplayObject&) { ++done; };
  eng::transition::to(r, p);
  frames(1);
  // The test's own pointer keeps the object alive after removal, so x can still be read. A tween
  // asked for afterwards is refused with null.
  r->removeSelf();
  double x = r->x;
  frames(10);
  EXPECT_EQ(r->x, x);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(eng::transition::to(r, p), nullptr);
}

TEST_F(FrameTest, EnterFrameListenerMayRemoveItself) {
  int calls = 0;
  // Declared before the listener is added, because the callback captures it by reference and
  // cancels it while it is being called.
  eng::Subscription sub;
  sub = eng::addEnterFrame([&](double) {
    ++calls;
    sub.cancel();
  });
  frames(3);
  EXPECT_EQ(calls, 1);
}
