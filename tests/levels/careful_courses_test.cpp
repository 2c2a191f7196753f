// Every course played by a careful child (careful_player.h) with every car of the zoo, the child
// starting at a moment of its own on each level: this is what proves a course can be won.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "careful_player.h"
#include "course_fixture.h"

namespace {

// Zoo car k is car k + 2 of the saved list; car 1 is the whole-canvas car.
struct ZooCar {
  int car;
  std::string name;
};
std::vector<ZooCar> zoo() {
  std::vector<ZooCar> cars = {{kFullCar, "whole canvas"}};
  for (size_t i = 0; i < zooDesigns().size(); ++i)
    cars.push_back({kFullCar + 1 + int(i), zooDesigns()[i].name});
  return cars;
}

// GRUMBCAR_COURSE_STARTS=N plays each level N times, the child starting at N moments spread over
// the first two seconds; otherwise once, at a moment of the car's and the level's own.
std::vector<int> startMoments(int car, int level) {
  if (const char* n = std::getenv("GRUMBCAR_COURSE_STARTS")) {
    std::vector<int> moments;
    for (int k = 0; k < std::atoi(n); ++k) moments.push_back(k * 120 / std::max(1, std::atoi(n)));
    return moments;
  }
  return {(car * 37 + level * 53) % 120};
}

// The runs the careful child still loses, level and car, each at its own start moment: the
// courses are not yet fair to these. A run listed here that wins is printed, so the list can
// shrink; any other run that loses fails the test.
// clang-format off
const std::set<std::pair<int, std::string>> kStillLost = {
    {8, "half painted"},                 // goo
    {10, "heavy, stickers on the roof"},  // the hanging thorns
    {9, "tiny"},                         // stuck, out of time
    {11, "tiny"},                        // goo
    {4, "whole canvas"},                 // turning ball: thrown off a pit's lip onto its stop line
    {8, "whole canvas"},                 // the same
    {11, "whole canvas"},                // the same
    {7, "monster truck"},                // goo
    {11, "monster truck"},               // the hanging thorns
};
// clang-format on

class CarefulChild : public Courses, public ::testing::WithParamInterface<size_t> {
 protected:
  void SetUp() override { start(zooFiles()); }
};

TEST_P(CarefulChild, WinsEveryLevel) {
  const ZooCar car = zoo()[GetParam()];
  for (int level : courseLevels()) {
    for (int moment : startMoments(car.car, level)) {
      SCOPED_TRACE(testing::Message() << "level " << level << ", " << car.name
                                      << ", starting after " << moment << " frames");
      spent_ = -1;
      enter(level, car.car);
      CarefulOptions o;
      o.startFrames = moment;
      o.trace = std::getenv("GRUMBCAR_COURSE_TRACE") != nullptr;
      if (o.trace) o.shotDir = shotDir_;
      if (const char* from = std::getenv("GRUMBCAR_COURSE_TRACE_FROM"))
        o.traceFrom = std::atof(from);
      const CarefulPlay play = playCarefully(o);
      const int stars = play.won ? starsFor(level, spent_) : -1;
      std::printf(
          "careful | level %2d | %-28s | start %3d | %s | %5.1f s | %d stars | %d presses, "
          "at most %d | %d back-ups %s\n",
          level, car.name.c_str(), moment, play.won ? "won " : "lost", play.seconds, stars,
          play.turnPresses, play.mostPressesToRight, play.backUps, play.lostTo.c_str());
      if (kStillLost.count({level, car.name})) {
        if (play.won) std::printf("  level %d, %s: now won\n", level, car.name.c_str());
        continue;
      }
      EXPECT_TRUE(play.won) << play.describe();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Zoo, CarefulChild, ::testing::Range(size_t(0), zoo().size()),
                         [](const auto& info) {
                           std::string name = zoo()[info.param].name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
