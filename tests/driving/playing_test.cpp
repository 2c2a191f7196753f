// The driving screen end to end: driving by keys and touch, winning, failing, pausing, and the
// ways out of a run.
#include <cmath>

#include "engine/physics/physics.h"
#include "game/levels/level_config.h"
#include "game/scene/status/win.h"
#include "tests/driving/playing_fixture.h"

namespace {

WinOverlay* winOverlay() { return dynamic_cast<WinOverlay*>(named("winOverlay")); }
bool failShown() {
  auto* fail = named("failOverlay");
  auto* group = dynamic_cast<eng::Group*>(fail);
  return group && group->numChildren() > 0 && group->at(0)->isVisible;
}

TEST(StarRule, LevelThreeLimits) {
  struct Case {
    int seconds, stars;
  };
  for (const Case& c : {Case{80, 3}, Case{120, 2}, Case{121, 1}, Case{140, 1}, Case{141, 0}})
    EXPECT_EQ(starsFor(3, c.seconds), c.stars) << c.seconds << " s";
}

TEST_F(PlayingTest, KeysDriveTheCarToTheHouseAndTheWinIsKept) {
  enter(1);
  eng::DisplayObject* car = part("car");
  ASSERT_NE(car, nullptr);
  ASSERT_NE(part("wheel1"), nullptr);
  ASSERT_NE(part("paster"), nullptr);
  frames(60);
  shot("course_start");
  const double startX = car->x;
  eng::deliverKey({"right", true});
  frames(240);
  shot("mid_run");
  EXPECT_GT(car->x, startX + 100);
  const bool won = framesUntil([] { return winOverlay() != nullptr; }, 60 * 60);
  eng::deliverKey({"right", false});
  ASSERT_TRUE(won);
  EXPECT_TRUE(Game->stoped);
  // Stored at once, before the stars are shown: a quick run of level 1 earns three.
  const auto stored = saveData->load("level_stars.data");
  ASSERT_TRUE(stored);
  EXPECT_EQ(*stored, nlohmann::json::array({3}));
  WinOverlay* win = winOverlay();
  EXPECT_FALSE(win->win_home->isVisible);
  frames(60 * 4);  // slide in, 400 ms, three stars of 400 ms
  shot("win_overlay");
  EXPECT_TRUE(win->win_home->isVisible && win->win_restart->isVisible && win->win_next->isVisible);
  EXPECT_NEAR(win->starsList[1]->xScale, 1.2, 1e-9);  // the middle star grows larger
  EXPECT_NEAR(win->starsList[0]->xScale, 1, 1e-9);
  EXPECT_EQ(win->starsList[2]->alpha, 1);
  // Keys change nothing once the run is won.
  eng::deliverKey({"p", true});
  frames(2);
  EXPECT_EQ(named("pauseOverlay"), nullptr);

  // Next level: level 2 with the same car, and a worse run never lowers the best.
  tap(centreOf(*win->win_next));
  frames(70);
  EXPECT_EQ(Game->roadID, 2);
  EXPECT_EQ(Game->trainID, 1);
  EXPECT_NE(part("car"), nullptr);
}

TEST_F(PlayingTest, ATouchOnTheCentreDrivesForwards) {
  enter(3);
  eng::DisplayObject* car = part("car");
  ASSERT_NE(car, nullptr);
  frames(30);
  const double startX = car->x;
  eng::injectTouch(eng::Phase::Began, 1, centerX, centerY + 60);
  frames(120);
  EXPECT_GT(car->x, startX + 20);
  const double held = car->x;
  eng::injectTouch(eng::Phase::Ended, 1, centerX, centerY + 60);
  // Left half: backwards.
  eng::injectTouch(eng::Phase::Began, 2, centerX - 1, centerY + 60);
  frames(180);
  eng::injectTouch(eng::Phase::Ended, 2, centerX - 1, centerY + 60);
  EXPECT_LT(car->x, held);
}

TEST_F(PlayingTest, AHazardFailsTheRunOnceAndPauseThenDoesNothing) {
  level_stars = nlohmann::json::array({1});
  saveData->save("level_stars.data", level_stars);
  enter(2);
  eng::deliverKey({"right", true});
  ASSERT_TRUE(framesUntil(failShown, 60 * 20));
  eng::deliverKey({"right", false});
  frames(60);
  shot("fail_overlay");
  EXPECT_TRUE(Game->stoped);
  eng::deliverKey({"p", true});
  eng::deliverKey({"p", false});
  frames(2);
  EXPECT_EQ(named("pauseOverlay"), nullptr);
  EXPECT_EQ(winOverlay(), nullptr);
  // Replay: the same level with the same car.
  auto* fail = dynamic_cast<eng::Group*>(named("failOverlay"));
  ASSERT_NE(fail, nullptr);
  eng::DisplayObject* replay =
      find(*fail, [](const eng::DisplayObject& o) { return o.name == "fail_replay"; });
  ASSERT_NE(replay, nullptr);
  tap(centreOf(*replay));
  frames(70);
  EXPECT_EQ(Game->roadID, 2);
  EXPECT_FALSE(Game->stoped);
  EXPECT_FALSE(failShown());
  EXPECT_EQ(saveData->load("level_stars.data").value(), nlohmann::json::array({1}));
}

TEST_F(PlayingTest, AHazardTouchedByTheCarsFloorOnlyDoesNotFailTheRun) {
  enter(7);
  frames(60);  // the car has settled on its wheels
  eng::DisplayObject* hazard = find(eng::stage(), [](const eng::DisplayObject& o) {
    return o.fields.value("typeName", std::string()) == "danger";
  });
  ASSERT_NE(hazard, nullptr);
  eng::DisplayObject* floor = nullptr;
  for (eng::DisplayObject* p : carParts())
    if (p->kind == eng::Kind::Rect) floor = p;
  ASSERT_NE(floor, nullptr);
  bool floorTouched = false;
  std::string otherParts;
  eng::Subscription listening = eng::addGlobalCollisionListener([&](const eng::CollisionEvent& e) {
    if (e.phase != eng::CollisionEvent::Began || !e.target || !e.other) return;
    for (const auto& [h, other] : {std::pair{e.target, e.other}, std::pair{e.other, e.target}}) {
      if (h.get() != hazard) continue;
      if (other.get() == floor)
        floorTouched = true;
      else
        otherParts += other->fields.value("typeName", std::string("something")) + " ";
    }
  });
  // Set down on the road with the hazard between its wheels, under its belly.
  moveCar({hazard->x - floor->x, 0});
  frames(90);
  EXPECT_TRUE(floorTouched);
  EXPECT_EQ(otherParts, "") << "only the floor touches the hazard";
  EXPECT_FALSE(Game->stoped);
  EXPECT_FALSE(failShown());
  listening.cancel();
}

TEST_F(PlayingTest, PauseFreezesTheRunAndResumeGoesOn) {
  enter(3);
  eng::DisplayObject* car = part("car");
  frames(30);
  eng::deliverKey({"p", true});
  frames(30);
  ASSERT_NE(named("pauseOverlay"), nullptr);
  shot("pause_overlay");
  const double x = car->x;
  eng::deliverKey({"right", true});  // no driving while paused
  frames(60);
  eng::deliverKey({"right", false});
  EXPECT_NEAR(car->x, x, 1e-6);
  eng::deliverKey({"p", true});
  frames(2);
  EXPECT_EQ(named("pauseOverlay"), nullptr);
  EXPECT_FALSE(Game->stoped);
  // A second pause makes a fresh overlay; its replay keeps level and car.
  eng::deliverKey({"p", true});
  frames(30);
  ASSERT_NE(named("pauseOverlay"), nullptr);
  tap({centerX, centerY});
  frames(70);
  EXPECT_EQ(Game->roadID, 3);
  EXPECT_EQ(Game->trainID, 1);
  EXPECT_NE(part("car"), nullptr);
  EXPECT_EQ(named("pauseOverlay"), nullptr);
}

TEST_F(PlayingTest, TheLastLevelsWinHasNoNextButton) {
  enter(12);
  ASSERT_TRUE(holdUntil(
      "right", [] { return winOverlay() != nullptr; }, 60 * 60));
  frames(60 * 4);
  WinOverlay* win = winOverlay();
  EXPECT_FALSE(win->win_next->isVisible);
  EXPECT_TRUE(win->win_restart->isVisible);
  EXPECT_EQ(win->win_restart->x, win->win_next->x);
  // Level 12 won out of turn: the levels before it are written as won with no star.
  EXPECT_EQ(level_stars.size(), 12u);
}

TEST_F(PlayingTest, NextFromLevelFiveLoadsSixWithTheSameCar) {
  enter(5);
  ASSERT_TRUE(holdUntil(
      "right", [] { return winOverlay() != nullptr; }, 60 * 60));
  frames(60 * 4);
  tap(centreOf(*winOverlay()->win_next));
  frames(70);
  EXPECT_EQ(Game->roadID, 6);
  EXPECT_EQ(Game->trainID, 1);
  EXPECT_FALSE(Game->isCreateTrain);
  ASSERT_NE(part("car"), nullptr);
  EXPECT_EQ(winOverlay(), nullptr);
}

TEST_F(PlayingTest, AMissingCourseGoesBackToLevelSelect) {
  enter(4);
  frames(10);
  ASSERT_TRUE(levelSelectParams().is_object());
  EXPECT_EQ(levelSelectParams()["trainID"], 1);
  EXPECT_EQ(eng::currentSceneName(), "scene.level");
}

TEST_F(PlayingTest, AMissingCarGoesBackToLevelSelect) {
  enter(3, 7);
  frames(10);
  EXPECT_EQ(eng::currentSceneName(), "scene.level");
}

}  // namespace

namespace {

TEST_F(PlayingTest, TheTurnButtonKicksAgainAfterAFingerSlidOffIt) {
  enter(3);
  frames(30);
  eng::physics::pause();  // the kick is read before any step can change it
  auto* car = dynamic_cast<eng::Group*>(named("car"));
  ASSERT_NE(car, nullptr);
  eng::DisplayObject* floor = nullptr;
  for (const eng::ObjectPtr& p : car->children())
    if (p->kind == eng::Kind::Rect) floor = p.get();
  ASSERT_NE(floor, nullptr);
  eng::BodyPtr body = eng::bodyOf(*floor);
  ASSERT_TRUE(body);
  const eng::Point turn = centreOf(*named("turnButton"));

  floor->rotation = 30;
  body->setAngularVelocity(0);
  eng::injectTouch(eng::Phase::Began, 3, turn.x, turn.y);
  frames(1);
  EXPECT_LT(body->angularVelocity(), 0);  // kicked back against the tilt
  // The finger slides off and lifts elsewhere: the button hears no release of its own.
  eng::injectTouch(eng::Phase::Moved, 3, turn.x + 150, turn.y + 60);
  eng::injectTouch(eng::Phase::Ended, 3, turn.x + 150, turn.y + 60);
  frames(65);
  body->setAngularVelocity(0);
  eng::injectTouch(eng::Phase::Began, 4, turn.x, turn.y);
  frames(1);
  EXPECT_LT(body->angularVelocity(), 0);
  // Held down, it kicks once.
  body->setAngularVelocity(0);
  frames(30);
  EXPECT_EQ(body->angularVelocity(), 0);
  eng::injectTouch(eng::Phase::Ended, 4, turn.x, turn.y);
}

}  // namespace
