// One context owns what a run of the game keeps: a second run in the same process starts clean.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/runtime/runtime.h"
#include "engine/scene/scene.h"
#include "game/globals.h"
#include "game/scene/data/game.h"
#include "game/startup.h"

namespace fs = std::filesystem;

TEST(GameContext, RunningTheGameTwiceStartsCleanAndFreesTheFirstRun) {
  fs::path dir = fs::temp_directory_path() / ("grumbcar_context_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    eng::RunOptions o;
    o.headless = true;
    o.softwareRenderer = true;
    o.docsDir = (dir / ("docs" + std::to_string(run))).string();
    o.resourceDir = GRUMBCAR_RES_DIR;
    o.maxFrames = 200;  // past the logo page and the cross-fade to home
    ASSERT_TRUE(eng::init(o));
    eng::run([] {
      startGame();
      // What the first run changes must not reach the second.
      EXPECT_FALSE(GameInfo.contains("left by the first run"));
      EXPECT_EQ(Game->coursePage, 1);
      GameInfo["left by the first run"] = true;
      Game->coursePage = 7;
      testMode = true;
    });
    EXPECT_EQ(eng::currentSceneName(), "scene.home");
    GameContext& c = gameContext();
    EXPECT_EQ(Game, c.game.get());
    EXPECT_EQ(saveData, c.saveData.get());
    EXPECT_EQ(Image, c.image.get());
    EXPECT_EQ(mySoundLoader, c.soundLoader.get());
    eng::shutdown();
    // The end of the run frees everything its context held.
    EXPECT_FALSE(c.game || c.saveData || c.sound || c.soundLoader || c.image);
    EXPECT_EQ(Game, nullptr);
    EXPECT_EQ(saveData, nullptr);
    EXPECT_EQ(mySound, nullptr);
    EXPECT_EQ(mySoundLoader, nullptr);
    EXPECT_EQ(Image, nullptr);
  }
  fs::remove_all(dir);
}
