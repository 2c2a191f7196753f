// The same drive at any frame rate: level 1 held forward reaches the house in the same time and
// for the same stars whether the screen shows 20 or 144 frames a second, because the simulation
// moves in fixed steps and the run clock counts them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/levels/level_config.h"
#include "tests/driving/playing_fixture.h"
#include "tests/scenario/scenario.h"

namespace {

namespace fs = std::filesystem;

class FrameRate : public PlayingTest {
 protected:
  void SetUp() override {
    PlayingTest::SetUp();
    // The game's own courses instead of the driving tests' small ones.
    const fs::path levels = dir_ / "res" / "Levels";
    fs::remove_all(levels);
    fs::create_directory_symlink(fs::path(GRUMBCAR_RES_DIR) / "Levels", levels);
    eng::setPrintSink([this](const std::string& line) {
      if (line.rfind("spendTime ", 0) == 0) spent_ = std::stoi(line.substr(10));
    });
  }

  struct Drive {
    bool won = false;
    int seconds = -1;
    double simulatedMs = 0;  // from the first step of the run to the win
    double shownMs = 0;      // the same on the clock of the frames shown
    long steps = 0;
  };

  // Holds the right half of the screen from the start of the run until the win, showing `fps`
  // frames a second.
  Drive holdForward(int level, double fps) {
    Drive out;
    enter(level);
    const double frameMs = 1000.0 / fps;
    const double startMs = eng::simulatedMs(), shownFrom = eng::nowMs();
    eng::injectTouch(eng::Phase::Began, 1, 400, 160);
    const double limitMs = 4 * 60 * 1000;
    for (double t = 0; t < limitMs && !named("winOverlay") && !Game->stoped; t += frameMs) {
      eng::stepFrame(frameMs);
      out.steps += eng::stepsThisFrame();
    }
    eng::injectTouch(eng::Phase::Ended, 1, 400, 160);
    out.won = named("winOverlay") != nullptr;
    out.seconds = spent_;
    out.simulatedMs = eng::simulatedMs() - startMs;
    out.shownMs = eng::nowMs() - shownFrom;
    return out;
  }

  int spent_ = -1;
};

TEST_F(FrameRate, LevelOneHeldForwardTakesTheSameTimeAndStarsAtEveryFrameRate) {
  const Drive reference = holdForward(1, 60);
  ASSERT_TRUE(reference.won)
      << "the car held forward at 60 frames a second never reached the house";
  ASSERT_GT(reference.seconds, 20);
  const int stars = starsFor(1, reference.seconds);
  std::printf("level 1 held forward at  60 frames a second: %d s, %d stars, %ld steps\n",
              reference.seconds, stars, reference.steps);
  for (double fps : {20.0, 30.0, 144.0}) {
    SCOPED_TRACE("at " + std::to_string(static_cast<int>(fps)) + " frames a second");
    eng::gotoScene("scene.level");
    frames(60);
    const Drive d = holdForward(1, fps);
    ASSERT_TRUE(d.won);
    // A frame ends on whole steps only, so the win may come on a frame up to one step later.
    EXPECT_NEAR(d.simulatedMs, reference.simulatedMs, eng::kStepMs + 1e-6);
    // Not slow motion: the child waits as long for the house at every rate.
    EXPECT_NEAR(d.shownMs, reference.shownMs, 1000 / fps + eng::kStepMs);
    EXPECT_LE(std::abs(d.steps - reference.steps), 1);
    EXPECT_EQ(d.seconds, reference.seconds);
    EXPECT_EQ(starsFor(1, d.seconds), stars);
    std::printf("level 1 held forward at %3.0f frames a second: %d s, %d stars, %ld steps\n", fps,
                d.seconds, starsFor(1, d.seconds), d.steps);
  }
}

// A frame longer than the most steps a frame may take slows the game rather than piling up time
// to catch up on later.
TEST_F(FrameRate, AStalledFrameTakesAtMostFourSteps) {
  enter(1);
  struct Row {
    double frameMs;
    int steps;
  };
  const std::vector<Row> rows = {{1000.0 / 60, 1},
                                 {1000.0 / 30, 2},
                                 {50, 3},
                                 {1000, eng::kMostStepsPerFrame},
                                 {1000.0 / 60, 1}};
  for (const Row& row : rows) {
    const double before = eng::simulatedMs();
    eng::stepFrame(row.frameMs);
    EXPECT_EQ(eng::stepsThisFrame(), row.steps) << "a frame of " << row.frameMs << " ms";
    EXPECT_NEAR(eng::simulatedMs() - before, row.steps * eng::kStepMs, 1e-6);
  }
  // At 144 frames a second steps come every second or third frame, 60 in a second.
  long steps = 0;
  for (int i = 0; i < 144; ++i) {
    eng::stepFrame(1000.0 / 144);
    EXPECT_LE(eng::stepsThisFrame(), 1);
    steps += eng::stepsThisFrame();
  }
  EXPECT_NEAR(steps, 60, 1);
}

// The harness's --fps sets how much virtual time one frame takes: 60 frames at 20 a second are
// three seconds, enough to pass the logo page and reach home.
TEST(FrameRateHarness, FpsSetsTheVirtualLengthOfAFrame) {
  const std::string script = "wait 2900\ndump late.json\n";
  ScenarioRun slow = runScenario("fps20", script, {"--fps", "20", "--frames", "60"});
  ASSERT_EQ(slow.status, 0) << slow.out;
  ASSERT_TRUE(slow.dump("late.json").is_object()) << slow.out;
  EXPECT_EQ(slow.dump("late.json").value("scene", ""), "scene.home");
  ScenarioRun fast = runScenario("fps60", script, {"--fps", "60", "--frames", "60"});
  // Cut short by --frames before its script ended: a run that says so.
  ASSERT_EQ(fast.status, 4) << fast.out;
  EXPECT_TRUE(fast.dump("late.json").is_null()) << "60 frames at 60 a second are only one second";

  for (const char* bad : {"0", "-5", "abc", "100000"}) {
    ScenarioRun refused = runScenario(std::string("fps_bad_") + bad, "wait 10\n", {"--fps", bad});
    EXPECT_NE(refused.status, 0) << bad;
    EXPECT_NE(refused.out.find("--fps"), std::string::npos) << refused.out;
  }
}

}  // namespace
