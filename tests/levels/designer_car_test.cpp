// A car painted and saved through the designer in this very run is driven from level select to
// the house of level 1 with the course's own solution: the win, its stars and the stored best.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/scene/scene.h"
#include "game/globals.h"
#include "game/scene/data/game.h"
#include "game/scene/status/win.h"
#include "reference_designs.h"
#include "tests/scenario/scenario.h"

namespace {

TEST(DesignerCar, ASavedCarDrivesFromLevelSelectToTheHouseOfLevelOne) {
  Scenario game;
  ASSERT_TRUE(game.waitForScene("scene.home"));
  eng::gotoScene("scene.draw", {eng::SceneEffect::None, 0, {{"courseId", 4}}});
  ASSERT_TRUE(makeReferenceDesign(game, 0));
  const nlohmann::json cars = nlohmann::json::parse(game.readDoc("car_list.data"));
  ASSERT_EQ(cars.size(), 1u);
  EXPECT_EQ(cars[0]["head"]["name"], "g4");

  ASSERT_TRUE(game.tap("level_cell1"));
  ASSERT_TRUE(game.waitForScene("scene.playing"));
  EXPECT_EQ(Game->trainID, 1);
  ASSERT_TRUE(game.waitFor([&] { return game.find("play_frame") != nullptr; }));
  game.wait(200);  // the run begins 100 ms after the screen was built
  const std::string shapeFile = cars[0]["train"]["GridShapesFile"];
  EXPECT_TRUE(game.printed("File found: " + shapeFile));

  // Level 1 has no hazard: holding forward all the way wins it.
  ASSERT_TRUE(game.run("down 1 380 250\nwait 64000\nup 1 380 250\nwait 3000"));
  ASSERT_TRUE(game.waitFor([&] { return game.find("winOverlay") != nullptr; }, 5000))
      << "the car did not reach the house";
  auto win = std::dynamic_pointer_cast<WinOverlay>(game.find("winOverlay"));
  ASSERT_NE(win, nullptr);
  EXPECT_NE(win->carPicture, nullptr) << "the win shows the child's own car";
  game.wait(3000);  // the frame slides in, then the stars are revealed and stored
  int shown = 0;
  for (const eng::ObjectPtr& s : win->starsList) shown += s->alpha > 0.5;
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(nlohmann::json::parse(game.readDoc("level_stars.data")), nlohmann::json::array({3}));
}

}  // namespace
