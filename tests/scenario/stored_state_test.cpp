// Start-up with stored files of the wrong shape: the game starts from the defaults and keeps them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/runtime/runtime.h"
#include "game/globals.h"
#include "game/startup.h"

namespace fs = std::filesystem;

// Each case stores one file, starts and stops the game on it, then checks the globals left behind.
// A file whose top level has the wrong JSON type must leave a .damaged file beside the defaults. A
// single bad field must not cost the rest: {"isMusic": "no", "coursePage": 3} still gives page 3.
TEST(StoredState, FilesOfTheWrongShapeAreKeptAsideAndTheDefaultsUsed) {
  struct Case {
    const char* file;
    const char* text;
    bool keptAside;
    int coursePage;  // what the settings hold afterwards
  };
  const Case cases[] = {
      {"car_list.data", R"({"car": 1})", true, 1},
      {"level_stars.data", "7", true, 1},
      {"use.data", R"([true, 1, 0])", true, 1},
      {"use.data", R"({"isMusic": "no", "coursePage": 3})", false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.text);
    fs::path dir = fs::temp_directory_path() / ("grumbcar_stored_" + std::to_string(::getpid()));
    // The cases share one path, and a failed ASSERT skips the removal at the end, so leftovers are
    // cleared first.
    fs::remove_all(dir);
    fs::create_directories(dir / "docs");
    std::ofstream(dir / "docs" / c.file) << c.text;
    eng::RunOptions o;
    o.headless = true;
    o.softwareRenderer = true;
    o.docsDir = (dir / "docs").string();
    o.resourceDir = GRUMBCAR_RES_DIR;
    o.maxFrames = 2;
    ASSERT_TRUE(eng::init(o));
    eng::run(startGame);
    eng::shutdown();
    EXPECT_TRUE(TrainList.is_array());
    EXPECT_TRUE(level_stars.is_array());
    ASSERT_TRUE(GameInfo.is_object());
    EXPECT_TRUE(GameInfo["isMusic"].is_boolean());
    EXPECT_EQ(GameInfo["coursePage"], c.coursePage);
    EXPECT_TRUE(GameInfo["saveCount"].is_number());
    EXPECT_EQ(fs::exists(dir / "docs" / (std::string(c.file) + ".damaged")), c.keptAside);
    fs::remove_all(dir);
  }
}
