// The parents' gate: a sum of two digits to enter on a keypad before anything leaves the game.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/display/display_object.h"

struct Calculater : std::enable_shared_from_this<Calculater> {
  eng::GroupPtr calculaterGroup;  // dimmer and panel
  eng::GroupPtr group;            // the panel, centred on the screen
  eng::ObjectPtr num1, num2;      // the two addends
  eng::GroupPtr answerGroup;      // the digits entered so far
  eng::Point initPos;             // where the answer group starts
  eng::GroupPtr numberGroup;      // the nine keys
  std::string ask;                // the expected answer ("9", "11" ... "18")
  std::string answer;
  int count = 0;                 // key releases since the last reset
  std::function<void()> action;  // the guarded action; empty: a right answer only closes

  void reset();
  void removeSelf();
  bool open() const { return calculaterGroup != nullptr; }
  // A key release with digit n (1 to 9).
  void press(int n);
};
using CalculaterPtr = std::shared_ptr<Calculater>;

// Builds the gate over the current screen with a fresh question.
CalculaterPtr createACalculater(std::function<void()> action);
