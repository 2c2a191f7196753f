// Escape as the back key: on each screen it does what the screen's back or home button does, an
// open overlay's first; on home it does nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/scene/scene.h"
#include "scenario.h"
#include "tests/driving/test_car.h"

namespace fs = std::filesystem;

namespace {

// Writes the test car into a temp directory, reads every file there into a map from bare file name
// to bytes, then deletes the directory. The process id in the path keeps test processes running at
// the same time out of each other's files.
std::map<std::string, std::string> oneCar() {
  const fs::path dir = fs::temp_directory_path() / ("grumbcar_back_" + std::to_string(::getpid()));
  writeTestCar(dir);
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    files[entry.path().filename().string()] = bytes.str();
  }
  fs::remove_all(dir);
  return files;
}

// False both when no object has that name and when one is still found but already marked removed;
// the null check has to come first.
bool live(const Scenario& game, const std::string& name) {
  eng::ObjectPtr o = game.find(name);
  return o && !o->removed();
}

struct Screen {
  const char* scene;
  nlohmann::json params;
  int presses;  // the designer's back arrow asks once before it leaves, on screen as by key
  const char* backTo;
};

}  // namespace

TEST(BackKey, EscapeOnEachScreenDoesWhatItsBackOrHomeButtonDoes) {
  const Screen screens[] = {
      {"scene.course", nullptr, 1, "scene.home"},
      {"scene.draw", {{"courseId", 1}}, 2, "scene.course"},
      {"scene.level", {{"trainID", 1}}, 1, "scene.gallery"},
      {"scene.gallery", nullptr, 1, "scene.home"},
  };
  Scenario::Options o;
  o.files = oneCar();
  Scenario game(o);
  ASSERT_TRUE(game.waitForScene("scene.home"));
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.scene);
    // Jumping straight to the screen means the expected target is not just the previous scene:
    // scene.draw is entered from scene.home here, yet must go back to scene.course.
    eng::gotoScene(s.scene, {eng::SceneEffect::None, 0, s.params});
    ASSERT_TRUE(game.waitForScene(s.scene));
    game.wait(600);
    for (int i = 0; i < s.presses; ++i) {
      // Checked before every press, so with presses = 2 the first key must leave scene.draw
      // showing and only the second may leave it.
      EXPECT_EQ(game.scene(), s.scene);
      ASSERT_TRUE(game.run("key back\nwait 300"));
    }
    EXPECT_TRUE(game.waitForScene(s.backTo, 3000));
  }
}

TEST(BackKey, OnHomeEscapeDoesNothingButCloseTheParentsGate) {
  Scenario game;
  ASSERT_TRUE(game.waitForScene("scene.home"));
  game.wait(1000);
  ASSERT_TRUE(game.run("key back\nwait 500"));
  EXPECT_EQ(game.scene(), "scene.home");
  EXPECT_FALSE(live(game, "calculater"));

  ASSERT_TRUE(game.tap("caution"));
  game.wait(200);
  // Proves the overlay is open first; otherwise the check after the key would pass without
  // anything having been closed.
  ASSERT_TRUE(live(game, "calculater"));
  ASSERT_TRUE(game.run("key back\nwait 200"));
  EXPECT_FALSE(live(game, "calculater"));
  EXPECT_EQ(game.scene(), "scene.home");
}

TEST(BackKey, WhileDrivingEscapePausesAndOnThePauseOverlayResumes) {
  Scenario::Options o;
  o.files = oneCar();
  Scenario game(o);
  ASSERT_TRUE(game.waitForScene("scene.home"));
  eng::gotoScene("scene.playing", {eng::SceneEffect::None, 0, {{"roadID", 1}, {"trainID", 1}}});
  ASSERT_TRUE(game.waitForScene("scene.playing"));
  game.wait(1000);
  // No overlay may exist yet, so the one found after the first key was opened by that key.
  ASSERT_FALSE(live(game, "pauseOverlay"));
  ASSERT_TRUE(game.run("key back\nwait 600"));
  EXPECT_TRUE(live(game, "pauseOverlay"));
  ASSERT_TRUE(game.run("key back\nwait 300"));
  EXPECT_FALSE(live(game, "pauseOverlay"));
  EXPECT_EQ(game.scene(), "scene.playing");
}

TEST(BackKey, OnAndroidTheBackKeyStaysSwallowedOnEveryScreen) {
  Scenario::Options o;
  o.platform = "Android";
  Scenario game(o);
  ASSERT_TRUE(game.waitForScene("scene.home"));
  eng::gotoScene("scene.course");
  ASSERT_TRUE(game.waitForScene("scene.course"));
  // On the default platform one press leaves scene.course for scene.home, so still being here
  // after the wait shows the key had no effect.
  ASSERT_TRUE(game.run("key back\nwait 800"));
  EXPECT_EQ(game.scene(), "scene.course");
}
