// The driving screen on the game's own courses, driven through the headless script's keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/scene/scene.h"
#include "scenario.h"
#include "tests/driving/test_car.h"

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::string> carFiles() {
  const fs::path dir = fs::temp_directory_path() / ("grumbcar_car_" + std::to_string(::getpid()));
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

// With GRUMBCAR_SHOT_DIR set the screenshots are kept there, for a person to look at.
void keepShot(const std::string& path) {
  const char* dir = std::getenv("GRUMBCAR_SHOT_DIR");
  if (!dir || path.empty()) return;
  fs::create_directories(dir);
  fs::copy_file(path, fs::path(dir) / fs::path(path).filename(),
                fs::copy_options::overwrite_existing);
}

eng::ObjectPtr carBody(const Scenario& game) {
  auto car = std::dynamic_pointer_cast<eng::Group>(game.find("car"));
  if (!car) return nullptr;
  for (const eng::ObjectPtr& part : car->children())
    if (part->fields.value("typeName", std::string()) == "car") return part;
  return nullptr;
}

class RealCourse : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(RealCourse, KeysDriveTheCarAlongTheRoadOfLevelOne) {
  Scenario::Options o;
  o.windowW = GetParam().first;
  o.windowH = GetParam().second;
  o.files = carFiles();
  Scenario game(o);
  ASSERT_TRUE(game.waitForScene("scene.home"));
  eng::SceneOptions entry;
  entry.params = {{"roadID", 1}, {"trainID", 1}};
  eng::gotoScene("scene.playing", entry);
  ASSERT_TRUE(game.waitForScene("scene.playing"));
  game.wait(1000);
  eng::ObjectPtr body = carBody(game);
  ASSERT_NE(body, nullptr);
  const std::string size = std::to_string(o.windowW) + "x" + std::to_string(o.windowH);
  keepShot(game.shot("real_course_start_" + size + ".png"));
  const double startX = body->x, startY = body->y;
  ASSERT_TRUE(game.run("key right down\nwait 3000\nkey right up\nwait 500"));
  keepShot(game.shot("real_course_driven_" + size + ".png"));
  EXPECT_GT(body->x, startX + 100);
  // Still on the road: neither fallen through it nor thrown off.
  EXPECT_LT(std::abs(body->y - startY), 150);
  EXPECT_TRUE(game.printed("File found: trainShape_1"));
}

// Drawing a big window in software is slow: the other sizes run when screenshots are asked for.
std::vector<std::pair<int, int>> windows() {
  if (!std::getenv("GRUMBCAR_SHOT_DIR")) return {{960, 640}};
  return {{1024, 768}, {1280, 720}, {2400, 1080}};
}
INSTANTIATE_TEST_SUITE_P(Windows, RealCourse, ::testing::ValuesIn(windows()));

}  // namespace
