// The physics world inside the frame loop: one step a frame while running, events after the step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/runtime/events.h"
#include "engine/runtime/runtime.h"
#include "tests/engine/engine_fixture.h"

namespace {

// Drives physics through the frame loop instead of calling the step itself: each test puts objects
// on the stage, gives them bodies, calls frames() and reads back where the objects ended up. A
// world that has not been started, or is paused, keeps its bodies but moves nothing. The listener
// tests record what they hear in locals captured by reference and check those once the frames have
// run.
class PhysicsFrames : public EngineTest {
 protected:
  // The base fixture is set up first and drawing is switched off after it. EndOfARunEndsTheWorld
  // calls this a second time to begin a new run, so it has to work again after eng::shutdown().
  void SetUp() override {
    EngineTest::SetUp();
    eng::setDrawingEnabled(false);
  }
};

TEST_F(PhysicsFrames, RunsOneStepAFrameOnlyWhileStarted) {
  eng::physics::setGravity(0, 0);
  auto ball = eng::newCircle(0, 100, 5, &eng::stage());
  eng::addBody(*ball, eng::BodyType::Dynamic, {eng::FixtureDef::circle(5)});
  eng::bodyOf(*ball)->setLinearVelocity(60, 0);
  frames(30);
  EXPECT_DOUBLE_EQ(ball->x, 0);  // made but not started: no steps
  eng::physics::start();
  frames(30);
  EXPECT_NEAR(ball->x, 30, 0.1);  // 30 steps of 1/60 s at 60 units/s
  eng::physics::pause();
  frames(30);
  EXPECT_NEAR(ball->x, 30, 0.1);
  eng::physics::start();
  frames(30);
  EXPECT_NEAR(ball->x, 60, 0.1);
}

TEST_F(PhysicsFrames, CollisionEventsComeAfterTheStepWithObjectsSynced) {
  eng::physics::start();
  eng::FixtureDef dull;
  dull.bounce = 0;
  auto floor = eng::newRect(240, 310, 480, 20, &eng::stage());
  eng::addBody(*floor, eng::BodyType::Static, {dull});
  auto box = eng::newRect(240, 250, 20, 20, &eng::stage());
  eng::addBody(*box, eng::BodyType::Dynamic, {dull});
  double yAtBegan = 0;
  int began = 0;
  eng::addCollisionListener(*box, [&](const eng::CollisionEvent& e) {
    if (e.phase != eng::CollisionEvent::Began) return;
    ++began;
    yAtBegan = e.target->y;
    EXPECT_EQ(e.other, floor);
  });
  frames(120);
  EXPECT_EQ(began, 1);
  // The floor's top edge is at 310 - 10 = 300, so the 20-high box rests with its centre at 290. It
  // started at 250, so a y above 285 shows the place of contact, not the start.
  EXPECT_GT(yAtBegan, 285);  // the object already shows where the touching step left the body
}

TEST_F(PhysicsFrames, LateFrameListenersSeeTheFramesStepAndCollisionsBeforeDrawing) {
  eng::physics::start();
  eng::FixtureDef dull;
  dull.bounce = 0;
  auto floor = eng::newRect(240, 310, 480, 20, &eng::stage());
  eng::addBody(*floor, eng::BodyType::Static, {dull});
  auto box = eng::newRect(240, 250, 20, 20, &eng::stage());
  eng::BodyPtr body = eng::addBody(*box, eng::BodyType::Dynamic, {dull});
  std::vector<std::string> order;
  double yLate = 0, bodyLate = 0;
  eng::addEnterFrame([&](double) { order.push_back("enterFrame"); });
  eng::addCollisionListener(*box, [&](const eng::CollisionEvent& e) {
    if (e.phase == eng::CollisionEvent::Began) order.push_back("collision");
  });
  eng::addLateFrame([&](double t) {
    EXPECT_DOUBLE_EQ(t, eng::nowMs());
    order.push_back("lateFrame");
    yLate = box->y;
    bodyLate = body->worldCenter().y;
  });
  bool touched = false;
  for (int i = 0; i < 120 && !touched; ++i) {
    order.clear();
    frames(1);
    ASSERT_GT(order.size(), 1u);
    EXPECT_EQ(order.front(), "enterFrame");
    EXPECT_EQ(order.back(), "lateFrame");
    EXPECT_NEAR(yLate, bodyLate, 1e-3);  // this frame's position, not the last one's
    // A frame without contact leaves exactly two entries, so a third can only come from the
    // collision listener, and it ends the loop.
    touched = order.size() > 2;
  }
  EXPECT_EQ(order, (std::vector<std::string>{"enterFrame", "collision", "lateFrame"}));
}

TEST_F(PhysicsFrames, EndOfARunEndsTheWorld) {
  eng::physics::start();
  eng::physics::setGravity(0, 32.34);
  auto box = eng::newRect(240, 250, 20, 20, &eng::stage());
  eng::addBody(*box, eng::BodyType::Dynamic);
  eng::shutdown();
  EXPECT_FALSE(eng::physics::exists());
  EXPECT_EQ(eng::bodyOf(*box), nullptr);
  EXPECT_DOUBLE_EQ(eng::physics::gravity().y, 9.8f);
  // A fatal failure inside SetUp() would return only from SetUp() itself; the wrapper makes it end
  // this test too.
  ASSERT_NO_FATAL_FAILURE(SetUp());
  eng::physics::start();
  auto again = eng::newRect(240, 100, 20, 20, &eng::stage());
  eng::addBody(*again, eng::BodyType::Dynamic);
  frames(10);
  EXPECT_GT(again->y, 100);  // the new run steps its new world
}

}  // namespace
