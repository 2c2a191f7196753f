// Delayed and repeating calls, each fired at most once a frame, on the first frame due.
#pragma once

#include <functional>
#include <memory>

namespace eng {

struct Timer;
using TimerPtr = std::shared_ptr<Timer>;

struct TimerEvent {
  int count = 0;    // how many times it has fired, this call included
  double time = 0;  // ms since start
  TimerPtr source;
};
using TimerFn = std::function<void(const TimerEvent&)>;

// iterations: 1 = once; 0 or -1 = for ever; n = n times. Like a listener's subscription
// (engine/runtime/subscription.h), the timer belongs to the current scene: destroying the scene
// cancels it, so a screen's delayed call never runs after the screen has gone.
TimerPtr performWithDelay(double ms, TimerFn fn, int iterations = 1);
void cancelTimer(const TimerPtr& t);
void pauseTimer(const TimerPtr& t);
void resumeTimer(const TimerPtr& t);
// True once the timer has fired its last time or was cancelled.
bool timerDone(const TimerPtr& t);

}  // namespace eng
