// The cue of every turning ball a child can read: from its stop line, going as the ball passes the
// bottom gets every car of the zoo past it, whenever in the ball's turn the child is ready to go.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "careful_player.h"
#include "course_fixture.h"
#include "engine/physics/rigid_whole.h"

namespace {

// GRUMBCAR_CUE_MOMENTS=N spreads N moments over one turn of the ball (8 otherwise).
int moments() {
  const char* n = std::getenv("GRUMBCAR_CUE_MOMENTS");
  return n ? std::max(1, std::atoi(n)) : 8;
}

struct BallOfLevel {
  int level;
  size_t index;   // in lookAtCourse().balls
  double period;  // seconds a turn
};

// The fastest ball of each level; levels whose fastest ball turns like an earlier one are left out.
std::vector<BallOfLevel> ballsToTry(const std::function<void(int)>& enter) {
  std::vector<BallOfLevel> balls;
  for (int level : courseLevels()) {
    enter(level);
    const CourseSights sights = lookAtCourse();
    double fastest = 1e9;
    size_t which = 0;
    for (size_t i = 0; i < sights.balls.size(); ++i) {
      const auto* swing = static_cast<const eng::DisplayObject*>(sights.balls[i].sprite);
      for (const eng::JointPtr& j : eng::jointsOf(*swing))
        if (j->isMotorEnabled() && 360 / std::fabs(j->motorSpeed()) < fastest) {
          fastest = 360 / std::fabs(j->motorSpeed());
          which = i;
        }
    }
    if (fastest > 1e8) continue;
    bool seen = false;
    for (const BallOfLevel& b : balls) seen = seen || std::fabs(b.period - fastest) < 0.05;
    if (!seen) balls.push_back({level, which, fastest});
  }
  return balls;
}

class Cue : public Courses, public ::testing::WithParamInterface<size_t> {
 protected:
  void SetUp() override { start(zooFiles()); }
};

TEST_P(Cue, EveryCarGetsPastTheTurningBallFromItsStopLine) {
  const int car = kFullCar + int(GetParam());
  const std::string name = GetParam() == 0 ? "whole canvas" : zooDesigns()[GetParam() - 1].name;
  const std::vector<BallOfLevel> balls = ballsToTry([&](int level) { enter(level, car); });
  ASSERT_FALSE(balls.empty()) << "no course has a turning ball";
  for (const BallOfLevel& ball : balls) {
    int passed = 0;
    std::string lost;
    for (int k = 0; k < moments(); ++k) {
      enter(ball.level, car);
      const CourseSights sights = lookAtCourse();
      ASSERT_LT(ball.index, sights.balls.size());
      const CourseSights::Ball& b = sights.balls[ball.index];
      // The car is set down at rest a little before the ball's stop line.
      frames(30);
      std::vector<eng::BodyPtr> bodies;
      for (eng::DisplayObject* p : carParts()) bodies.push_back(eng::bodyOf(*p));
      const eng::Box box = eng::spreadOf(bodies).box;
      moveCar({b.stopX - 400 - box.xMax, b.roadY - 4 - box.yMax});
      frames(60);
      CarefulOptions o;
      o.readyAfterFrames = int(std::lround(ball.period * 60 * k / moments()));
      o.passedThis = b.sprite;
      o.limitFrames = 60 * 60;
      const CarefulPlay play = playCarefully(o);
      if (play.passed) {
        ++passed;
      } else {
        lost +=
            "\n  ready after " + std::to_string(o.readyAfterFrames) + " frames: " + play.describe();
      }
    }
    const double rate = double(passed) / moments();
    std::printf("cue | level %2d ball %zu (%.1f s a turn) | %-28s | %d of %d | %3.0f %%\n",
                ball.level, ball.index + 1, ball.period, name.c_str(), passed, moments(),
                100 * rate);
    EXPECT_GE(rate, 0.95) << "level " << ball.level << ", ball " << ball.index + 1 << lost;
  }
}

INSTANTIATE_TEST_SUITE_P(Zoo, Cue, ::testing::Range(size_t(0), zooDesigns().size() + 1),
                         [](const auto& info) {
                           std::string name =
                               info.param == 0 ? "whole canvas" : zooDesigns()[info.param - 1].name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
