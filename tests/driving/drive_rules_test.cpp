// The rules of a run: motor ramp, run clock, best stars, the turn kick and the drive keys.
#include "game/scene/helper/drive_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "game/scene/data/game.h"
#include "game/scene/helper/drive_keys.h"

TEST(MotorRamp, ReachesFullSpeedIn30FramesAndReleasesIn3) {
  GameState game;
  game.init();
  double torque = 0;
  for (int i = 0; i < 30; ++i) torque = rampMotor(game, -1);
  EXPECT_EQ(torque, -1200);
  EXPECT_EQ(rampMotor(game, -1), -1200);
  // Released after full speed backwards: the torque has the motor's own sign.
  std::vector<double> released;
  for (int i = 0; i < 4; ++i) released.push_back(rampMotor(game, 0));
  EXPECT_EQ(released, (std::vector<double>{800, 400, 0, 0}));
}

TEST(MotorRamp, DipsBelowZeroForOneFrameWhenTheDropPassesZero) {
  GameState game;
  game.init();
  rampMotor(game, 1);  // 40
  EXPECT_EQ(rampMotor(game, 0), -360);
  EXPECT_EQ(rampMotor(game, 0), 0);
  EXPECT_EQ(rampMotor(game, 1), 40);
}

TEST(RunClock, EveryPauseIsTakenOff) {
  RunClock clock;
  clock.begin(1000);
  clock.pause(11000);
  clock.resume(16000);  // 5 s paused
  clock.pause(20000);
  clock.pause(22000);   // a second pause while paused changes nothing
  clock.resume(28000);  // 8 s paused
  clock.resume(29000);  // not paused: nothing
  EXPECT_EQ(clock.elapsedMs(40000), 39000 - 13000);
  EXPECT_EQ(clock.wholeSeconds(40999), 26);
  clock.pause(41000);
  EXPECT_EQ(clock.elapsedMs(50000), 27000);  // time stands still while paused
}

TEST(BestStars, OnlyGrowAndZeroOpensTheNextLevel) {
  nlohmann::json stars = nlohmann::json::array();
  EXPECT_TRUE(storeBestStars(stars, 1, 0));
  EXPECT_EQ(stars, nlohmann::json::array({0}));
  EXPECT_TRUE(storeBestStars(stars, 2, 3));
  EXPECT_FALSE(storeBestStars(stars, 2, 1));
  EXPECT_TRUE(storeBestStars(stars, 1, 2));
  EXPECT_EQ(stars, nlohmann::json::array({2, 3}));
  // A level won out of turn (test mode) leaves no gap in the file.
  EXPECT_TRUE(storeBestStars(stars, 5, 1));
  EXPECT_EQ(stars, nlohmann::json::array({2, 3, 0, 0, 1}));
  nlohmann::json broken = "not a list";
  EXPECT_TRUE(storeBestStars(broken, 1, 2));
  EXPECT_EQ(broken, nlohmann::json::array({2}));
}

TEST(TurnImpulse, KicksTowardsUprightTheShortWay) {
  struct Case {
    double rotation, expected;
  };
  // A car that has spun round (350 leans 10 the other way, -350 leans 10 forwards) is kicked the
  // short way back; on its back (180, -180) it is kicked one fixed way.
  for (const Case& c :
       {Case{0, 0}, Case{360, 0}, Case{-720, 0}, Case{-30, 500}, Case{30, -500}, Case{390, -500},
        Case{350, 500}, Case{-350, -500}, Case{400, -500}, Case{-400, 500}, Case{180, -500},
        Case{-180, -500}, Case{540, -500}, Case{179, -500}, Case{181, 500}, Case{0.5, -500}}) {
    EXPECT_EQ(turnImpulse(c.rotation, 500), c.expected) << "rotation " << c.rotation;
  }
}

TEST(TurnKickSize, SpinsTheCarGentlyFirstAndHarderWhileItStaysTipped) {
  struct Case {
    double rule, inertia;
    int tries;
    double spin;  // degrees per second the kick gives the whole car
  };
  for (const Case& c :
       {Case{28500, 98, 0, 800}, Case{28500, 98, 1, 1600}, Case{28500, 98, 4, 12800},
        Case{28500, 98, 9, 12800}, Case{500, 98, 0, 500 / 98.0 * 180 / std::numbers::pi},
        Case{0, 2, 0, 800}, Case{0, 2, 6, 12800}}) {
    EXPECT_NEAR(turnKickSize(c.rule, c.inertia, c.tries) / c.inertia * 180 / std::numbers::pi,
                c.spin, 1e-6)
        << "rule " << c.rule << " tries " << c.tries;
  }
}

TEST(TurnHop, LiftsTheCarClearOfItsCornersAndLandsItUpright) {
  struct Case {
    double lean, reach, centreHeight;
  };
  const double g = 330;
  for (const Case& c : {Case{180, 286, 130}, Case{-150, 286, 130}, Case{90, 60, 50},
                        Case{-100, 120, 20}, Case{170, 40, 60}, Case{60, 300, 10}}) {
    const TurnHop hop = turnHop(c.lean, c.reach, c.centreHeight, g);
    const double rise = hop.up * hop.up / (2 * g), airborne = 2 * hop.up / g;
    EXPECT_GE(rise, c.reach - c.centreHeight) << "lean " << c.lean << ": a corner meets the road";
    EXPECT_LT(rise, std::max(c.reach - c.centreHeight, 0.0) + 50) << "thrown higher than needed";
    EXPECT_NEAR(leanOf(c.lean + hop.spin * airborne * kTurnHopLandsAt), 0, 1e-9) << c.lean;
  }
  EXPECT_EQ(turnHop(180, 100, 50, 0).up, 0) << "no gravity, no hop";
}

TEST(DriveKeys, KeysAndPadsMapToTheTouchActions) {
  struct Case {
    const char* key;
    DriveAction action;
  };
  for (const Case& c :
       {Case{"right", DriveAction::Forward}, Case{"d", DriveAction::Forward},
        Case{"left", DriveAction::Backward}, Case{"a", DriveAction::Backward},
        Case{"space", DriveAction::Turn}, Case{"up", DriveAction::Turn},
        Case{"h", DriveAction::Horn}, Case{"p", DriveAction::Pause},
        Case{"pad leftx+", DriveAction::Forward}, Case{"pad righttrigger", DriveAction::Forward},
        Case{"pad dpleft", DriveAction::Backward}, Case{"pad a", DriveAction::Turn},
        Case{"pad b", DriveAction::Horn}, Case{"pad start", DriveAction::Pause},
        Case{"x", DriveAction::None}}) {
    EXPECT_EQ(actionForKey(c.key), c.action) << c.key;
  }
}

TEST(DriveKeys, TheLastHeldKeyDrives) {
  HeldDrive held;
  EXPECT_EQ(held.press("right", 1), 1);
  EXPECT_EQ(held.press("left", -1), -1);
  EXPECT_EQ(held.release("left"), 1);   // right is still held
  EXPECT_EQ(held.release("right"), 0);  // nothing held: released
  EXPECT_EQ(held.release("right"), 0);
}

TEST(RunState, ExactlyOneOutcomeAndNoneWhilePaused) {
  RunState run;
  EXPECT_FALSE(run.hazard("car"));  // not started yet
  run.start(0);
  EXPECT_FALSE(run.hazard(""));  // the floor has no name and never fails a run
  EXPECT_FALSE(run.hazard("danger"));
  ASSERT_TRUE(run.pause(1000));
  EXPECT_FALSE(run.pause(1500));
  EXPECT_FALSE(run.hazard("paster"));  // paused: a hazard changes nothing
  EXPECT_FALSE(run.win());
  ASSERT_TRUE(run.resume(2000));
  EXPECT_TRUE(run.hazard("paster"));  // a sticker touching a hazard fails the run
  EXPECT_EQ(run.outcome(), RunState::Outcome::Failed);
  EXPECT_FALSE(run.pause(3000));  // pause after a fail does nothing
  EXPECT_FALSE(run.win());        // no win after a fail
  EXPECT_FALSE(run.hazard("car"));
  EXPECT_EQ(run.outcome(), RunState::Outcome::Failed);

  RunState won;
  won.start(0);
  EXPECT_TRUE(won.win());
  EXPECT_FALSE(won.hazard("wheel1"));  // no fail after a win
  EXPECT_FALSE(won.pause(10));
  EXPECT_EQ(won.outcome(), RunState::Outcome::Won);
}
