// A window made wider or taller while the game runs: the menu screens are laid out again for the
// new shape, so their backgrounds reach the new edges; the driving screen keeps its run.
#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "engine/scene/scene.h"
#include "game/globals.h"
#include "game/scene/helper/menu_parts.h"
#include "menu_fixture.h"
#include "scenario.h"

namespace {

// Each test starts a Scenario with one car, goes to a screen, resizes the window and compares
// object handles taken before and after. On the menu screens a new handle under the same name
// proves a rebuild; on the driving screen the old handle must not be removed. Both also expect
// realW to follow eng::metrics().
struct Shape {
  int w, h;
};

}  // namespace

TEST(WindowResize, MenuScreensAreLaidOutAgainForTheNewShape) {
  Scenario::Options o;
  addCars(o.files, 1);
  Scenario game(o);
  ASSERT_TRUE(game.waitForScene("scene.home"));
  // Neighbouring shapes differ, as do the last and first, so the second scene also begins with a
  // real change, from 960x640 to 1280x540.
  const Shape shapes[] = {{1280, 540}, {800, 800}, {960, 640}};
  for (const char* scene : {"scene.home", "scene.level"}) {
    SCOPED_TRACE(scene);
    eng::gotoScene(scene, {eng::SceneEffect::None, 0, {{"trainID", 1}}});
    ASSERT_TRUE(game.waitForScene(scene));
    for (const Shape& s : shapes) {
      SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
      // scene is a plain char pointer, so the std::string makes this compare text, not addresses.
      eng::ObjectPtr before =
          game.find(scene == std::string("scene.home") ? "scene_fast_bkg" : "scene_bkg");
      ASSERT_NE(before, nullptr);
      eng::setWindowSize(s.w, s.h);
      game.wait(100);
      EXPECT_EQ(game.scene(), scene);
      EXPECT_DOUBLE_EQ(realW, eng::metrics().realW);
      EXPECT_DOUBLE_EQ(realH, eng::metrics().realH);
      eng::ObjectPtr after = game.find(before->name);
      ASSERT_NE(after, nullptr);
      EXPECT_NE(after, before) << "the screen was built again";
      EXPECT_NEAR(shownWidth(*after), realW, 1);
      EXPECT_NEAR(shownHeight(*after), realH, 1);
      // The id must be null exactly when the scene is not scene.level.
      EXPECT_EQ(game.field("level_cell1", "id").is_null(), scene != std::string("scene.level"));
    }
  }
}

TEST(WindowResize, TheDrivingScreenKeepsItsRunThroughAResize) {
  Scenario::Options o;
  addCars(o.files, 1);
  Scenario game(o);
  ASSERT_TRUE(game.waitForScene("scene.home"));
  eng::gotoScene("scene.playing", {eng::SceneEffect::None, 0, {{"roadID", 1}, {"trainID", 1}}});
  ASSERT_TRUE(game.waitForScene("scene.playing"));
  game.wait(500);
  // Taken before the resize: a lookup afterwards could find a rebuilt button and hide a restart.
  eng::ObjectPtr pause = game.find("pauseButton");
  ASSERT_NE(pause, nullptr);
  eng::setWindowSize(1280, 540);
  game.wait(100);
  EXPECT_EQ(game.scene(), "scene.playing");
  EXPECT_FALSE(pause->removed()) << "the run goes on on the same screen";
  EXPECT_DOUBLE_EQ(realW, eng::metrics().realW);
}
