// The settings follow suspend and exit; the back key never ends the game on Android.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/runtime/runtime.h"
#include "game/globals.h"
#include "game/startup.h"
#include "scenario.h"

namespace fs = std::filesystem;

namespace {

nlohmann::json runWithMusicOff(const std::string& name, const std::string& script) {
  fs::path dir =
      fs::temp_directory_path() / ("grumbcar_life_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "script.txt") << script;
  eng::RunOptions o;
  o.headless = true;
  o.softwareRenderer = true;
  o.docsDir = (dir / "docs").string();
  o.scriptFile = (dir / "script.txt").string();
  o.resourceDir = GRUMBCAR_RES_DIR;
  EXPECT_TRUE(eng::init(o));
  eng::run([] {
    startGame();
    GameInfo["isMusic"] = false;
  });
  eng::shutdown();
  std::ifstream in(dir / "docs" / "use.data");
  return nlohmann::json::parse(in, nullptr, false);
}

}  // namespace

TEST(Lifecycle, SuspendStoresTheSettingsAndAKillLosesThem) {
  EXPECT_EQ(runWithMusicOff("suspend", "wait 100\nsuspend\nwait 50\nresume\nwait 50\n")["isMusic"],
            false);
  EXPECT_EQ(runWithMusicOff("killed", "wait 200\n")["isMusic"], true);
  EXPECT_EQ(runWithMusicOff("exit", "wait 100\nexit\n")["isMusic"], false);
}

TEST(Lifecycle, BackKeyOnAndroidChangesNothing) {
  ScenarioRun run = runScenario("android_back",
                                "wait 3000\n"
                                "dump before.json\n"
                                "key back\n"
                                "wait 500\n"
                                "dump after.json\n",
                                {"--platform", "Android"});
  ASSERT_EQ(run.status, 0) << run.out;
  nlohmann::json before = run.dump("before.json"), after = run.dump("after.json");
  EXPECT_EQ(before.value("scene", ""), "scene.home");
  EXPECT_EQ(after.value("scene", ""), "scene.home");
  EXPECT_EQ(before["children"].size(), after["children"].size());
}
