// The motor ramp and the clock follow what a child feels: a smooth start, a quick stop, and no
// time lost to pauses.
#include "game/scene/helper/drive_rules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/scene/data/game.h"

double rampMotor(GameState& game, int drive) {
  // A reference into the game state, so the speed reached carries over to the next frame's call.
  double& motor = game.carStartMotorSpeed;
  if (drive != 0) {
    motor += game.carAcceleratedMotorSpeed;
    if (motor >= game.carMaxMotorSpeed) motor = game.carMaxMotorSpeed;
    // The sign goes on the returned value only, so switching direction keeps the speed built up
    // and does not start the ramp again.
    return drive == 1 ? motor : -motor;
  }
  if (motor > 0) {
    // Release falls ten times as fast as the ramp climbs: with a step of 2, a speed of 50 returns
    // 30, 10, -10 and then 0.
    motor -= 10 * game.carAcceleratedMotorSpeed;
  } else {
    motor = 0;
  }
  return motor;
}

void RunClock::begin(double nowMs) {
  begin_ = nowMs;
  pausedTotal_ = 0;
  paused_ = false;
}

void RunClock::pause(double nowMs) {
  if (paused_) return;
  paused_ = true;
  pausedSince_ = nowMs;
}

void RunClock::resume(double nowMs) {
  if (!paused_) return;
  paused_ = false;
  pausedTotal_ += nowMs - pausedSince_;
}

double RunClock::elapsedMs(double nowMs) const {
  // A pause still running is not yet in pausedTotal_, so it is taken off here. Begun at 1000 and
  // paused at 3000, a call at 9000 gives 2000.
  const double pausedNow = paused_ ? nowMs - pausedSince_ : 0;
  return nowMs - begin_ - pausedTotal_ - pausedNow;
}

int RunClock::wholeSeconds(double nowMs) const {
  return static_cast<int>(std::floor(elapsedMs(nowMs) / 1000));
}

void RunState::start(double nowMs) {
  clock.begin(nowMs);
  started_ = true;
  outcome_ = Outcome::Running;
}

bool RunState::pause(double nowMs) {
  if (!driving()) return false;
  clock.pause(nowMs);
  return true;
}

bool RunState::resume(double nowMs) {
  // driving() cannot serve as the test here, because it is false for as long as the clock is
  // paused.
  if (!clock.paused() || outcome_ != Outcome::Running) return false;
  clock.resume(nowMs);
  return true;
}

bool RunState::win() {
  if (!driving()) return false;
  outcome_ = Outcome::Won;
  return true;
}

bool RunState::hazard(const std::string& typeName) {
  if (typeName != "car" && typeName != "wheel1" && typeName != "wheel2" && typeName != "paster")
    return false;
  if (!driving()) return false;
  outcome_ = Outcome::Failed;
  return true;
}

bool storeBestStars(nlohmann::json& levelStars, int level, int stars) {
  if (level < 1) return false;
  if (!levelStars.is_array()) levelStars = nlohmann::json::array();
  const size_t index = static_cast<size_t>(level) - 1;
  if (index < levelStars.size()) {
    const nlohmann::json& old = levelStars[index];
    // An equal score counts as no change; an entry that is not a number is overwritten.
    if (old.is_number() && old.get<double>() >= stars) return false;
    levelStars[index] = stars;
    return true;
  }
  while (levelStars.size() < index) levelStars.push_back(0);
  levelStars.push_back(stars);
  return true;
}

double turnKickSize(double ruleImpulse, double carInertia, int tries) {
  // The spin is 800 at 0 tries, 3200 at 2, and stays at 12800 from 4 tries on.
  const double spin = kTurnSpin * std::pow(2.0, std::clamp(tries, 0, kTurnDoublings));
  // Inertia times angular speed is the impulse that gives a resting body that speed; the factor
  // turns degrees into radians.
  const double righting = carInertia * spin * std::numbers::pi / 180;
  if (ruleImpulse <= 0) return righting;
  return std::min(ruleImpulse, righting);
}

double leanOf(double rotation) {
  // fmod keeps the sign of its input, so both ends need folding: 350 becomes -10, and -190 becomes
  // 170.
  double lean = std::fmod(rotation, 360.0);
  if (lean > 180) lean -= 360;
  if (lean <= -180) lean += 360;
  return lean;
}

double turnImpulse(double floorRotation, double impulse) {
  // The lean, not the raw total: a car that has spun round once is kicked the short way back.
  const double lean = leanOf(floorRotation);
  if (lean == 0) return 0;
  return lean > 0 ? -impulse : impulse;
}

TurnHop turnHop(double lean, double reach, double centreHeight, double gravity) {
  if (gravity <= 0 || !std::isfinite(lean)) return {};
  // A little over the bare clearance, so a corner does not scrape the road as it comes round.
  const double rise = std::max(reach - std::max(centreHeight, 0.0), 0.0) + 36;
  TurnHop hop;
  hop.up = std::sqrt(2 * gravity * rise);
  // The joined parts do not turn quite as one in the air: the spin is planned a little slow.
  const double airborne = 2 * hop.up / gravity * kTurnHopLandsAt;
  hop.spin = -leanOf(lean) / airborne;
  return hop;
}
