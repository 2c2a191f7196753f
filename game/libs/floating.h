// Confetti falling over the whole screen: one piece a frame until the count is reached.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/display/display_object.h"
#include "engine/runtime/subscription.h"

class Floating {
 public:
  struct Piece {
    eng::ObjectPtr obj;
    double vx = 0, vy = 0;  // horizontal speed (times 0.2 a frame), fall a frame
    double spin = 0;        // degrees a frame
  };

  // kind: the picture key prefix ("coloured" gives coloured1 to coloured6).
  Floating(std::string kind, int count);
  ~Floating();
  Floating(const Floating&) = delete;
  Floating& operator=(const Floating&) = delete;

  // The group goes on top of the stage, so it lies over the whole screen.
  void start();
  // Stops and removes every piece; a cleared record cannot be started again.
  void clear();
  void setPause(bool on) { pause = on; }
  // One frame of making, wandering, falling and leaving (the frame callback; tests call it).
  void step();

  bool pause = false;
  eng::GroupPtr group;  // nullptr once cleared
  std::string kind;
  int total = 0;
  int made = 0;
  int counter = 0;  // 0 to 49; every wrap gives each piece a new horizontal speed
  std::vector<Piece> pieces;

 private:
  eng::Subscription frame_;
};

std::unique_ptr<Floating> createFloating(const std::string& kind, int count);
