// The state shared between screens, and the tuning numbers of the physics car.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/display/display_object.h"

class GameState {
 public:
  GameState() = default;

  eng::Color pasterStrokeColor{82.f / 255, 215.f / 255, 243.f / 255, 0.4f};
  struct Size {
    double width, height;
  } canvasSize{460, 270};
  int coursePage = 1;
  int roadID = 1;
  int trainID = 1;
  nlohmann::json trainMsg;       // car record of the car being driven (null: none)
  nlohmann::json trainShapeMsg;  // its shape data
  bool isCreateTrain = true;
  bool isRestarted = false;
  bool isNextLevel = false;
  bool BkgMusicChanged = false;

  bool isDrawTouch = false;

  bool stoped = false;
  double carDensity = 5;
  double carFriction = 0.2;
  double carBounce = 0.2;
  double wheelDensity1 = 15, wheelDensity2 = 15;
  double wheelFriction1 = 3, wheelFriction2 = 3;
  double wheelBounce1 = 0.1, wheelBounce2 = 0.1;
  double wheelPiston = 0.4;
  double springFrequency = 15;
  double springDampingRatio = 0.4;
  double carMaxMotorSpeed = 1200;
  double carStartMotorSpeed = 0;
  double carAcceleratedMotorSpeed = 40;

  std::function<void()> suspendCallback;  // empty: none registered

  void start() { isDrawTouch = false; }
  void init();
  void reset() { init(); }
  void stop() { stoped = true; }
  void resume() { stoped = false; }
  void onSuspend(std::function<void()> fn) { suspendCallback = std::move(fn); }
  void onResume() { suspendCallback = nullptr; }
};
