// Delayed and repeating calls on the frame clock.
#include "engine/runtime/timers.h"

#include "engine/runtime/internal.h"

namespace eng {

// Frame times are sums of 1000/60; a timer due at 50 ms must fire on frame 3, not frame 4.
static constexpr double kSlack = 1e-6;

TimerPtr performWithDelay(double ms, TimerFn fn, int iterations) {
  auto t = std::make_shared<Timer>();
  t->delay = std::max(ms, 0.0);
  t->due = rt().now + t->delay;
  t->fn = std::move(fn);
  t->iterations = iterations <= 0 ? 0 : iterations;
  t->owner = currentOwner();
  rt().timers.push_back(t);
  std::weak_ptr<Timer> weak = t;
  t->sub = subscribe(t->owner, [weak] { cancelTimer(weak.lock()); });
  return t;
}

void cancelTimer(const TimerPtr& t) {
  if (!t || t->done) return;
  t->cancelled = true;
  t->done = true;
  t->fn = nullptr;  // a callback that holds its own timer would otherwise never be freed
  t->sub.cancel();
}

void pauseTimer(const TimerPtr& t) {
  if (!t || t->done || t->paused) return;
  t->paused = true;
  t->remaining = std::max(t->due - rt().now, 0.0);
}

void resumeTimer(const TimerPtr& t) {
  if (!t || t->done || !t->paused) return;
  t->paused = false;
  t->due = rt().now + t->remaining;
}

bool timerDone(const TimerPtr& t) { return !t || t->done; }

void runTimers() {
  Runtime& r = rt();
  // Timers made while these run wait for a later frame.
  std::vector<TimerPtr> due;
  for (auto& t : r.timers) {
    if (!t->done && !t->paused && t->due <= r.now + kSlack) due.push_back(t);
  }
  for (auto& t : due) {
    if (t->done || t->paused) continue;  // an earlier callback may have cancelled it
    ++t->count;
    if (t->iterations != 0 && t->count >= t->iterations) {
      t->done = true;
    } else {
      t->due += std::max(t->delay, 1e-3);
    }
    TimerEvent e{t->count, r.now, t};
    if (t->fn) {
      TimerFn fn = t->fn;
      OwnerScope scope(t->owner);
      fn(e);
    }
    if (t->done) {
      t->fn = nullptr;
      t->sub.cancel();
    }
  }
  std::erase_if(r.timers, [](const TimerPtr& t) { return t->done; });
}

}  // namespace eng
