// The physics world on display objects: sync, parents, joints, collision events, bad shapes.
#include "engine/physics/physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <set>

#include "engine/media/polygon.h"
#include "engine/runtime/assert.h"
#include "tests/physics/star_outline.h"

namespace {

using namespace eng;

// Exercises the physics world through display objects: bodies are attached to rectangles, circles
// and groups, the world is stepped by hand, and positions, joints and collision events are read
// back. Each test gets a new world and a new root group; SetUp stops any world left over before it
// starts one. Lengths are in display units, 30 to the metre, with y pointing down, so positive
// gravity pulls towards larger y. The later tests feed broken outlines and extreme numbers to
// checkShape and addBody, which have to repair them or leave them out.
class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    physics::stop();
    // Gravity is set while no world exists and holds for the one start() makes. This also undoes a
    // test that had set it to zero.
    physics::setGravity(0, 9.8);
    physics::start();
    root = newGroup();
  }
  void TearDown() override {
    // Every object of the tests sits under root, so this one call removes them all. It also has to
    // work when a test has already stopped the world.
    root->removeSelf();
    physics::stop();
  }
  void run(double seconds) {
    // The time is rounded to whole steps, so run(0.1) makes 6. Plain truncation could lose a step
    // when the product falls just below a whole number.
    for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i)
      physics::step(1.0 / 60);
  }
  // A static floor whose top edge is at y = top.
  std::shared_ptr<Rect> floorAt(double top) {
    // A rectangle is placed by its centre, so one 20 units high has its centre 10 below the wanted
    // edge: floorAt(300) puts it at y = 310.
    auto f = newRect(240, top + 10, 2000, 20, root.get());
    addBody(*f, BodyType::Static);
    return f;
  }
  GroupPtr root;
};

TEST_F(PhysicsTest, FallingBoxComesToRestOnTheFloorAndItsObjectFollows) {
  floorAt(300);
  auto box = newRect(240, 100, 30, 30, root.get());
  box->rotation = 20;
  BodyDef def;
  def.angularDamping = 1;
  // With an empty fixture list the body takes the shape of the object itself, here the 30 by 30
  // rectangle.
  BodyPtr body = addBody(*box, def, {});
  ASSERT_TRUE(body);
  EXPECT_NEAR(body->mass(), 1.0, 1e-5);  // 1 m x 1 m at density 1
  run(0.5);
  EXPECT_GT(box->y, 101);  // it falls: the object follows the body
  run(4.5);
  // At rest the centre lies half the box's height above the floor: 300 - 15 = 285.
  EXPECT_NEAR(box->y, 285, 1.0);
  // A square lies flat at every multiple of 90 degrees and may settle a little to either side, so
  // a remainder of 0.2 and one of 89.8 both count as flat.
  double turned = std::fmod(std::abs(box->rotation), 90.0);
  EXPECT_TRUE(turned < 1 || turned > 89) << box->rotation;  // lies flat on a side
  EXPECT_NEAR(body->linearVelocity().y, 0, 1.0);
  EXPECT_NEAR(box->x, body->worldCenter().x, 1e-3);
}

TEST_F(PhysicsTest, MovingTheParentMovesThePictureButNotTheBody) {
  physics::setGravity(0, 0);
  auto group = newGroup(root.get());
  auto ball = newCircle(100, 50, 10, group.get());
  addBody(*ball, BodyType::Dynamic, {FixtureDef::circle(10)});
  // At 30 units per second for one second the ball goes from 100 to 130.
  bodyOf(*ball)->setLinearVelocity(30, 0);
  run(1);
  EXPECT_NEAR(ball->x, 130, 0.5);
  // Moving the group between the two runs must not reach the body: the ball goes on from 130 to
  // 160 as if nothing had happened.
  group->x = -100;
  group->y = 72;
  run(1);
  EXPECT_NEAR(ball->x, 160, 0.5);  // still the world position, in the parent's coordinates
  EXPECT_NEAR(ball->y, 50, 1e-3);
  // The bounds on screen include the group's offset: 160 - 100 = 60 across and 50 + 72 = 122 down.
  Box shown = ball->contentBounds();
  EXPECT_NEAR((shown.xMin + shown.xMax) / 2, 60, 0.5);  // drawn where the group puts it
  EXPECT_NEAR((shown.yMin + shown.yMax) / 2, 122, 1e-3);
}

TEST_F(PhysicsTest, SettingXYRotationOnTheObjectMovesTheBody) {
  physics::setGravity(0, 0);
  auto box = newRect(0, 0, 20, 20, root.get());
  BodyPtr body = addBody(*box, BodyType::Dynamic);
  auto other = newRect(400, 300, 20, 20, root.get());
  addBody(*other, BodyType::Static);
  // The fields are written after the body exists, and the body takes them over no later than the
  // next step.
  box->x = 200;
  box->y = 150;
  box->rotation = 45;
  run(0.1);
  EXPECT_NEAR(box->x, 200, 1e-3);
  EXPECT_NEAR(box->y, 150, 1e-3);
  EXPECT_NEAR(box->rotation, 45, 1e-3);
  EXPECT_NEAR(body->worldCenter().x, 200, 1e-3);
  // A joint made right after a move uses the new place, before any step.
  box->x = 380;
  // The anchor is in world coordinates: 390 is the right edge of the box, now at 380, and the left
  // edge of the other one at 400.
  auto j = newWeldJoint(*box, *other, {390, 300});
  ASSERT_TRUE(j);
  // An anchor taken against the body's old place, 200, would lie 190 units from its centre and
  // land at 570 once the body had moved.
  EXPECT_NEAR(j->anchorA().x, 390, 1e-3);
  EXPECT_NEAR(bodyOf(*box)->worldCenter().x, 380, 1e-3);
}

TEST_F(PhysicsTest, VelocitiesAreInUnitsAndDegreesPerSecond) {
  physics::setGravity(0, 0);
  auto box = newRect(0, 0, 20, 20, root.get());
  BodyDef def;
  // At 30 units per metre this is 2 m/s for the solver. Nothing slows the box, so after a second
  // it has gone 60 units and turned 90 degrees.
  def.vx = 60;
  def.angularVelocity = 90;
  BodyPtr body = addBody(*box, def, {});
  run(1);
  EXPECT_NEAR(box->x, 60, 0.5);
  EXPECT_NEAR(box->rotation, 90, 0.5);
  EXPECT_NEAR(body->angularVelocity(), 90, 1e-3);
  EXPECT_NEAR(body->linearVelocity().x, 60, 1e-3);
}

TEST_F(PhysicsTest, GravityScaleZeroFloatsAndTorqueTurnsClockwiseOnScreen) {
  auto box = newRect(100, 100, 30, 30, root.get());
  BodyPtr body = addBody(*box, BodyType::Dynamic);
  // The world keeps its gravity and only this body is exempt, so y must stay at 100.
  body->setGravityScale(0);
  for (int i = 0; i < 30; ++i) {
    // Box2D clears forces and torques after a step, so a lasting torque has to be applied again
    // before each one.
    body->applyTorque(5);
    physics::step();
  }
  EXPECT_NEAR(box->y, 100, 1e-3);
  EXPECT_GT(box->rotation, 1);  // positive torque turns positive (clockwise on a y-down screen)
}

TEST_F(PhysicsTest, WheelSpringSagsByGravityOverStiffness) {
  // A wheel hung from a fixed mount on a vertical wheel joint: at rest its spring carries its
  // weight, so it sags g / (2 pi f)^2 along the axis.
  auto mount = newRect(240, 100, 40, 10, root.get());
  addBody(*mount, BodyType::Static);
  for (double hz : {2.0, 4.0}) {
    auto wheel = newCircle(240, 140, 10, root.get());
    BodyDef def;
    addBody(*wheel, def, {FixtureDef::circle(10)});
    // The axis gives a direction only: its length of 40 does not scale the translation that is
    // read back below.
    auto j = newWheelJoint(*mount, *wheel, {240, 140}, {0, 40});
    ASSERT_TRUE(j);
    j->setSpring(hz, 0.7);
    EXPECT_DOUBLE_EQ(j->springFrequency(), hz);
    // Four seconds let the swinging die down, so that the value read is the resting sag.
    run(4);
    // At 2 Hz, w is about 12.57 and the sag 9.8 / 157.9 = 0.062 m, or 1.86 units; at 4 Hz it is a
    // quarter of that. The mass drops out, since the spring's stiffness is matched to it.
    double w = 2 * M_PI * hz, sag = 9.8 / (w * w) * physics::kUnitsPerMetre;
    EXPECT_NEAR(j->jointTranslation(), sag, 0.05 * sag) << hz;
    EXPECT_NEAR(wheel->x, 240, 1e-3);  // held on its axis
    // Each round hangs a new wheel on the same mount, so the old one must go first, and its joint
    // ends with it.
    wheel->removeSelf();
    EXPECT_FALSE(j->alive());
  }
}

TEST_F(PhysicsTest, WheelSpringBetweenTwoMovingBodiesSwingsAtItsFrequency) {
  // Between two free bodies the spring works on their reduced mass, as a car's floor and wheel
  // are: undamped, the wheel swings along the axis at the frequency it was given.
  physics::setGravity(0, 0);
  // The floor's density changes the mass ratio of the two bodies from round to round; the
  // frequency asked for must come out whatever the ratio.
  struct Case {
    double hz, floorDensity;
  } cases[] = {{2, 1}, {2, 4}, {3, 0.25}};
  for (const auto& c : cases) {
    auto floor = newRect(240, 100, 60, 15, root.get());
    FixtureDef slab;
    slab.density = c.floorDensity;
    addBody(*floor, BodyType::Dynamic, {slab});
    auto wheel = newCircle(240, 107.5, 10, root.get());
    addBody(*wheel, BodyType::Dynamic, {FixtureDef::circle(10)});
    auto j = newWheelJoint(*floor, *wheel, {240, 107.5}, {0, 20 * 0.4});
    ASSERT_TRUE(j);
    j->setSpring(c.hz, 0);
    // A push along the axis starts the swing, as there is neither gravity nor damping in this
    // test.
    bodyOf(*wheel)->setLinearVelocity(0, 30);
    int crossings = 0;
    double last = 0, first = -1, latest = 0;
    for (int i = 1; i <= 240; ++i) {
      physics::step();
      double t = j->jointTranslation();
      // A change of sign means that the wheel passed its resting place. The first step is left out
      // because last still holds its starting zero then.
      if (i > 1 && (t > 0) != (last > 0)) {
        ++crossings;
        if (first < 0) first = i;
        latest = i;
      }
      last = t;
    }
    // This also keeps the next line from dividing by zero, because a single crossing would make
    // first and latest equal.
    ASSERT_GE(crossings, 4) << c.hz;
    // The wheel crosses its resting place twice in each period, so n crossings span (n - 1) / 2
    // periods. At 2 Hz they are 15 steps apart: 15 of them span 210 steps, or 3.5 seconds, and 7
    // periods in 3.5 seconds give 2 Hz.
    double measured = (crossings - 1) / 2.0 / ((latest - first) / 60.0);
    EXPECT_NEAR(measured, c.hz, 0.05 * c.hz) << c.floorDensity;
    floor->removeSelf();
    wheel->removeSelf();
  }
}

TEST_F(PhysicsTest, AWeldCarriesTheWeightItHoldsWhateverTheStep) {
  auto mount = newRect(240, 100, 40, 10, root.get());
  addBody(*mount, BodyType::Static);
  for (double stepsPerSecond : {60.0, 120.0, 30.0}) {
    auto weight = newRect(240, 120, 30, 30, root.get());
    BodyPtr b = addBody(*weight, BodyType::Dynamic);  // 1 kg
    auto weld = newWeldJoint(*mount, *weight, {240, 105});
    ASSERT_TRUE(weld);
    for (int i = 0; i < 60; ++i) physics::step(1 / stepsPerSecond);
    // A joint's force is the impulse of its last step divided by that step's length. Dividing by a
    // fixed 1/60 would report half the weight at 120 steps per second and twice the weight at 30.
    EXPECT_NEAR(std::abs(weld->reactionForce().y), b->mass() * 9.8, 0.05) << stepsPerSecond;
    EXPECT_NEAR(weight->y, 120, 0.5);
    weight->removeSelf();
  }
}

TEST_F(PhysicsTest, AShapeLeftOutIsReportedInOneLine) {
  auto crate = newRect(100, 100, 10, 10, root.get());
  crate->name = "crate";
  ::testing::internal::CaptureStdout();
  // The second shape has its three points on one line and cannot be used. The body is still made,
  // with the box alone.
  BodyPtr body = addBody(*crate, BodyType::Dynamic,
                         {FixtureDef::box(10, 10), FixtureDef::polygon({0, 0, 10, 10, 20, 20})});
  // This call also ends the capture, so the checks that follow print normally again.
  std::string out = ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(body);
  EXPECT_EQ(body->fixtureCount(), 1);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  // The message counts shapes from 1, so the second entry of the list is "shape 2".
  EXPECT_NE(out.find("shape 2 of 'crate'"), std::string::npos) << out;
  run(0.1);
}

TEST_F(PhysicsTest, CarOnSpringsAndWeldHoldsTogetherOnTheFloor) {
  floorAt(300);
  Filter car;
  // Box2D never lets fixtures of the same negative group collide. The car needs this because its
  // parts overlap: the body reaches down to y = 245, while the wheels start at 238.
  car.groupIndex = -1;
  auto body = newRect(240, 230, 100, 30, root.get());
  auto cargo = newRect(240, 205, 20, 20, root.get());
  FixtureDef boxDef;
  boxDef.filter = car;
  addBody(*body, BodyType::Dynamic, {boxDef});
  addBody(*cargo, BodyType::Dynamic, {boxDef});
  // The anchor lies where the two touch: the cargo's lower edge and the body's upper edge are both
  // at y = 215.
  auto weld = newWeldJoint(*body, *cargo, {240, 215});
  ASSERT_TRUE(weld);
  std::vector<std::shared_ptr<Circle>> wheels;
  std::vector<JointPtr> springs;
  for (double x : {200.0, 280.0}) {
    auto w = newCircle(x, 250, 12, root.get());
    FixtureDef c = FixtureDef::circle(12);
    c.filter = car;
    c.friction = 3;
    addBody(*w, BodyType::Dynamic, {c});
    auto j = newWheelJoint(*body, *w, {x, 250}, {0, 1});
    ASSERT_TRUE(j);
    j->setSpring(15, 0.4);
    wheels.push_back(w);
    springs.push_back(j);
  }
  run(3);
  // Resting on the wheels: wheel centres one radius above the floor, the springs hardly compressed.
  for (auto& w : wheels) EXPECT_NEAR(w->y, 288, 1.0);
  for (auto& j : springs) EXPECT_LT(std::abs(j->jointTranslation()), 2.0);
  EXPECT_NEAR(wheels[1]->x - wheels[0]->x, 80, 0.5);
  // The remainder allows for an angle that has gone through whole turns.
  EXPECT_NEAR(std::fmod(body->rotation, 360), 0, 1.0);
  // The welded cargo kept its place on the body.
  double dx = cargo->x - body->x, dy = cargo->y - body->y;
  // The centres started 230 - 205 = 25 units apart. The distance stays the same when the car
  // tilts, which dy alone would not.
  EXPECT_NEAR(std::hypot(dx, dy), 25, 0.5);
  EXPECT_NEAR(cargo->rotation - body->rotation, 0, 0.5);
  // Removing the body takes its joints with it; removing them again is harmless.
  body->removeSelf();
  EXPECT_FALSE(weld->alive());
  for (auto& j : springs) EXPECT_FALSE(j->alive());
  weld->removeSelf();
  // The wheels outlive the body, but their joint lists must not keep the dead joints.
  EXPECT_TRUE(jointsOf(*wheels[0]).empty());
  run(0.5);
}

TEST_F(PhysicsTest, ChainsAreSolidFromTheirDocumentedSide) {
  // Holds tells whether a box dropped from above must stay on top. An open line is solid from one
  // side only, which depends on the direction it is drawn in; a closed loop holds the box
  // whichever way round its points run.
  struct Case {
    const char* what;
    FixtureDef def;
    bool holds;
  } cases[] = {
      {"line drawn left to right", FixtureDef::chain({-100, 0, 0, 5, 100, 0}), true},
      {"line drawn right to left", FixtureDef::chain({100, 0, 0, 5, -100, 0}), false},
      {"loop one way", FixtureDef::chain({-100, 0, 100, 0, 100, 50, -100, 50}, true), true},
      {"loop the other way", FixtureDef::chain({-100, 50, 100, 50, 100, 0, -100, 0}, true), true},
  };
  for (const auto& c : cases) {
    auto ground = newGroup(root.get());
    // Chain points are relative to the group, so the lines lie at about y = 200, and the box
    // starts 50 units above them.
    ground->x = 240;
    ground->y = 200;
    addBody(*ground, BodyType::Static, {c.def});
    auto box = newRect(240, 150, 20, 20, root.get());
    addBody(*box, BodyType::Dynamic);
    run(2);
    // A box that is held rests with its centre above 200. One that falls through drops 4.9 * 2 * 2
    // = 19.6 m, nearly 590 units, in the two seconds, so the outcomes cannot be confused.
    EXPECT_EQ(box->y < 200, c.holds) << c.what << " " << box->y;
    box->removeSelf();
    ground->removeSelf();
  }
}

TEST_F(PhysicsTest, CollisionListenersHearBeganAndEndedWithTheOtherObject) {
  physics::setGravity(0, 0);
  auto gate = newRect(200, 100, 10, 10, root.get());
  // The first shape is centred 50 units above the gate and spans y 45 to 55, out of reach of the
  // ball, which covers 95 to 105. Only the second lies in its path.
  FixtureDef first = FixtureDef::box(10, 10, 0, -50), second = FixtureDef::box(20, 20, 0, 0);
  // Sensors report contact without pushing back, so the ball flies through and both a beginning
  // and an end are heard.
  first.isSensor = second.isSensor = true;
  addBody(*gate, BodyType::Static, {first, second});
  auto ball = newCircle(100, 100, 5, root.get());
  addBody(*ball, BodyType::Dynamic, {FixtureDef::circle(5)});
  // In two seconds the ball goes 240 units, from x 100 to 340, well past the gate's second shape,
  // which ends at 210.
  bodyOf(*ball)->setLinearVelocity(120, 0);

  // Holds the fields of one event as raw pointers. They are used for comparing only, and ball and
  // gate live until the test ends.
  struct Heard {
    CollisionEvent::Phase phase;
    DisplayObject *target, *other;
    int self, otherElement;
  };
  std::vector<Heard> ballHeard, gateHeard;
  std::vector<std::set<DisplayObject*>> globalHeard;
  addCollisionListener(*ball, [&](const CollisionEvent& e) {
    ballHeard.push_back({e.phase, e.target.get(), e.other.get(), e.selfElement, e.otherElement});
  });
  addCollisionListener(*gate, [&](const CollisionEvent& e) {
    gateHeard.push_back({e.phase, e.target.get(), e.other.get(), e.selfElement, e.otherElement});
  });
  Subscription g = addGlobalCollisionListener([&](const CollisionEvent& e) {
    globalHeard.push_back({e.target.get(), e.other.get()});
  });
  run(2);
  ASSERT_EQ(ballHeard.size(), 2u);
  EXPECT_EQ(ballHeard[0].phase, CollisionEvent::Began);
  EXPECT_EQ(ballHeard[1].phase, CollisionEvent::Ended);
  for (const auto& h : ballHeard) {
    EXPECT_EQ(h.target, ball.get());
    EXPECT_EQ(h.other, gate.get());
    EXPECT_EQ(h.self, 1);
    EXPECT_EQ(h.otherElement, 2);  // it passed through the gate's second shape only
  }
  ASSERT_EQ(gateHeard.size(), 2u);
  EXPECT_EQ(gateHeard[0].other, ball.get());
  // Element numbers are given from the listener's side: for the gate its own shape is self, while
  // the ball's listener saw the same shape as otherElement.
  EXPECT_EQ(gateHeard[0].self, 2);
  // A global listener hears each contact phase once, not once for each of the two objects;
  // otherwise there would be four entries.
  ASSERT_EQ(globalHeard.size(), 2u);
  // A set is compared because either object may be the target of a global event.
  EXPECT_EQ(globalHeard[0], (std::set<DisplayObject*>{ball.get(), gate.get()}));
  // The listener writes to globalHeard by reference, so it is cancelled while that vector still
  // exists.
  g.cancel();
}

TEST_F(PhysicsTest, RemovingObjectsFromInsideAListenerIsSafe) {
  floorAt(300);
  std::vector<std::shared_ptr<Circle>> balls;
  for (int i = 0; i < 6; ++i) {
    auto b = newCircle(100 + 40 * i, 250, 10, root.get());
    addBody(*b, BodyType::Dynamic, {FixtureDef::circle(10)});
    balls.push_back(b);
  }
  // Every ball takes itself away when it lands and the last one also takes its neighbour, all
  // from inside the event dispatch, while events of the removed balls still wait in the queue.
  int heard = 0;
  for (size_t i = 0; i < balls.size(); ++i) {
    // The index is captured by value, because the loop variable is gone by the time the listener
    // runs.
    addCollisionListener(*balls[i], [&, i](const CollisionEvent& e) {
      ++heard;
      // An event whose other object has been removed in the meantime must not be delivered at all.
      EXPECT_FALSE(e.other->removed());
      e.target->removeSelf();
      if (i == balls.size() - 1) balls[i - 1]->removeSelf();
    });
  }
  run(2);
  // Five and not six: the last ball may remove its neighbour before that one has heard its own
  // landing.
  EXPECT_GE(heard, 5);
  for (auto& b : balls) {
    EXPECT_TRUE(b->removed());
    EXPECT_EQ(bodyOf(*b), nullptr);
  }
  run(0.5);
}

TEST_F(PhysicsTest, StoppingTheWorldFromAListenerDropsTheRestOfTheEvents) {
  floorAt(300);
  int heard = 0;
  for (int i = 0; i < 4; ++i) {
    auto b = newCircle(100 + 40 * i, 250, 10, root.get());
    addBody(*b, BodyType::Dynamic, {FixtureDef::circle(10)});
    addCollisionListener(*b, [&](const CollisionEvent&) {
      ++heard;
      physics::stop();
    });
  }
  // After the stop the loop goes on calling step, which has to do nothing without a world.
  run(2);
  // The four balls fall side by side from the same height, so their landings come together. The
  // first listener stops the world, and the events still waiting must be dropped.
  EXPECT_EQ(heard, 1);
  EXPECT_FALSE(physics::exists());
}

TEST_F(PhysicsTest, StopDestroysTheWorldAndLeavesObjectsInert) {
  auto box = newRect(100, 100, 20, 20, root.get());
  auto other = newRect(150, 100, 20, 20, root.get());
  addBody(*box, BodyType::Dynamic);
  addBody(*other, BodyType::Dynamic);
  auto j = newDistanceJoint(*box, *other, {100, 100}, {150, 100});
  ASSERT_TRUE(j);
  EXPECT_NEAR(j->length(), 50, 1e-3);
  run(0.5);
  double y = box->y;
  physics::stop();
  EXPECT_FALSE(physics::exists());
  EXPECT_FALSE(j->alive());
  EXPECT_EQ(bodyOf(*box), nullptr);
  // Stopping the world leaves the object where the last step had put it.
  EXPECT_DOUBLE_EQ(box->y, y);
  // Handles and objects may still be removed after their world has gone.
  j->removeSelf();
  box->removeSelf();
  physics::start();
  run(0.1);
  // The new world does not take over the old bodies, so the second box no longer falls.
  EXPECT_DOUBLE_EQ(other->y, y);
}

// Runs through the four ways in which a body can end and checks that a handle kept by the caller
// goes dead in each, together with the joint on it. Adding a body to an object that already has
// one counts among them, because the new body replaces the old.
TEST_F(PhysicsTest, AKeptBodyHandleGoesInertWhenItsBodyEnds) {
  struct Case {
    const char* how;
    std::function<void(const std::shared_ptr<Rect>&)> end;
  } cases[] = {
      {"object removed", [](const std::shared_ptr<Rect>& o) { o->removeSelf(); }},
      {"body removed", [](const std::shared_ptr<Rect>& o) { removeBody(*o); }},
      {"body replaced", [](const std::shared_ptr<Rect>& o) { addBody(*o, BodyType::Static); }},
      {"world stopped", [](const std::shared_ptr<Rect>&) { physics::stop(); }},
  };
  for (const auto& c : cases) {
    // Needed again in each round, and it must do no harm while a world is already running.
    physics::start();
    auto box = newRect(100, 100, 20, 20, root.get());
    auto other = newRect(150, 100, 20, 20, root.get());
    BodyPtr kept = addBody(*box, BodyType::Dynamic);
    addBody(*other, BodyType::Dynamic);
    ASSERT_TRUE(kept && kept->alive()) << c.how;
    EXPECT_EQ(kept->object(), box);
    auto joint = newPivotJoint(*box, *other, {125, 100});
    run(0.1);
    c.end(box);
    EXPECT_FALSE(kept->alive()) << c.how;
    EXPECT_FALSE(joint->alive()) << c.how;
    EXPECT_EQ(kept->object(), nullptr) << c.how;
    EXPECT_EQ(kept->b2(), nullptr) << c.how;
    // Every call on the kept handle does nothing; getters give neutral values.
    kept->setType(BodyType::Kinematic);
    kept->setLinearVelocity(100, 100);
    kept->setAngularVelocity(90);
    kept->applyTorque(10);
    kept->applyAngularImpulse(1);
    kept->applyLinearImpulse(1, 1, 100, 100);
    kept->applyForce(1, 1, 100, 100);
    kept->setBullet(true);
    kept->setGravityScale(2);
    kept->setLinearDamping(1);
    kept->setAngularDamping(1);
    kept->setFixedRotation(true);
    kept->setSleepingAllowed(false);
    kept->setAwake(true);
    kept->setActive(false);
    kept->setSensor(true);
    // Static is the neutral answer here: it is neither the Dynamic the body was made with nor the
    // Kinematic just asked for.
    EXPECT_EQ(kept->type(), BodyType::Static) << c.how;
    EXPECT_EQ(kept->fixtureCount(), 0) << c.how;
    EXPECT_EQ(kept->mass(), 0) << c.how;
    EXPECT_EQ(kept->linearVelocity().x, 0) << c.how;
    EXPECT_EQ(kept->angularVelocity(), 0) << c.how;
    EXPECT_FALSE(kept->isBullet() || kept->isAwake() || kept->isActive()) << c.how;
    // After the "world stopped" case there is no world left, so one is started before stepping on.
    physics::start();
    run(0.1);  // the world goes on without it
    if (!box->removed()) {
      BodyPtr now = bodyOf(*box);
      // The object has either no body now or a new one; the old handle must not come back in
      // either case.
      EXPECT_NE(now, kept) << c.how;
    }
    box->removeSelf();
    other->removeSelf();
  }
}

TEST_F(PhysicsTest, ASetterOfAnotherJointKindAssertsAndChangesNothing) {
  std::vector<std::string> failed;
  // The handler only records the message, so the test can go on after a failed assertion. The
  // former handler is kept and put back at the end.
  AssertHandler old =
      setAssertHandler([&](const std::string& what, const char*, int) { failed.push_back(what); });
  auto a = newRect(100, 100, 20, 20, root.get());
  auto b = newRect(130, 100, 20, 20, root.get());
  addBody(*a, BodyType::Dynamic);
  addBody(*b, BodyType::Dynamic);
  auto weld = newWeldJoint(*a, *b, {115, 100});
  ASSERT_TRUE(weld);
  // Motor speed, limits and length belong to other kinds of joint. Each call counts as one failed
  // assertion and must leave the weld's values at zero.
  weld->setMotorSpeed(90);
  weld->setLimits(-10, 10);
  weld->setLength(40);
  EXPECT_EQ(weld->motorSpeed(), 0);
  EXPECT_EQ(weld->upperLimit(), 0);
  // Where assertions are switched off nothing is recorded, but the setters still have to change
  // nothing.
  EXPECT_EQ(failed.size(), kAssertionsOn ? 3u : 0u);
  weld->setSpring(4, 0.5);  // a weld's own setter
  EXPECT_EQ(failed.size(), kAssertionsOn ? 3u : 0u);
  weld->removeSelf();
  // For a removed joint the call is ignored before its kind matters, so the count stays the same.
  weld->setMotorSpeed(90);  // a removed joint may be told anything
  EXPECT_EQ(failed.size(), kAssertionsOn ? 3u : 0u);
  // The recording handler refers to the local list failed, so it must be replaced before that list
  // goes away.
  setAssertHandler(std::move(old));
}

TEST_F(PhysicsTest, PauseStopsTheFrameStepButKeepsBodies) {
  auto box = newRect(100, 100, 20, 20, root.get());
  addBody(*box, BodyType::Dynamic);
  physics::pause();
  // Pausing is not stopping: the world still exists and the box keeps its body.
  EXPECT_FALSE(physics::isRunning());
  EXPECT_TRUE(physics::exists());
  EXPECT_NE(bodyOf(*box), nullptr);
  physics::start();
  EXPECT_TRUE(physics::isRunning());
}

// ---- Bad shapes ------------------------------------------------------------------------------

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The corners of a regular polygon with n points, as flat x, y pairs. The first corner is not
// repeated at the end: n = 4 and r = 10 give (10, 0), (0, 10), (-10, 0), (0, -10).
std::vector<double> circlePoints(int n, double r) {
  std::vector<double> xy;
  for (int i = 0; i < n; ++i) {
    xy.push_back(r * std::cos(i * 2 * M_PI / n));
    xy.push_back(r * std::sin(i * 2 * M_PI / n));
  }
  return xy;
}

// Adds up the sizes of the pieces whatever their winding, because signed areas of opposite
// windings would cancel out. The sum equals the outline's area only as long as the pieces do not
// overlap.
double piecesArea(const CheckedShape& s) {
  double a = 0;
  for (const auto& p : s.pieces) a += std::abs(signedArea(p));
  return a;
}

// Checks that each polygon piece has 3 to 8 corners, Box2D's default limit, and is convex. Other
// kinds of shape are passed over. A failed ASSERT leaves only this helper; the calling test goes
// on.
void expectBox2DReady(const CheckedShape& s) {
  for (const auto& p : s.pieces) {
    if (s.kind != ShapeKind::Polygon) continue;
    ASSERT_GE(p.size(), 3u);
    ASSERT_LE(p.size(), 8u);
    auto poly = Polygon::fromPoints(p);
    ASSERT_TRUE(poly);
    EXPECT_TRUE(poly->isConvex());
  }
}

TEST_F(PhysicsTest, BadShapesAreRepairedOrLeftOutWithADiagnostic) {
  // Expected outcome for one bad shape. Points that are NaN, infinite or far off are dropped, and
  // the square that remains has 10 * 10 = 100. The bow-tie also counts as the full square,
  // although its outline crosses itself. The L comes to 30 * 10 + 10 * 20 = 500.
  struct Case {
    const char* what;
    FixtureDef def;
    bool usable;
    size_t pieces;  // at most, when usable
    double area;    // when usable and a polygon; 0 = not checked
  } cases[] = {
      {"collinear points", FixtureDef::polygon({0, 0, 10, 10, 20, 20, 30, 30}), false, 0, 0},
      {"one point", FixtureDef::polygon({5, 5}), false, 0, 0},
      {"two points", FixtureDef::polygon({0, 0, 10, 0}), false, 0, 0},
      {"points closer than the world's tolerance",
       FixtureDef::polygon({0, 0, 0.05, 0, 0.05, 0.05, 0, 0.05}), false, 0, 0},
      {"NaN coordinate", FixtureDef::polygon({0, 0, kNaN, 3, 10, 0, 10, 10, 0, 10}), true, 1, 100},
      {"infinite coordinate", FixtureDef::polygon({0, 0, 10, 0, kInf, kInf, 10, 10, 0, 10}), true,
       1, 100},
      {"far-off point", FixtureDef::polygon({0, 0, 10, 0, 1e30, 5, 10, 10, 0, 10}), true, 1, 100},
      {"nearly flat sliver", FixtureDef::polygon({0, 0, 10, 0, 20, 0.00001}), false, 0, 0},
      {"all NaN", FixtureDef::polygon({kNaN, kNaN, kNaN, kNaN, kNaN, kNaN}), false, 0, 0},
      {"20 points", FixtureDef::polygon(circlePoints(20, 30)), true, 3, 0},
      {"bow-tie", FixtureDef::polygon({0, 0, 10, 10, 10, 0, 0, 10}), true, 1, 100},
      {"concave L", FixtureDef::polygon({0, 0, 30, 0, 30, 10, 10, 10, 10, 30, 0, 30}), true, 3,
       500},
      {"repeated points", FixtureDef::polygon({0, 0, 0, 0, 10, 0, 10, 0, 10, 10, 0, 10}), true, 1,
       100},
      {"odd coordinate count", FixtureDef::polygon({0, 0, 10, 0, 10, 10, 0, 10, 3}), true, 1, 100},
      {"zero radius", FixtureDef::circle(0), false, 0, 0},
      {"NaN radius", FixtureDef::circle(kNaN), false, 0, 0},
      {"box of zero width", FixtureDef::box(0, 10), false, 0, 0},
      {"box of NaN height", FixtureDef::box(10, kNaN), false, 0, 0},
      {"segment of one point", FixtureDef::segment(3, 3, 3, 3), false, 0, 0},
      {"chain with repeated points", FixtureDef::chain({0, 0, 0, 0, 10, 0, 10, 0, 20, 5}), true, 1,
       0},
      {"chain of one distinct point", FixtureDef::chain({4, 4, 4, 4, 4, 4}), false, 0, 0},
      {"loop closing on its first point",
       FixtureDef::chain({0, 0, 10, 0, 10, 10, 0, 10, 0, 0}, true), true, 1, 0},
      {"loop of two points", FixtureDef::chain({0, 0, 10, 0, 0, 0}, true), false, 0, 0},
  };
  for (const auto& c : cases) {
    CheckedShape s = checkShape(c.def);
    // A repaired shape carries a diagnostic as well, so an empty one means that the shape was
    // taken as given.
    EXPECT_FALSE(s.diagnostic.empty()) << c.what;
    EXPECT_EQ(s.usable(), c.usable) << c.what;
    if (c.usable) {
      EXPECT_GE(s.pieces.size(), 1u) << c.what;
      // The bound for 20 points follows from the corner limit: the outline falls into 18
      // triangles, and a piece of 8 corners holds 6 of them, which makes 3 pieces.
      EXPECT_LE(s.pieces.size(), c.pieces) << c.what;
      if (c.area > 0) {
        EXPECT_NEAR(piecesArea(s), c.area, 1e-6 * c.area) << c.what;
      }
      expectBox2DReady(s);
    }
    // None of them may reach the physics world in a form that stops the game.
    auto obj = newRect(100, 100, 10, 10, root.get());
    BodyPtr b = addBody(*obj, BodyType::Dynamic, {c.def});
    ASSERT_TRUE(b) << c.what;
    // The body is made in any case; an unusable shape just leaves it without fixtures.
    EXPECT_EQ(b->fixtureCount() > 0, c.usable) << c.what;
  }
  run(0.2);
}

TEST_F(PhysicsTest, ValidShapesPassWithoutDiagnostic) {
  for (const FixtureDef& d :
       {FixtureDef::box(10, 20, 3, 4, 30), FixtureDef::circle(5), FixtureDef::segment(0, 0, 50, 10),
        FixtureDef::polygon({0, 0, 10, 0, 10, 10}), FixtureDef::chain({0, 0, 10, 0, 20, 5})}) {
    CheckedShape s = checkShape(d);
    EXPECT_TRUE(s.usable());
    EXPECT_EQ(s.diagnostic, "");
  }
  // The 20-point circle keeps its whole area, split in convex pieces of at most 8 points.
  CheckedShape round = checkShape(FixtureDef::polygon(circlePoints(20, 30)));
  auto whole = Polygon::fromFlat(circlePoints(20, 30));
  // The relative tolerance allows for rounding only, so no piece may be lost here.
  EXPECT_NEAR(piecesArea(round), whole->area(), 1e-6 * whole->area());
}

TEST_F(PhysicsTest, ConcaveOutlinesSplitIntoConvexPiecesThatKeepTheirArea) {
  // The fixed seed gives the same outlines in every run, so the round number printed on a failure
  // is enough to find the outline again.
  std::mt19937 rng(5);
  // With at least 9 points, each outline has more corners than one piece may have and must be
  // split.
  std::uniform_int_distribution<int> count(9, 40);
  for (int round = 0; round < 100; ++round) {
    std::vector<double> xy;
    for (Point p : starOutline(rng, count(rng), 10, 60)) {
      xy.push_back(p.x);
      xy.push_back(p.y);
    }
    auto whole = Polygon::fromFlat(xy);
    // Outlines that Polygon refuses have no area to compare with and are skipped.
    if (!whole) continue;
    CheckedShape s = checkShape(FixtureDef::polygon(xy));
    ASSERT_TRUE(s.usable()) << round;
    expectBox2DReady(s);
    // Only slivers thinner than the world's tolerance may go.
    EXPECT_NEAR(piecesArea(s), whole->area(), 0.01 * whole->area()) << round;
    // Area may get lost with the slivers but must not grow: more would mean pieces that overlap or
    // reach outside the outline.
    EXPECT_LE(piecesArea(s), whole->area() * (1 + 1e-6)) << round;
  }
}

TEST_F(PhysicsTest, ExtremeNumbersNeverReachTheSolver) {
  floorAt(300);
  // Neither coordinate can be used for a body. Each is replaced by 0, and the object itself shows
  // that too.
  auto box = newRect(1e30, kNaN, 20, 20, root.get());
  FixtureDef heavy;
  heavy.density = 1e300;
  heavy.friction = -5;
  heavy.bounce = kInf;
  BodyDef def;
  def.linearDamping = -1;
  def.angularDamping = kNaN;
  def.vx = 1e300;
  def.angularVelocity = -1e300;
  BodyPtr body = addBody(*box, def, {heavy});
  ASSERT_TRUE(body);
  EXPECT_EQ(box->x, 0);
  EXPECT_EQ(box->y, 0);
  EXPECT_EQ(body->linearDamping(), 0);
  for (int i = 0; i < 30; ++i) {
    // These are repeated before each step, so that sums that build up over time are tested as well
    // as single values.
    body->applyTorque(1e300);
    body->applyAngularImpulse(-1e300);
    body->applyForce(1e300, -1e300, box->x, box->y);
    body->applyLinearImpulse(kNaN, 1, 0, 0);
    physics::step();
  }
  EXPECT_TRUE(std::isfinite(box->x) && std::isfinite(box->y) && std::isfinite(box->rotation));
  box->x = kInf;  // a place the body cannot go: it stays where it was
  physics::step();
  EXPECT_TRUE(std::isfinite(box->x));
  auto other = newRect(100, 100, 20, 20, root.get());
  addBody(*other, BodyType::Dynamic);
  // An anchor that is not a number gives no joint, and neither do two equal objects, so callers
  // have to check the result.
  EXPECT_FALSE(newPivotJoint(*box, *other, {kNaN, 0}));
  EXPECT_FALSE(newPivotJoint(*box, *box, {0, 0}));
  // The last argument is a ratio of 0, which a pulley cannot work with; it is replaced by 1.
  auto pulley = newPulleyJoint(*box, *other, {0, 0}, {100, 0}, {0, 0}, {100, 100}, 0);
  ASSERT_TRUE(pulley);
  EXPECT_DOUBLE_EQ(pulley->ratio(), 1);
  // An axis of zero length has no direction, yet a joint is still made.
  auto wheel = newWheelJoint(*box, *other, {100, 100}, {0, 0});
  ASSERT_TRUE(wheel);
  // The limits are given the wrong way round and must be put in order, which makes -20 the lower
  // one.
  wheel->setLimits(20, -20);
  EXPECT_NEAR(wheel->lowerLimit(), -20, 1e-4);
  wheel->setSpring(kInf, 0.5);
  physics::step();
  EXPECT_TRUE(std::isfinite(other->x) && std::isfinite(other->y));
  // A tiny shape far from its body's centre: centring its inertia in floats leaves nothing.
  auto far = newRect(0, 0, 10, 10, root.get());
  // The box is 1/30 m wide and sits 100 m from the origin. Its own share of the inertia is about
  // 2e-8 of mass times distance squared, less than a float can resolve, so the subtraction that
  // centres the inertia loses it.
  BodyPtr farBody = addBody(*far, BodyType::Dynamic, {FixtureDef::box(1, 1, 3000, 0)});
  ASSERT_TRUE(farBody);
  EXPECT_TRUE(farBody->isFixedRotation());
  // Box2D works the mass out anew when fixed rotation or the type changes, so each of these calls
  // could bring the unusable inertia back.
  farBody->setFixedRotation(false);
  farBody->setType(BodyType::Static);
  farBody->setType(BodyType::Dynamic);
  physics::step();
  EXPECT_TRUE(std::isfinite(far->x));
}

TEST_F(PhysicsTest, AnyAngleOrDensityKeepsTheBodyFinite) {
  floorAt(300);
  struct Case {
    const char* what;
    // The largest float is about 3.4e38 and the smallest normal one about 1.2e-38, so these values
    // do not survive a plain conversion.
    double rotation, density;
  } cases[] = {
      {"angle beyond float range", 1e39, 1},
      {"angle of 1e300 degrees", 1e300, 1},
      {"negative huge angle", -1e300, 1},
      {"density below float range", 0, 1e-40},
      {"density whose mass the least force sends to infinity", 0, 1e-30},
  };
  for (const auto& c : cases) {
    auto box = newRect(240, 280, 10, 10, root.get());
    box->rotation = c.rotation;
    FixtureDef f;
    f.density = c.density;
    BodyPtr b = addBody(*box, BodyType::Dynamic, {f});
    ASSERT_TRUE(b) << c.what;
    for (int i = 0; i < 30; ++i) {
      b->applyForce(1e12, -1e12, box->x, box->y);
      b->applyTorque(1e12);
      physics::step();
    }
    EXPECT_TRUE(std::isfinite(box->x) && std::isfinite(box->y) && std::isfinite(box->rotation))
        << c.what;
    // However small the density, a dynamic body must not end up without mass.
    EXPECT_GT(b->mass(), 0) << c.what;
    box->removeSelf();
  }
  // Many turns on, the body still shows the angle within its turn.
  physics::setGravity(0, 0);
  auto turned = newRect(100, 100, 10, 10, root.get());
  // That is 100000 full turns and 45 degrees. Floats of this size are 4 apart, so converting the
  // angle before taking the turns off would lose the 45 exactly.
  turned->rotation = 360e5 + 45;
  addBody(*turned, BodyType::Dynamic);
  physics::step();
  EXPECT_NEAR(std::fmod(turned->rotation, 360), 45, 1e-3);
}

TEST_F(PhysicsTest, RandomShapesNeverStopTheWorld) {
  // Whatever points come from data, bodies are made and the world steps on.
  std::mt19937 rng(7);
  // Every third shape takes its numbers from the tiny range, where points lie about as close
  // together as the world's tolerance.
  std::uniform_real_distribution<double> coord(-40, 40), tiny(-0.2, 0.2);
  // Counts from 0 to 24 include empty lists and single points, as well as more corners than one
  // polygon may have.
  std::uniform_int_distribution<int> count(0, 24), kind(0, 3);
  floorAt(300);
  for (int i = 0; i < 300; ++i) {
    std::vector<double> xy;
    int n = count(rng);
    bool small = i % 3 == 0;
    for (int k = 0; k < n; ++k) {
      double x = small ? tiny(rng) : coord(rng), y = small ? tiny(rng) : coord(rng);
      if (k % 5 == 4) {  // repeat or line up with the previous point
        // Here k is at least 4, so earlier points are there to read: the previous x is the last
        // entry but one and the previous y the last. Odd shapes repeat the point exactly, even
        // ones shift it by 1e-7.
        x = xy[xy.size() - 2];
        y = i % 2 ? xy.back() : xy.back() + 1e-7;
      }
      xy.push_back(x);
      xy.push_back(y);
    }
    FixtureDef d;
    switch (kind(rng)) {
      case 0:
        d = FixtureDef::polygon(xy);
        break;
      case 1:
        d = FixtureDef::chain(xy, i % 2);
        break;
      case 2:
        // With no points or a single one the list is too short, and the absent coordinates count
        // as 0.
        d = FixtureDef::segment(xy.size() > 0 ? xy[0] : 0, xy.size() > 1 ? xy[1] : 0,
                                xy.size() > 2 ? xy[2] : 0, xy.size() > 3 ? xy[3] : 0);
        break;
      default:
        // The sizes may be negative as well as tiny.
        d = FixtureDef::box(small ? tiny(rng) : coord(rng), small ? tiny(rng) : coord(rng));
    }
    // Far from the body's origin, the shapes are small against their distance.
    if (i % 7 == 0)
      for (size_t k = 0; k < d.points.size(); ++k) d.points[k] += 3000;
    // Each body on its own spot of a grid, touching its neighbours at most: 300 bodies piled on
    // one spot cost the time-of-impact solver most of the test's time and test nothing more.
    double x = 240 + (i % 20 - 10) * 90 + coord(rng) / 4, y = 100 - (i / 20) * 90 + coord(rng) / 4;
    auto obj = newRect(x, y, 10, 10, root.get());
    // Every fourth body is static, which makes 75 static and 225 dynamic. Each must be created,
    // even when its shape was left out.
    ASSERT_TRUE(addBody(*obj, i % 4 ? BodyType::Dynamic : BodyType::Static, {d}));
  }
  run(1);
  int moving = 0;
  for (const auto& c : root->children())
    if (BodyPtr b = bodyOf(*c); b && b->type() == BodyType::Dynamic && b->fixtureCount() > 0)
      moving += std::isfinite(c->x) && std::isfinite(c->y) ? 1 : 0;
  // Guards against a run in which nearly all shapes were refused, where the world would step on
  // without having been tested.
  EXPECT_GT(moving, 50);
}

}  // namespace
