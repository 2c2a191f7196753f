// The home screen through real touches: test mode, the gallery button, the back key.
#include <gtest/gtest.h>

#include "menus_run.h"

namespace {

std::string taps(const std::string& xy, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "tap " + xy + "\nwait 50\n";
  return s;
}

}  // namespace

TEST(Home, TenReleasesOfTheTestButtonSwitchTestModeOnAndTheFarBackdropStartsAgain) {
  // The test button sits in the bottom right corner; the far hills span the lower screen.
  const std::string test = "468 308";
  MenuRun nine = runMenus("home_nine", std::string(kToHome) + taps(test, 9) + "tap 60 250\n" +
                                           taps(test, 1) + "dump d.json\n");
  ASSERT_EQ(nine.status, 0) << nine.out;
  EXPECT_EQ(nine.out.find("test mode is on"), std::string::npos) << nine.out;

  MenuRun ten = runMenus("home_ten", std::string(kToHome) + taps(test, 9) + "tap 60 250\n" +
                                         taps(test, 10) + "dump d.json\n");
  ASSERT_EQ(ten.status, 0) << ten.out;
  EXPECT_NE(ten.out.find("test mode is on ...... "), std::string::npos) << ten.out;
  const nlohmann::json tree = ten.dump("d.json");
  EXPECT_EQ(tree.value("scene", ""), "scene.home");
  EXPECT_FALSE(shown(tree, "raceEntry")) << "no car is stored";
}

TEST(Home, GalleryButtonShowsOnceACarIsStoredAndCoverCarsDrive) {
  MenuRun run = runMenus("home_car",
                         "wait 5900\ndump d.json\nkey back\n"
                         "wait 100\ndump after_back.json\n",
                         [](const std::filesystem::path& docs) {
                           writeJson(docs / "car_list.data",
                                     nlohmann::json::array({writeCar(docs, 1766500000)}));
                         },
                         {"--platform", "Android"});
  ASSERT_EQ(run.status, 0) << run.out;
  const nlohmann::json tree = run.dump("d.json");
  EXPECT_TRUE(shown(tree, "raceEntry"));
  std::vector<const nlohmann::json*> cars = nodes(tree, "cover_car");
  ASSERT_EQ(cars.size(), 3u);
  // Almost three seconds after they start left of the screen, cars are driving over the hill.
  int onScreen = 0;
  for (const nlohmann::json* c : cars) onScreen += (*c)["bounds"]["xMin"].get<double>() > 0;
  EXPECT_GE(onScreen, 1);
  // The back key changes nothing on Android: the game stays on its cover.
  EXPECT_EQ(run.dump("after_back.json").value("scene", ""), "scene.home");
}
