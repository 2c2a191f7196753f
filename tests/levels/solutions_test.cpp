// The solution of a course, played as a child gives it (touches on the screen's halves), with a
// car whose whole canvas is painted: the run reaches the house in time for three stars.
#include <fstream>
#include <sstream>

#include "game/levels/level_config.h"
#include "game/scene/status/win.h"
#include "tests/driving/playing_fixture.h"

namespace {

namespace fs = std::filesystem;

class Solutions : public PlayingTest {
 protected:
  void SetUp() override {
    PlayingTest::SetUp();
    // The game's own courses instead of the driving tests' small ones.
    const fs::path levels = dir_ / "res" / "Levels";
    fs::remove_all(levels);
    fs::create_directory_symlink(fs::path(GRUMBCAR_RES_DIR) / "Levels", levels);
    // Every cell of the canvas painted, the game's own wheels, no sticker.
    nlohmann::json params = nlohmann::json::array();
    for (int x = -230; x < 230; x += 10)
      for (int y = -130; y < 130; y += 10)
        params.push_back({{"bounce", 0},
                          {"isSensor", false},
                          {"filter", {{"groupIndex", -1}}},
                          {"shape", {x, y + 10, x, y, x + 10, y, x + 10, y + 10}}});
    auto wheel = [](double ratio) {
      return nlohmann::json{{"width", 80},
                            {"height", 80},
                            {"offsetWheelRatio", ratio},
                            {"params", {{"filter", {{"groupIndex", -1}}}}}};
    };
    const nlohmann::json shape = {
        {"head",
         {{"shapeMsg", {{"offsetX", 0}, {"offsetY", 0}, {"params", params}}},
          {"wheel1", wheel(0.32)},
          {"wheel2", wheel(0.32)},
          {"paster", nlohmann::json::array()}}}};
    std::ofstream(dir_ / "docs" / "trainShape_1") << shape.dump();
  }

  // Plays the solution's touches; false when a line is not one of down, up and wait.
  bool play(const std::string& file) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream ss(line);
      std::string op;
      ss >> op;
      if (op == "wait") {
        double ms = 0;
        ss >> ms;
        for (double t = 0; t < ms && !winOverlay() && !failed(); t += 1000.0 / 60) frames(1);
      } else if (op == "down" || op == "up") {
        int id = 0;
        double x = 0, y = 0;
        ss >> id >> x >> y;
        eng::injectTouch(op == "down" ? eng::Phase::Began : eng::Phase::Ended, id, x, y);
      } else {
        return false;
      }
    }
    return true;
  }
  static WinOverlay* winOverlay() { return dynamic_cast<WinOverlay*>(named("winOverlay")); }
  static bool failed() { return Game->stoped && !winOverlay(); }
};

TEST_F(Solutions, TheFirstLevelsAreWonWithThreeStars) {
  for (int level : {1, 2, 8, 10, 12}) {
    SCOPED_TRACE(level);
    char name[64];
    std::snprintf(name, sizeof name, "/level%02d.solution", level);
    enter(level);
    ASSERT_TRUE(play(std::string(GRUMBCAR_LEVEL_DESCRIPTIONS) + name));
    ASSERT_NE(winOverlay(), nullptr) << "the run did not reach the house";
    const auto stored = saveData->load("level_stars.data");
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)[level - 1], 3);
  }
}

}  // namespace
