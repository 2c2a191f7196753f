// A headless engine with the game's real pictures, the image catalogue and the game state, a
// documents folder and a resource folder of its own for course documents.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"
#include "game/config.h"
#include "game/globals.h"
#include "game/norvale/helpers/nv_plist.h"
#include "game/norvale/helpers/px_document_loader.h"
#include "game/scene/data/game.h"
#include "game/scene/helper/image.h"

// Boots a headless, software-rendered engine before each test and takes it down afterwards, over a
// temporary folder named by process id so that parallel runs stay apart. SetUp makes the folders
// before the engine starts, fills the globals Image and Game, and leaves the physics world started
// but paused, so a test that wants motion starts it again. windowW and windowH are read in SetUp,
// so another size must be set before it runs.
class CarCourseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("grumbcar_car_course_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "docs");
    std::filesystem::create_directories(dir_ / "course" / "Levels");
    eng::RunOptions o;
    o.headless = true;
    o.softwareRenderer = true;
    o.windowW = windowW;
    o.windowH = windowH;
    o.resourceDir = GRUMBCAR_RES_DIR;
    o.docsDir = (dir_ / "docs").string();
    ASSERT_TRUE(eng::init(o));
    setScreenMetrics();
    previousSink_ = nv_setPrintSink([this](const std::string& l) { lines.push_back(l); });
    Image = new ImageCatalogue();
    Image->initImageSheetMsg();
    Game = new GameState();
    Game->init();
    eng::physics::start();
    eng::physics::pause();
  }
  void TearDown() override {
    // The sink captures this fixture, so the former one goes back before the fixture and its lines
    // are gone.
    nv_setPrintSink(std::move(previousSink_));
    eng::shutdown();
    delete Image;
    delete Game;
    Image = nullptr;
    Game = nullptr;
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path docs() const { return dir_ / "docs"; }
  std::filesystem::path courseFolder() const { return dir_ / "course"; }

  int windowW = 960, windowH = 640;
  std::filesystem::path dir_;
  std::vector<std::string> lines;  // what the level runtime printed

 private:
  NVPrintSink previousSink_;
};
