// One physics step of a driving run: a painted car of many small boxes on a long course.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/physics/physics.h"

namespace {

struct DrivingScene {
  eng::GroupPtr root = eng::newGroup();
  std::shared_ptr<eng::Rect> head, floor;
  std::shared_ptr<eng::Circle> wheel1, wheel2;
  std::vector<eng::JointPtr> joints;
  int staticFixtures = 0, carFixtures = 0;

  DrivingScene() {
    // Physics is global, so any earlier world is stopped before gravity is set and a new one
    // started.
    eng::physics::stop();
    eng::physics::setGravity(0, 11);
    eng::physics::start();
    buildCourse();
    buildCar();
  }
  // Joints go first, while the bodies they connect still exist; then the display tree, and the
  // world last.
  ~DrivingScene() {
    for (auto& j : joints) j->removeSelf();
    root->removeSelf();
    eng::physics::stop();
  }

  // Rolling hills as 350 segments on one body, the way level curves come, plus 50 bumps.
  void buildCourse() {
    auto ground = eng::newGroup(root.get());
    std::vector<eng::FixtureDef> parts;
    double x = -200, y = 300;
    // Each segment starts at the end point of the one before, so the ground has no gaps. It spans
    // x from -200 to 8550.
    for (int i = 0; i < 350; ++i) {
      double nx = x + 25, ny = 300 + 25 * std::sin(nx / 160) + 10 * std::sin(nx / 37);
      eng::FixtureDef s = eng::FixtureDef::segment(x, y, nx, ny);
      s.friction = 1;
      parts.push_back(s);
      x = nx;
      y = ny;
    }
    eng::addBody(*ground, eng::BodyType::Static, parts);
    staticFixtures += static_cast<int>(parts.size());
    for (int i = 0; i < 50; ++i) {
      // The height comes from the same formula as the ground, so each bump sits on the surface.
      // The last is at x 8040, before the course ends.
      double bx = 200 + i * 160;
      auto bump = eng::newRect(bx, 300 + 25 * std::sin(bx / 160) + 10 * std::sin(bx / 37), 30, 6,
                               root.get());
      bump->rotation = (i % 2 ? 8 : -8);
      eng::addBody(*bump, eng::BodyType::Static);
      ++staticFixtures;
    }
  }

  // The body as the paint grid gives it: 200 cells of 2.5 units, then floor, wheels and joints.
  void buildCar() {
    eng::Filter car;
    // In Box2D, fixtures sharing a negative group index do not collide with each other, so the
    // overlapping parts of the car do not push each other apart.
    car.groupIndex = -1;
    const double w = 115, h = 67.5, cx = 0, cy = 200;
    head = eng::newRect(cx, cy, w, h, root.get());
    std::vector<eng::FixtureDef> cells;
    for (int r = 0; r < 10; ++r)
      for (int c = 0; c < 20; ++c) {
        eng::FixtureDef cell = eng::FixtureDef::polygon({0, 0, 2.5, 0, 2.5, 2.5, 0, 2.5});
        // Points are a flat list of x and y in turn, hence the step of two.
        for (size_t k = 0; k < cell.points.size(); k += 2) {
          // Shifts the cell from the origin into the body's own coordinates, which are centred.
          // The pitch of 4.5 leaves gaps of 2 between cells; columns run from -47.5 to 40.5.
          cell.points[k] += -w / 2 + 10 + c * 4.5;
          cell.points[k + 1] += -h / 2 + 10 + r * 4.5;
        }
        cell.density = 5;
        cell.friction = 0.2;
        cell.bounce = 0.2;
        cell.filter = car;
        cells.push_back(cell);
      }
    eng::BodyDef bodyDef;
    bodyDef.bullet = true;
    // The head adds no weight of its own; the wheels below get a scale of 1.2.
    bodyDef.gravityScale = 0;
    bodyDef.linearDamping = 0.01;
    bodyDef.angularDamping = 3;
    eng::addBody(*head, bodyDef, cells);
    // Asked of the finished body instead of taken from the cell list, so the counter shows what
    // was really built.
    carFixtures = eng::bodyOf(*head)->fixtureCount();

    // The centre is at y 226.25, so the lower edge, 233.75, lines up with the head's.
    floor = eng::newRect(cx, cy + h / 2 - 7.5, w * 0.8, 15, root.get());
    eng::FixtureDef floorDef;
    floorDef.density = 5;
    floorDef.friction = 1;
    // A sensor detects contacts without responding to them; this part serves to carry the wheels
    // and the head through joints.
    floorDef.isSensor = true;
    floorDef.filter = car;
    eng::addBody(*floor, eng::BodyType::Dynamic, {floorDef});

    eng::BodyDef wheelDef;
    wheelDef.bullet = true;
    wheelDef.gravityScale = 1.2;
    wheelDef.angularDamping = 50;
    for (int i = 0; i < 2; ++i) {
      // The wheels sit at x -40.25 and 40.25, level with the car's lower edge.
      double wx = cx + (i ? 0.35 : -0.35) * w;
      auto wheel = eng::newCircle(wx, cy + h / 2, 10, root.get());
      eng::FixtureDef c = eng::FixtureDef::circle(9);
      c.density = 15;
      c.friction = 3;
      c.bounce = 0.1;
      c.filter = car;
      eng::addBody(*wheel, wheelDef, {c});
      // Anchored at the wheel's centre with a vertical axis, so the spring set below works up and
      // down.
      auto j = eng::newWheelJoint(*floor, *wheel, {wx, cy + h / 2}, {0, 20 * 0.4});
      j->setMaxMotorTorque(1e10);
      j->setSpring(15, 0.4);
      joints.push_back(j);
      (i ? wheel2 : wheel1) = wheel;
    }
    // Ties the head rigidly to the floor, so the whole car moves with the driven wheels.
    joints.push_back(eng::newWeldJoint(*floor, *head, {floor->x, floor->y}));
  }

  void drive(double torque) {
    eng::bodyOf(*wheel1)->applyTorque(torque);
    eng::bodyOf(*wheel2)->applyTorque(torque);
  }
};

void BM_DrivingStep(benchmark::State& state) {
  auto scene = std::make_unique<DrivingScene>();
  for (int i = 0; i < 60; ++i) eng::physics::step();  // settle on the course
  int frame = 0;
  double furthest = 0;
  for (auto _ : state) {
    scene->drive(1200);
    eng::physics::step();
    // Every 600 steps the car starts over with the clock paused, so it does not drive off the end
    // however many passes are run.
    if (++frame % 600 == 0) {
      state.PauseTiming();
      furthest = std::max(furthest, scene->head->x);
      // The old scene must be gone before the new one is built. With a plain assignment its
      // destructor would run last and stop the physics world the new scene had just started.
      scene.reset();
      scene = std::make_unique<DrivingScene>();
      for (int i = 0; i < 60; ++i) eng::physics::step();
      state.ResumeTiming();
    }
  }
  // Counts the last stretch too, which usually ends before a full 600 steps.
  furthest = std::max(furthest, scene->head->x);
  state.counters["car_fixtures"] = scene->carFixtures;
  state.counters["static_fixtures"] = scene->staticFixtures;
  state.counters["car_max_x"] = furthest;
}
BENCHMARK(BM_DrivingStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
