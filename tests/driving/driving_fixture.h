// A headless engine on the game's built resources, with the image and sound catalogues.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/sound_registry.h"
#include "engine/runtime/runtime.h"
#include "game/config.h"
#include "game/globals.h"
#include "game/scene/data/data_manager.h"
#include "game/scene/data/game.h"
#include "game/scene/helper/image.h"
#include "game/scene/helper/sound_list.h"
#include "tests/driving/run_objects.h"

// Gives each test a fresh headless engine that reads the built resources and keeps its saves in a
// temporary directory named after the process id, so test processes running side by side do not
// share them. SetUp starts the engine and audio first, then the run's objects, the screen metrics
// and the image catalogue. Time moves only when a test calls frames().
class DrivingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    docs_ =
        std::filesystem::temp_directory_path() / ("grumbcar_driving_" + std::to_string(::getpid()));
    std::filesystem::remove_all(docs_);
    std::filesystem::create_directories(docs_);
    eng::RunOptions o;
    o.headless = true;
    o.softwareRenderer = true;
    o.resourceDir = GRUMBCAR_RES_DIR;
    o.docsDir = docs_.string();
    // A failure here returns from SetUp and skips the test body, but TearDown still runs.
    ASSERT_TRUE(eng::init(o));
    eng::setDrawingEnabled(false);  // what is drawn is looked at in screenshots, not here
    eng::audio::init();
    openRunObjects();
    setScreenMetrics();
    openImageCatalogue();
  }

  void TearDown() override {
    eng::shutdown();
    closeGameContext();
    std::filesystem::remove_all(docs_);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) eng::stepFrame();
  }

  std::filesystem::path docs_;
};
