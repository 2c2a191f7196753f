// Every course's solution, played as a child gives it (touches on the screen's halves), with a car
// whose whole canvas is painted and with the reference cars made through the designer; holding
// forward without care on the later courses; and each kind of hazard touched.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "course_solution.h"
#include "game/levels/level_config.h"
#include "game/scene/status/win.h"
#include "reference_designs.h"
#include "tests/driving/playing_fixture.h"

namespace {

namespace fs = std::filesystem;

// The levels whose course has a solution next to its description, one row a level, with the
// reference designs (indices into referenceDesigns()) its solution is proven to win with.
struct LevelRow {
  int level;
  std::vector<size_t> designs;
};
// One row a line, so that rows are added without touching their neighbours.
// clang-format off
const std::vector<LevelRow> kSolvedLevels = {
    {1, {0, 1, 2}},
    {2, {1, 2}},  // the full-body car stalls on its back after a jump
    {3, {0, 1, 2}},
    // The full-body car rears up at full speed and ends on its back after the seesaw or a bridge.
    {4, {1, 2}},
    {5, {1, 2}},
    {6, {1, 2}},
    {7, {1, 2}},
    {8, {}},
    {9, {}},
    {10, {0, 1, 2}},
    {11, {0, 1, 2}},
    {12, {}},
};
// clang-format on

// GRUMBCAR_COURSE_LEVEL=N plays only level N, while a course is tuned.
std::vector<LevelRow> levelsToPlay() {
  std::vector<LevelRow> rows;
  const char* only = std::getenv("GRUMBCAR_COURSE_LEVEL");
  for (const LevelRow& row : kSolvedLevels)
    if (!only || row.level == std::atoi(only)) rows.push_back(row);
  return rows;
}

// From this level on a car held at full speed all the way wins at most one star.
constexpr int kCarefulFrom = 4;

// Car 1 is the whole-canvas car; cars 2, 3 and 4 are the reference designs in their order.
constexpr int kFullCar = 1;

struct Outcome {
  bool won = false, failed = false;
  int seconds = -1;  // time taken, as the win counts it
  int stars = -1;
  double carX = 0;  // where the car's body was when the run ended or the script ran out
  std::string describe() const {
    std::ostringstream s;
    s << (won      ? "won"
          : failed ? "failed"
                   : "neither won nor failed")
      << " after " << seconds << " s with " << stars << " stars, the car at x " << carX;
    return s.str();
  }
};

class Courses : public PlayingTest {
 protected:
  // withDesigns: the reference designs are made first (once per test program), in their own run
  // of the game, before this test's run starts.
  void start(bool withDesigns) {
    const std::map<std::string, std::string> designs =
        withDesigns ? referenceDesignFiles() : std::map<std::string, std::string>{};
    if (withDesigns) {
      ASSERT_EQ(designs.count("car_list.data"), 1u);
    }
    PlayingTest::SetUp();
    // The game's own courses instead of the driving tests' small ones.
    const fs::path levels = dir_ / "res" / "Levels";
    fs::remove_all(levels);
    fs::create_directory_symlink(fs::path(GRUMBCAR_RES_DIR) / "Levels", levels);
    // Every cell of the canvas painted, the game's own wheels, no sticker.
    nlohmann::json params = nlohmann::json::array();
    for (int x = -230; x < 230; x += 10)
      for (int y = -130; y < 130; y += 10)
        params.push_back({{"bounce", 0},
                          {"isSensor", false},
                          {"filter", {{"groupIndex", -1}}},
                          {"shape", {x, y + 10, x, y, x + 10, y, x + 10, y + 10}}});
    auto wheel = [](double ratio) {
      return nlohmann::json{{"width", 80},
                            {"height", 80},
                            {"offsetWheelRatio", ratio},
                            {"params", {{"filter", {{"groupIndex", -1}}}}}};
    };
    const nlohmann::json shape = {
        {"head",
         {{"shapeMsg", {{"offsetX", 0}, {"offsetY", 0}, {"params", params}}},
          {"wheel1", wheel(0.32)},
          {"wheel2", wheel(0.32)},
          {"paster", nlohmann::json::array()}}}};
    const fs::path docs = dir_ / "docs";
    std::ofstream(docs / "trainShape_1") << shape.dump();
    nlohmann::json cars = saveData->load("car_list.data", nlohmann::json::array()).value();
    for (const auto& [name, bytes] : designs) {
      if (name == "car_list.data") {
        for (const auto& car : nlohmann::json::parse(bytes)) cars.push_back(car);
      } else {
        std::ofstream(docs / name, std::ios::binary) << bytes;
      }
    }
    saveData->save("car_list.data", cars);
    TrainList = cars;
    eng::setPrintSink([this](const std::string& line) {
      if (line.rfind("spendTime ", 0) == 0) spent_ = std::stoi(line.substr(10));
    });
  }
  void SetUp() override {}

  // Plays a script of down, up and wait lines (as the solutions are written) on a new run of the
  // level with that car, and then lets the run go on for `after` ms.
  Outcome drive(int level, int car, const std::string& script, double after = 3000) {
    Outcome out;
    if (script.empty()) {
      ADD_FAILURE() << "level " << level << " has no solution";
      return out;
    }
    spent_ = -1;
    enter(level, car);
    std::istringstream lines(script);
    std::string line;
    auto over = [] { return winOverlay() || failed(); };
    // GRUMBCAR_COURSE_TRACE=1 prints where the car is twice a second, for tuning a course.
    const bool trace = std::getenv("GRUMBCAR_COURSE_TRACE") != nullptr;
    int frame = 0;
    auto step = [&] {
      frames(1);
      if (!trace || ++frame % 30 != 0) return;
      if (eng::DisplayObject* body = part("car"))
        std::printf("  %5.1f s  x %7.0f  y %5.0f  turned %4.0f\n", frame / 60.0, body->x, body->y,
                    body->rotation);
    };
    while (std::getline(lines, line) && !over()) {
      line = line.substr(0, line.find('#'));
      std::istringstream ss(line);
      std::string op;
      if (!(ss >> op)) continue;
      if (op == "wait") {
        double ms = 0;
        ss >> ms;
        for (double t = 0; t < ms && !over(); t += 1000.0 / 60) step();
      } else if (op == "down" || op == "up") {
        int id = 0;
        double x = 0, y = 0;
        ss >> id >> x >> y;
        if (trace) std::printf("  %5.1f s  %s %g\n", frame / 60.0, op.c_str(), x);
        eng::injectTouch(op == "down" ? eng::Phase::Began : eng::Phase::Ended, id, x, y);
      } else {
        ADD_FAILURE() << "not a touch or a wait: " << line;
        return out;
      }
    }
    for (double t = 0; t < after && !over(); t += 1000.0 / 60) step();
    if (trace) shot("level" + std::to_string(level) + "_car" + std::to_string(car) + "_end");
    if (eng::DisplayObject* body = part("car")) out.carX = body->x;
    out.won = winOverlay() != nullptr;
    out.failed = failed();
    if (out.won) {
      out.seconds = spent_;
      out.stars = starsFor(level, spent_);
    }
    return out;
  }

  static WinOverlay* winOverlay() { return dynamic_cast<WinOverlay*>(named("winOverlay")); }
  static bool failed() { return Game->stoped && !winOverlay(); }
  // The best stars stored for a level once the win's stars were revealed.
  int storedStars(int level) {
    frames(240);
    const auto stored = saveData->load("level_stars.data");
    if (!stored || !stored->is_array() || stored->size() < size_t(level)) return -1;
    return (*stored)[level - 1].get<int>();
  }

  int spent_ = -1;
};

class Solutions : public Courses {
 protected:
  void SetUp() override { start(false); }
};

TEST_F(Solutions, TheWholeCanvasCarWinsThreeStarsOnEveryLevel) {
  for (const LevelRow& row : levelsToPlay()) {
    const int level = row.level;
    SCOPED_TRACE(level);
    const Outcome o = drive(level, kFullCar, courseSolution(level));
    std::printf("level %d, whole-canvas car: %s\n", level, o.describe().c_str());
    ASSERT_TRUE(o.won) << o.describe();
    EXPECT_EQ(o.stars, 3) << o.describe();
    EXPECT_EQ(storedStars(level), 3);
  }
}

TEST_F(Solutions, HoldingForwardWithoutCareWinsAtMostOneStarOnTheLaterLevels) {
  for (const LevelRow& row : levelsToPlay()) {
    const int level = row.level;
    if (level < kCarefulFrom) continue;
    SCOPED_TRACE(level);
    const Outcome o = drive(level, kFullCar, "down 1 380 250\nwait 200000\n");
    std::printf("level %d, held forward: %s\n", level, o.describe().c_str());
    EXPECT_TRUE(o.failed || (o.won && o.stars <= 1)) << o.describe();
  }
}

class ReferenceCars : public Courses, public ::testing::WithParamInterface<size_t> {
 protected:
  void SetUp() override { start(true); }
};

TEST_P(ReferenceCars, WinEveryLevelWithAtLeastOneStar) {
  const size_t design = GetParam();
  for (const LevelRow& row : levelsToPlay()) {
    const int level = row.level;
    if (std::find(row.designs.begin(), row.designs.end(), design) == row.designs.end()) continue;
    SCOPED_TRACE(level);
    const Outcome o = drive(level, kFullCar + 1 + int(design),
                            courseSolution(level, referenceDesigns()[design].file));
    std::printf("level %d, %s: %s\n", level, referenceDesigns()[design].name.c_str(),
                o.describe().c_str());
    EXPECT_TRUE(o.won) << o.describe();
    EXPECT_GE(o.stars, 1) << o.describe();
  }
}

INSTANTIATE_TEST_SUITE_P(Designs, ReferenceCars, ::testing::Values(0, 1, 2), [](const auto& info) {
  std::string name = referenceDesigns()[info.param].name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

struct HazardRow {
  const char* kind;
  int level;  // the first hazard the script meets on that level is of this kind
  std::string script;
};

class Hazards : public Courses, public ::testing::WithParamInterface<HazardRow> {
 protected:
  void SetUp() override { start(false); }
};

TEST_P(Hazards, TouchingOneFailsTheRun) {
  const HazardRow& row = GetParam();
  const Outcome o = drive(row.level, kFullCar, row.script, 0);
  EXPECT_TRUE(o.failed) << o.describe();
  const eng::DisplayObject* overlay = named("failOverlay");
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->isVisible) << "the fail overlay shows";
}

INSTANTIATE_TEST_SUITE_P(Kinds, Hazards,
                         ::testing::Values(HazardRow{"swinging_ball", 4,
                                                     "down 1 380 250\nwait 8000\n"}),
                         [](const auto& info) { return std::string(info.param.kind); });

}  // namespace
