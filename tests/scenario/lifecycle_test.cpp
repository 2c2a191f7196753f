// The settings follow suspend and exit; the back key never ends the game on Android.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/runtime/runtime.h"
#include "engine/scene/scene.h"
#include "game/globals.h"
#include "game/scene/data/game.h"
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

TEST(Lifecycle, EachStartOfTheEngineShowsItsOwnLogoPageAndReachesHome) {
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("start " + std::to_string(run));
    fs::path dir = fs::temp_directory_path() /
                   ("grumbcar_restart_" + std::to_string(run) + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    eng::RunOptions o;
    o.headless = true;
    o.softwareRenderer = true;
    o.docsDir = (dir / "docs").string();
    o.resourceDir = GRUMBCAR_RES_DIR;
    o.maxFrames = 200;  // past the logo's fade and the cross-fade to home
    ASSERT_TRUE(eng::init(o));
    bool logoShown = false;
    eng::run([&] {
      startGame();
      for (const auto& child : eng::stage().children()) {
        logoShown = logoShown || (child->name == "logo_page" && !child->removed());
      }
    });
    std::string scene = eng::currentSceneName();
    eng::shutdown();
    fs::remove_all(dir);
    EXPECT_TRUE(logoShown);
    EXPECT_EQ(scene, "scene.home");
  }
}

TEST(Lifecycle, ResumeCallsTheRegisteredCallbackOnlyOnAndroid) {
  for (const char* platform : {"Android", "Linux"}) {
    SCOPED_TRACE(platform);
    fs::path dir = fs::temp_directory_path() /
                   (std::string("grumbcar_resume_") + platform + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "script.txt") << "wait 100\nsuspend\nresume\nwait 50\n";
    eng::RunOptions o;
    o.headless = true;
    o.softwareRenderer = true;
    o.docsDir = (dir / "docs").string();
    o.scriptFile = (dir / "script.txt").string();
    o.resourceDir = GRUMBCAR_RES_DIR;
    o.platformName = platform;
    ASSERT_TRUE(eng::init(o));
    int calls = 0;
    eng::run([&] {
      startGame();
      // Like the designer's callback, which leaves the screen that registered it.
      Game->onSuspend([&calls, screen = std::string(64, 'd')] {
        Game->onResume();
        calls += screen.size() == 64;
      });
    });
    eng::shutdown();
    fs::remove_all(dir);
    EXPECT_EQ(calls, std::string(platform) == "Android" ? 1 : 0);
  }
}
