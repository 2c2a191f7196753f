// A new run starts from the car's tuning table, with the drive step active and the motor at rest.
#include "game/scene/data/game.h"

void GameState::init() {
  stoped = false;
  carDensity = 5;
  carFriction = 0.2;
  carBounce = 0.2;
  wheelDensity1 = wheelDensity2 = 15;
  wheelFriction1 = wheelFriction2 = 3;
  wheelBounce1 = wheelBounce2 = 0.1;
  wheelPiston = 0.4;
  springFrequency = 15;
  springDampingRatio = 0.4;
  carMaxMotorSpeed = 1200;
  carStartMotorSpeed = 0;
  carAcceleratedMotorSpeed = 40;
}
