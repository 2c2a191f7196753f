// The rules of a run: the motor ramp, the run clock, best stars, the turn kick. Plain functions,
// so they are tested without a screen.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

class GameState;

// One frame of the motor ramp. drive: 1 forwards, -1 backwards, 0 released. Moves
// Game.carStartMotorSpeed on and returns the torque for both wheels; while released the torque has
// the motor's own sign, so it may dip below zero for the one frame the drop passes zero.
double rampMotor(GameState& game, int drive);

// The time a run has been driven, on the simulation's clock so that the same drive takes the same
// time at any frame rate: every pause is taken off, however many there were.
class RunClock {
 public:
  void begin(double nowMs);
  void pause(double nowMs);   // a second pause while paused changes nothing
  void resume(double nowMs);  // nothing when not paused
  double elapsedMs(double nowMs) const;
  int wholeSeconds(double nowMs) const;
  bool paused() const { return paused_; }

 private:
  double begin_ = 0, pausedSince_ = 0, pausedTotal_ = 0;
  bool paused_ = false;
};

// The one outcome of a run: once it is won or failed, nothing changes it, and nothing ends a run
// while it is paused.
class RunState {
 public:
  enum class Outcome { Running, Won, Failed };

  void start(double nowMs);  // the car may drive from now on
  // Driving: started, not over, not paused.
  bool driving() const { return started_ && outcome_ == Outcome::Running && !clock.paused(); }
  bool pause(double nowMs);   // false (and nothing changes) when the run cannot pause now
  bool resume(double nowMs);  // false when it was not paused or is over
  bool win();                 // true when this ends the run as a win
  // True when touching a hazard with the part named `typeName` fails the run now: only the car's
  // body, wheels and stickers count, never its floor.
  bool hazard(const std::string& typeName);
  Outcome outcome() const { return outcome_; }

  RunClock clock;

 private:
  bool started_ = false;
  Outcome outcome_ = Outcome::Running;
};

// Writes the stars of a won level into the best-star list (entry N for level N): an existing
// entry only grows; a missing one is set, and entries left out below it (only test mode opens
// levels out of turn) become 0. Returns whether the list changed.
bool storeBestStars(nlohmann::json& levelStars, int level, int stars);

// How fast the turn kick may spin a whole car, in degrees per second: enough to roll it off its
// back onto its wheels on level ground, not so much that it is thrown along the course. A car
// still tipped at the next press (wedged, or on its nose) gets twice the spin, up to
// kTurnDoublings times.
constexpr double kTurnSpin = 800;
constexpr int kTurnDoublings = 4;

// The size of the turn kick for a car, at its `tries`-th press in a row without being righted:
// `ruleImpulse` (from the car's mass), but never more than spins the whole car (rotational
// inertia `carInertia`, kg m^2, about its centre of mass) at the spin for those tries; a car too
// light for any `ruleImpulse` gets that spin all the same.
double turnKickSize(double ruleImpulse, double carInertia, int tries);

// How far a rotation in degrees leans from upright, in (-180, 180]: 350 leans -10, 400 leans 40.
double leanOf(double rotation);

// The angular impulse of the turn button for the floor's rotation: none when the floor is upright
// (rotation a whole number of turns), otherwise towards upright the short way round.
double turnImpulse(double floorRotation, double impulse);

// From this lean on (degrees either way) the car lies on its side or back, and the turn button
// hops it upright instead of kicking it.
constexpr double kTurnHopLean = 45;

// The turn button's hop: straight up, `up` units/s, just fast enough that the car turning about
// its centre of mass clears the ground with its farthest point (`reach` from the centre, which
// stands `centreHeight` above the car's lowest point), and the spin, degrees/s, that brings it
// upright the short way round as it comes down again. `gravity` in units/s^2.
// How much longer than its time in the air the hop plans the car's turn upright to take.
constexpr double kTurnHopLandsAt = 1.1;
struct TurnHop {
  double up = 0, spin = 0;
};
TurnHop turnHop(double lean, double reach, double centreHeight, double gravity);
