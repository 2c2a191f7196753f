// A screen's record of the timers it started, so leaving the screen stops them all at once.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/runtime/timers.h"

struct TimerRecord {
  int count = 0;
  std::map<std::string, eng::TimerPtr> timers;

  void performWithDelay(double delay, eng::TimerFn fn, int iterations = 1);
  void add(const eng::TimerPtr& handle);
  // Drops spent timers and applies op to the live ones; an empty op prints an error per live timer.
  void todo(const std::function<void(const eng::TimerPtr&)>& op);
  void clear();
};

TimerRecord createTimerRecord();
