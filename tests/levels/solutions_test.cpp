// Every course's solution, played as a child gives it (touches on the screen's halves), with a car
// whose whole canvas is painted and with the reference cars made through the designer; holding
// forward without care on the later courses; and each kind of hazard touched.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <numbers>
#include <set>
#include <sstream>

#include "course_solution.h"
#include "game/levels/level_config.h"
#include "game/norvale/nodes/nv_sprite.h"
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
    {2, {0, 1, 2}},
    {3, {0, 1, 2}},
    {4, {0, 1, 2}},
    {5, {0, 1, 2}},
    {6, {0, 1, 2}},
    {7, {0, 1, 2}},
    {8, {0, 1, 2}},
    {9, {0, 1, 2}},
    {10, {0, 1, 2}},
    {11, {0, 1, 2}},
    {12, {0, 1, 2}},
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

// A car that ends on its roof is righted with the turn button and drives on.
class TippedOver : public Courses {
 protected:
  void SetUp() override { start(true); }
};

TEST_F(TippedOver, TheTurnButtonPutsTheFullBodyCarBackOnItsWheels) {
  // Held forward from the start of level 4 (past the first swinging ball), the full-body car
  // meets the first bridge at full speed, goes over and comes to rest on its roof beyond it.
  const Outcome o =
      drive(4, kFullCar + 1, "wait 1600\ndown 1 380 250\nwait 15400\nup 1 380 250\n", 0);
  ASSERT_FALSE(o.won || o.failed) << o.describe();
  eng::DisplayObject* car = part("car");
  ASSERT_NE(car, nullptr);
  auto upright = [car] { return std::cos(car->rotation * std::numbers::pi / 180); };
  frames(60);
  ASSERT_LT(upright(), -0.7) << "on its roof, turned " << car->rotation;
  ASSERT_NEAR(car->x, o.carX, 5) << "at rest";
  const eng::Point turn = centreOf(*named("turnButton"));
  for (int presses = 0; presses < 8 && upright() < 0.8; ++presses) {
    eng::injectTouch(eng::Phase::Began, 2, turn.x, turn.y);
    frames(18);
    eng::injectTouch(eng::Phase::Ended, 2, turn.x, turn.y);
    frames(90);
  }
  // Wedged on its roof, it needs the stronger kicks of a few presses in a row.
  ASSERT_GT(upright(), 0.8) << "turned " << car->rotation;
  EXPECT_NEAR(car->x, o.carX, 1500) << "righted near where it lay";
  eng::injectTouch(eng::Phase::Began, 1, 380, 250);
  frames(60 * 20);
  eng::injectTouch(eng::Phase::Ended, 1, 380, 250);
  EXPECT_FALSE(failed());
  EXPECT_GT(car->x, o.carX + 2000) << "driven on";
}

// Every car, set down on its back on the level road at the start of level 1, is
// rolled back onto its wheels by a few presses of the turn button, 1 s apart, where it lay:
// the kick rights it without throwing it.
TEST_F(TippedOver, TheTurnButtonRightsEveryCarWhereItLies) {
  struct Case {
    int car;
    double turn;
  };
  std::vector<Case> cases;
  for (int car = kFullCar; car <= kFullCar + 3; ++car)
    for (double turn : {180.0}) cases.push_back({car, turn});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "car " << c.car << " turned " << c.turn);
    enter(1, c.car);
    frames(60);
    eng::DisplayObject* car = part("car");
    ASSERT_NE(car, nullptr);
    moveCar({0, -300}, c.turn, {car->x, car->y});
    frames(180);
    auto upright = [car] { return std::cos(car->rotation * std::numbers::pi / 180); };
    const double x0 = car->x, y0 = car->y;
    ASSERT_LT(upright(), 0.3) << "tipped, turned " << car->rotation;
    const eng::Point turn = centreOf(*named("turnButton"));
    double highest = 0, farthest = 0, fastest = 0;
    int presses = 0;
    for (; presses < 5 && upright() < 0.9; ++presses) {
      eng::injectTouch(eng::Phase::Began, 2, turn.x, turn.y);
      frames(2);
      eng::injectTouch(eng::Phase::Ended, 2, turn.x, turn.y);
      for (int f = 0; f < 70; ++f) {
        frames(1);
        highest = std::max(highest, y0 - car->y);
        farthest = std::max(farthest, std::fabs(car->x - x0));
        fastest = std::max(fastest, std::fabs(eng::bodyOf(*car)->angularVelocity()));
      }
      frames(60);
    }
    std::printf(
        "car %d turned %g: %d presses, fastest spin %.0f deg/s, up %.0f, along %.0f, "
        "ends turned %.0f\n",
        c.car, c.turn, presses, fastest, highest, farthest, car->rotation);
    EXPECT_GT(upright(), 0.9) << "turned " << car->rotation;
    EXPECT_LT(highest, 300);
    EXPECT_LT(farthest, 600);
    EXPECT_FALSE(failed());
  }
}

// ---- Each kind of hazard the level tool lays, touched by a car dropped onto it.

// Where an object's body goes at the next step: where the object is now.
b2Transform placedTransform(const eng::DisplayObject& o) {
  const double m = eng::physics::kUnitsPerMetre;
  return b2Transform(b2Vec2(float(o.x / m), float(o.y / m)),
                     b2Rot(float(o.rotation * std::numbers::pi / 180)));
}
// The box, in course units, round the fixtures of the objects' bodies placed so.
eng::Box worldBox(const std::vector<const eng::DisplayObject*>& objects) {
  eng::Box box;
  const double m = eng::physics::kUnitsPerMetre;
  for (const eng::DisplayObject* o : objects) {
    const eng::BodyPtr body = eng::bodyOf(*o);
    if (!body) continue;
    const b2Transform xf = placedTransform(*o);
    for (b2Fixture* f = body->b2()->GetFixtureList(); f; f = f->GetNext()) {
      for (int c = 0; c < f->GetShape()->GetChildCount(); ++c) {
        b2AABB a;
        f->GetShape()->ComputeAABB(&a, xf, c);
        box.xMin = std::min(box.xMin, a.lowerBound.x * m);
        box.yMin = std::min(box.yMin, a.lowerBound.y * m);
        box.xMax = std::max(box.xMax, a.upperBound.x * m);
        box.yMax = std::max(box.yMax, a.upperBound.y * m);
      }
    }
  }
  return box;
}

// The kinds, told apart in the assembled course by a hazard's picture and what it is joined to.
std::string hazardKind(const NVSprite& hazard, const std::vector<const NVSprite*>& decks) {
  const std::string piece = hazard.pxSpriteName.value_or("");
  if (piece == "swing") {
    for (const eng::JointPtr& j : eng::jointsOf(hazard))
      if (j->isMotorEnabled()) return "turning_ball";
    return "swinging_ball";
  }
  if (piece == "goo") {
    // A drawbridge's deck is hinged at its moat's near edge and lies over it.
    const eng::Box b = worldBox({&hazard});
    for (const NVSprite* deck : decks)
      if (deck->x > b.xMin && deck->x < b.xMax) return "moat";
    return "goo_pit";
  }
  return piece;  // "thorns"
}

// Whether any solid fixture of the car, placed where its parts' objects are now, overlaps a solid
// fixture it would collide with, other than `except`'s.
bool carOverlapsSomething(const std::vector<eng::DisplayObject*>& car,
                          const eng::DisplayObject& except) {
  std::vector<b2Body*> carBodies;
  for (eng::DisplayObject* p : car) carBodies.push_back(eng::bodyOf(*p)->b2());
  b2World* world = carBodies.front()->GetWorld();
  b2ContactFilter filter;
  const b2Body* spared = eng::bodyOf(except) ? eng::bodyOf(except)->b2() : nullptr;
  for (size_t i = 0; i < car.size(); ++i) {
    const b2Transform xf = placedTransform(*car[i]);
    for (b2Fixture* f = carBodies[i]->GetFixtureList(); f; f = f->GetNext()) {
      if (f->IsSensor()) continue;
      for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        if (b == spared || std::find(carBodies.begin(), carBodies.end(), b) != carBodies.end())
          continue;
        for (b2Fixture* g = b->GetFixtureList(); g; g = g->GetNext()) {
          if (g->IsSensor() || !filter.ShouldCollide(f, g)) continue;
          for (int cf = 0; cf < f->GetShape()->GetChildCount(); ++cf)
            for (int cg = 0; cg < g->GetShape()->GetChildCount(); ++cg)
              if (b2TestOverlap(f->GetShape(), cf, g->GetShape(), cg, xf, b->GetTransform()))
                return true;
        }
      }
    }
  }
  return false;
}

struct HazardRow {
  const char* kind;
  int level;  // a level whose course has one (the others are searched when it has none)
  // The car comes down turned by this: 0 on its wheels, 90 nose first, 180 on its roof.
  double turn;
  const char* part;  // the part of the car that comes down on the hazard first
};
void PrintTo(const HazardRow& row, std::ostream* os) {
  *os << row.kind << " of level " << row.level << ", " << row.part << " first";
}

// The whole-canvas car, with a sticker standing up from the middle of its roof.
class Hazards : public Courses, public ::testing::WithParamInterface<HazardRow> {
 protected:
  void SetUp() override {
    start(false);
    const fs::path shapeFile = dir_ / "docs" / "trainShape_1";
    nlohmann::json shape = nlohmann::json::parse(std::ifstream(shapeFile));
    shape["head"]["paster"] = nlohmann::json::array(
        {{{"name", "paster1"}, {"pos", {{"x", 0}, {"y", 130}}}, {"scale", 1}, {"rotation", 0}}});
    std::ofstream(shapeFile) << shape.dump();
  }

  // The hazards of the course being driven, in course order, and their kinds.
  static std::vector<std::pair<NVSprite*, std::string>> hazards() {
    std::vector<NVSprite*> found;
    std::vector<const NVSprite*> decks;
    std::function<void(eng::DisplayObject&)> walk = [&](eng::DisplayObject& o) {
      if (auto* s = dynamic_cast<NVSprite*>(&o)) {
        if (o.fields.value("typeName", std::string()) == "danger") found.push_back(s);
        if (s->pxSpriteName.value_or("") == "deck") decks.push_back(s);
      }
      if (auto* g = dynamic_cast<eng::Group*>(&o))
        for (const eng::ObjectPtr& c : g->children()) walk(*c);
    };
    walk(eng::stage());
    std::sort(found.begin(), found.end(), [](NVSprite* a, NVSprite* b) { return a->x < b->x; });
    std::vector<std::pair<NVSprite*, std::string>> out;
    for (NVSprite* s : found) out.push_back({s, hazardKind(*s, decks)});
    return out;
  }

  // Enters the row's level, or else the first level with a hazard of the row's kind; that hazard.
  NVSprite* courseWith(const HazardRow& row) {
    std::vector<int> levels = {row.level};
    for (int n = 1; n <= 12; ++n)
      if (n != row.level) levels.push_back(n);
    for (int level : levels) {
      enter(level, kFullCar);
      for (const auto& [hazard, kind] : hazards())
        if (kind == row.kind) {
          if (level != row.level)
            std::printf("no %s on level %d; the one of level %d is touched\n", row.kind, row.level,
                        level);
          return hazard;
        }
    }
    return nullptr;
  }

  // Sets the car, turned by `turn`, right above the hazard where nothing else is in its way (a
  // drawbridge's deck may be down over its moat: then it waits for the deck to rise), falling.
  bool dropCarOnto(const NVSprite& hazard, double turn) {
    const std::vector<eng::DisplayObject*> car = carParts();
    if (car.empty()) return false;
    const std::vector<const eng::DisplayObject*> carView(car.begin(), car.end());
    struct Place {
      double x, y, rotation;
    };
    std::vector<Place> rest;
    for (eng::DisplayObject* p : car) rest.push_back({p->x, p->y, p->rotation});
    auto putBack = [&] {
      for (size_t i = 0; i < car.size(); ++i) {
        car[i]->x = rest[i].x;
        car[i]->y = rest[i].y;
        car[i]->rotation = rest[i].rotation;
      }
    };
    for (int wait = 0; wait < 60 * 15; wait += 10) {
      const eng::Box target = worldBox({&hazard});
      const eng::Box atRest = worldBox(carView);
      moveCar({0, 0}, turn, {(atRest.xMin + atRest.xMax) / 2, (atRest.yMin + atRest.yMax) / 2});
      const eng::Box turned = worldBox(carView);
      // Its lowest point a little above the hazard's top, as near its middle as there is room.
      const double dy = target.yMin - 3 - turned.yMax;
      const double middle = (target.xMin + target.xMax) / 2 - (turned.xMin + turned.xMax) / 2;
      const double half = (target.xMax - target.xMin) / 2;
      for (double off = 0; off <= half; off += 4) {
        for (double dx : {middle + off, middle - off}) {
          moveCar({dx, dy});
          if (!carOverlapsSomething(car, hazard)) {
            moveCar({0, 0}, 0, {}, {0, 120});
            return true;
          }
          moveCar({-dx, -dy});
        }
      }
      putBack();
      frames(10);
    }
    return false;
  }
};

TEST_P(Hazards, TouchingOneFailsTheRun) {
  const HazardRow& row = GetParam();
  NVSprite* hazard = courseWith(row);
  ASSERT_NE(hazard, nullptr) << "no course has a hazard of kind " << row.kind;
  // What touched a hazard first, and which.
  const eng::DisplayObject* touched = nullptr;
  std::string by;
  bool failedAtOnce = false;
  eng::Subscription listening = eng::addGlobalCollisionListener([&](const eng::CollisionEvent& e) {
    if (e.phase != eng::CollisionEvent::Began || touched || !e.target || !e.other) return;
    for (const auto& [h, other] : {std::pair{e.target, e.other}, std::pair{e.other, e.target}}) {
      if (h->fields.value("typeName", std::string()) != "danger") continue;
      const std::string name = other->fields.value("typeName", std::string());
      if (name.empty()) continue;  // the car's floor, or a piece of the course
      touched = h.get();
      by = name.rfind("wheel", 0) == 0 ? "wheel" : name;
      failedAtOnce = Game->stoped;  // the hazard's own listener has heard this touch already
    }
  });
  ASSERT_TRUE(dropCarOnto(*hazard, row.turn)) << "no room above the " << row.kind;
  ASSERT_TRUE(framesUntil([] { return Game->stoped; }, 120))
      << "the " << row.kind << " was not hit";
  EXPECT_EQ(touched, hazard) << "another hazard was touched first";
  EXPECT_EQ(by, row.part);
  EXPECT_TRUE(failedAtOnce) << "touched by the " << by << " and the run went on";
  EXPECT_TRUE(failed()) << "the run was won";
  frames(6);
  shot(std::string("hazard_") + row.kind + "_touched");
  frames(54);  // the banner drops in
  shot(std::string("hazard_") + row.kind + "_failed");
  auto* fail = dynamic_cast<eng::Group*>(named("failOverlay"));
  ASSERT_NE(fail, nullptr);
  EXPECT_TRUE(fail->numChildren() > 0 && fail->at(0)->isVisible) << "the fail overlay shows";
  EXPECT_EQ(winOverlay(), nullptr);
  listening.cancel();
}

// A kind of hazard added to the level tool gets its row here.
TEST_F(Hazards, EveryHazardOfTheCoursesIsOfAKindTouchedAbove) {
  const std::set<std::string> kinds = {"thorns", "goo_pit", "swinging_ball", "turning_ball",
                                       "moat"};
  for (int level = 1; level <= 12; ++level) {
    enter(level, kFullCar);
    for (const auto& [hazard, kind] : hazards())
      EXPECT_EQ(kinds.count(kind), 1u) << hazard->nvUniqueName << " of level " << level
                                       << " is a hazard of a kind no row touches: " << kind;
  }
}

// One row a kind; between them the car's wheels, its body and a sticker each come down first.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Kinds, Hazards, ::testing::Values(
    HazardRow{"thorns", 2, 0, "wheel"},
    HazardRow{"goo_pit", 3, 180, "paster"},
    HazardRow{"swinging_ball", 4, 180, "paster"},
    HazardRow{"turning_ball", 8, 0, "car"},
    HazardRow{"moat", 9, 90, "car"}),
    [](const auto& info) { return std::string(info.param.kind); });
// clang-format on

}  // namespace
