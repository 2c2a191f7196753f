// The home screen through real touches: test mode, the gallery button, the cover cars, the back
// key.
#include <gtest/gtest.h>

#include "game/globals.h"
#include "menu_fixture.h"
#include "scenario.h"

TEST(Home, TenReleasesOfTheTestButtonSwitchTestModeOnAndTheFarBackdropStartsAgain) {
  Scenario game(smallScreen());
  ASSERT_TRUE(game.waitForScene("scene.home"));
  EXPECT_EQ(game.find("raceEntry")->isVisible, false) << "no car is stored";
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(game.tap("testModeButton"));
  // A touch on the far hills starts the count again.
  ASSERT_TRUE(game.tap(60, 250));
  ASSERT_TRUE(game.tap("testModeButton"));
  game.wait(50);
  EXPECT_FALSE(testMode);
  EXPECT_FALSE(game.printed("test mode is on"));
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(game.tap("testModeButton"));
  EXPECT_FALSE(testMode);
  ASSERT_TRUE(game.tap("testModeButton"));
  game.wait(50);
  EXPECT_TRUE(testMode);
  EXPECT_TRUE(game.printed("test mode is on ...... "));
  EXPECT_EQ(game.scene(), "scene.home");
}

TEST(Home, GalleryButtonShowsOnceACarIsStoredAndCoverCarsDrive) {
  Scenario::Options o = smallScreen();
  o.platform = "Android";
  addCars(o.files, 1);
  Scenario game(o);
  ASSERT_TRUE(game.waitForScene("scene.home"));
  EXPECT_TRUE(game.find("raceEntry")->isVisible);
  // The cars start left of the screen half a second in and drive onto it.
  game.wait(3000);
  int onScreen = 0, cars = 0;
  for (const auto& o : game.find("scene.home")->as<eng::Group>()->children()) {
    if (o->name != "cover_car") continue;
    ++cars;
    onScreen += o->contentBounds().xMin > 0;
  }
  EXPECT_EQ(cars, 3);
  EXPECT_GE(onScreen, 1);
  // The back key changes nothing on Android: the game stays on its cover.
  ASSERT_TRUE(game.run("key back"));
  game.wait(100);
  EXPECT_EQ(game.scene(), "scene.home");
}

TEST(Home, StartBeforeTheCarsAppearLeavesCleanlyForThePicker) {
  Scenario game(smallScreen());
  ASSERT_TRUE(game.waitForScene("scene.home"));
  ASSERT_TRUE(game.tap("drawEntry"));
  ASSERT_TRUE(game.waitForScene("scene.course"));
  game.wait(1000);
  EXPECT_EQ(game.find("cover_car"), nullptr);
}
