// The user guide's pictures: every screen at 1280 x 720, as a child meets it, taken with the
// game's own cars, kept at half size. Runs only when GRUMBCAR_SCREENSHOTS names the folder to
// write them into (scripts/screenshots.sh); each step checks it reached its screen first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/media/picture.h"
#include "engine/scene/scene.h"
#include "game/scene/helper/car_pictures.h"
#include "game/scene/status/win.h"
#include "reference_designs.h"
#include "tests/scenario/scenario.h"

namespace fs = std::filesystem;

namespace {

::testing::AssertionResult tapCentre(Scenario& game, const eng::DisplayObject& o) {
  const eng::Point p = centreOf(o);
  return game.tap(p.x, p.y);
}

}  // namespace

TEST(Screenshots, EveryScreenAt1280x720) {
  const char* dir = std::getenv("GRUMBCAR_SCREENSHOTS");
  if (!dir || !*dir) GTEST_SKIP() << "set GRUMBCAR_SCREENSHOTS to a folder to take them";
  fs::create_directories(dir);
  auto keep = [&](Scenario& game, const std::string& name) {
    const std::string taken = game.shot(name + ".png");
    ASSERT_FALSE(taken.empty()) << name;
    // Half size keeps the guide light and still shows every button clearly.
    auto pixels = eng::loadPixels(taken);
    ASSERT_TRUE(pixels) << name;
    const std::string png = encodePNG(scaledPixels(*pixels, 0.5));
    ASSERT_FALSE(png.empty()) << name;
    std::ofstream(fs::path(dir) / (name + ".png"), std::ios::binary) << png;
  };

  Scenario::Options o;
  o.windowW = 1280;
  o.windowH = 720;
  o.files = referenceDesignFiles();  // three cars already in the gallery
  Scenario game(o);
  ASSERT_TRUE(game.waitForScene("scene.home"));
  game.wait(1500);
  keep(game, "home");

  ASSERT_TRUE(game.tap("drawEntry"));
  ASSERT_TRUE(game.waitForScene("scene.course"));
  game.wait(500);
  keep(game, "picker");

  eng::gotoScene("scene.draw", {eng::SceneEffect::None, 0, {{"courseId", 4}}});
  ASSERT_TRUE(game.waitForScene("scene.draw"));
  game.wait(500);
  ASSERT_TRUE(game.run("drag 1 170 130 310 130 600\ndrag 1 160 160 320 160 600\nwait 300"));
  keep(game, "designer");
  ASSERT_TRUE(makeReferenceDesign(game, 0));
  game.wait(500);
  keep(game, "level_select");

  ASSERT_TRUE(game.tap("level_cell1"));
  ASSERT_TRUE(game.waitForScene("scene.playing"));
  ASSERT_TRUE(game.waitFor([&] { return game.find("play_frame") != nullptr; }));
  ASSERT_TRUE(game.run("wait 200\ndown 1 380 250\nwait 6000"));
  keep(game, "driving");
  // Level 1 has no hazard: holding forward all the way wins it.
  ASSERT_TRUE(game.run("wait 64000\nup 1 380 250\nwait 3000"));
  ASSERT_TRUE(game.waitFor([&] { return game.find("winOverlay") != nullptr; }, 20000));
  game.wait(3500);
  keep(game, "win");

  auto win = std::dynamic_pointer_cast<WinOverlay>(game.find("winOverlay"));
  ASSERT_TRUE(win && win->win_home);
  ASSERT_TRUE(tapCentre(game, *win->win_home));
  ASSERT_TRUE(game.waitForScene("scene.level"));
  ASSERT_TRUE(game.tap("level_home"));
  ASSERT_TRUE(game.waitForScene("scene.gallery"));
  game.wait(500);
  keep(game, "gallery");

  ASSERT_TRUE(game.tap("gallery_home"));
  ASSERT_TRUE(game.waitForScene("scene.home"));
  ASSERT_TRUE(game.tap("caution"));
  ASSERT_TRUE(game.waitFor([&] { return game.find("calc_panel") != nullptr; }));
  game.wait(600);
  keep(game, "gate");
}
