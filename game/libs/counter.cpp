// Timer records key their timers by the running count, so keys are never reused.
#include "game/libs/counter.h"

#include "engine/runtime/runtime.h"

void TimerRecord::performWithDelay(double delay, eng::TimerFn fn, int iterations) {
  add(eng::performWithDelay(delay, std::move(fn), iterations));
}

void TimerRecord::add(const eng::TimerPtr& handle) {
  ++count;
  timers[std::to_string(count)] = handle;
}

void TimerRecord::todo(const std::function<void(const eng::TimerPtr&)>& op) {
  // Keys sort as text, so "10" comes before "2".
  for (auto it = timers.begin(); it != timers.end();) {
    if (!it->second || eng::timerDone(it->second)) {
      it = timers.erase(it);
      continue;
    }
    if (op) {
      // op must not erase this entry, as the iterator moves on only afterwards.
      op(it->second);
    } else {
      eng::print("error: record:todo() func not a function");
    }
    ++it;
  }
}

void TimerRecord::clear() {
  todo([](const eng::TimerPtr& t) { eng::cancelTimer(t); });
  // This sweep drops the timers that are done after the cancelling.
  todo(nullptr);
}

TimerRecord createTimerRecord() { return TimerRecord{}; }
