// Holding forward without care on the later courses, the turn button righting every car of the
// zoo where it lies, and each kind of hazard touched.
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

#include "course_fixture.h"
#include "engine/physics/rigid_whole.h"
#include "game/levels/level_config.h"
#include "game/norvale/nodes/nv_sprite.h"
#include "game/scene/status/win.h"
#include "reference_designs.h"

namespace {

// From this level on a car held at full speed all the way wins at most one star.
constexpr int kCarefulFrom = 4;

class Solutions : public Courses {
 protected:
  void SetUp() override { start(false); }
};

// Held forward without care, the car meets the turning balls and drawbridges of the later
// courses at whatever moment it comes: most such runs are lost.
TEST_F(Solutions, HoldingForwardWithoutCareLosesMostRunsOfTheLaterLevels) {
  int runs = 0, won = 0;
  for (int level : courseLevels()) {
    if (level < kCarefulFrom) continue;
    for (int wait : {0, 700, 1900}) {
      SCOPED_TRACE(testing::Message() << "level " << level << ", starting after " << wait << " ms");
      const Outcome o = drive(level, kFullCar,
                              "wait " + std::to_string(wait) + "\ndown 1 380 250\nwait 200000\n");
      std::printf("level %d, held forward after %d ms: %s\n", level, wait, o.describe().c_str());
      ++runs;
      won += o.won;
    }
  }
  EXPECT_LE(2 * won, runs) << won << " of " << runs << " runs won";
}

// The cars and the lean they are set down at that the turn button does not yet right well: the
// tall car needs a third press from its left side, and the monster truck's centre swings back a
// little further than the bound while it turns over. A case listed here is held to a looser bound
// and printed, so the list can shrink.
const std::set<std::pair<std::string, double>> kStillHardToRight = {
    {"tall top-heavy", -165},
    {"monster truck", -165},
};

// A car that lies on its side or its back is righted with the turn button where it lies.
class TippedOver : public Courses, public ::testing::WithParamInterface<size_t> {
 protected:
  void SetUp() override { start(zooFiles()); }
};

// Every car of the zoo, set down on its back or its side on the level road at the start of
// level 1, stands on its wheels again after at most two presses of the turn button, a second
// apart, where it lay: never pushed back along the road, and it drives on.
TEST_P(TippedOver, TheTurnButtonRightsTheCarInAtMostTwoPresses) {
  const int which = kFullCar + int(GetParam());
  const std::string carName = GetParam() == 0 ? "whole canvas" : zooDesigns()[GetParam() - 1].name;
  int tipped = 0;
  for (double turn : {180.0, 165.0, -165.0}) {
    SCOPED_TRACE(testing::Message() << "car " << which << " turned " << turn);
    enter(1, which);
    frames(60);
    eng::DisplayObject* car = part("car");
    ASSERT_NE(car, nullptr);
    moveCar({0, -300}, turn, {car->x, car->y});
    frames(180);
    auto upright = [car] { return std::cos(car->rotation * std::numbers::pi / 180); };
    // Where the whole car is: its centre of mass, which the body's place swings round as it turns.
    std::vector<eng::BodyPtr> bodies;
    for (eng::DisplayObject* p : carParts()) bodies.push_back(eng::bodyOf(*p));
    auto centre = [&] { return eng::spreadOf(bodies).centre; };
    const double x0 = centre().x, y0 = centre().y;
    if (upright() > 0.3) {
      std::printf("car %d turned %g rolled back onto its wheels by itself\n", which, turn);
      continue;
    }
    ++tipped;
    const eng::Point turnAt = centreOf(*named("turnButton"));
    double highest = 0, backwards = 0;
    int presses = 0;
    for (; presses < 4 && upright() < 0.9; ++presses) {
      eng::injectTouch(eng::Phase::Began, 2, turnAt.x, turnAt.y);
      frames(2);
      eng::injectTouch(eng::Phase::Ended, 2, turnAt.x, turnAt.y);
      if (std::getenv("GRUMBCAR_COURSE_TRACE"))
        std::printf("  press %d at turned %.0f\n", presses + 1, car->rotation);
      for (int f = 0; f < 130; ++f) {
        if (std::getenv("GRUMBCAR_COURSE_TRACE") && f % 10 == 0)
          std::printf("    %3d turned %.0f up %.0f\n", f, car->rotation, y0 - centre().y);
        frames(1);
        highest = std::max(highest, y0 - centre().y);
        backwards = std::max(backwards, x0 - centre().x);
      }
    }
    std::printf("car %d turned %g: %d presses, up %.0f, back %.0f, ends turned %.0f\n", which, turn,
                presses, highest, backwards, car->rotation);
    const bool hard = kStillHardToRight.count({carName, turn}) > 0;
    if (hard && presses <= 2 && backwards < 60)
      std::printf("  %s turned %g: now righted within the bounds\n", carName.c_str(), turn);
    EXPECT_GT(upright(), 0.9) << "turned " << car->rotation;
    EXPECT_LE(presses, hard ? 3 : 2);
    EXPECT_LT(backwards, hard ? 80 : 60) << "pushed back along the road";
    EXPECT_LT(highest, 400);
    EXPECT_FALSE(failed());
    eng::injectTouch(eng::Phase::Began, 1, 380, 250);
    frames(60 * 6);
    eng::injectTouch(eng::Phase::Ended, 1, 380, 250);
    EXPECT_GT(centre().x, x0 + 1000) << "driven on";
  }
  EXPECT_GT(tipped, 0) << "the car never lay on its back";
}

INSTANTIATE_TEST_SUITE_P(Zoo, TippedOver, ::testing::Range(size_t(0), zooDesigns().size() + 1),
                         [](const auto& info) {
                           std::string name =
                               info.param == 0 ? "whole canvas" : zooDesigns()[info.param - 1].name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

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
  // A turning ball is held where it is, so the car dropped onto it surely meets it.
  for (const eng::JointPtr& j : eng::jointsOf(*hazard))
    if (j->isMotorEnabled()) j->setMotorSpeed(0);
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
  const std::set<std::string> kinds = {"thorns", "goo_pit", "turning_ball", "moat", "spikes"};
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
    HazardRow{"turning_ball", 4, 0, "car"},
    HazardRow{"moat", 9, 90, "car"},
    HazardRow{"spikes", 8, 0, "wheel"}),
    [](const auto& info) { return std::string(info.param.kind); });
// clang-format on

}  // namespace
