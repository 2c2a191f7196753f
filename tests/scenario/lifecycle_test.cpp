// The settings follow suspend and exit; the back key never ends the game on Android.
#include <gtest/gtest.h>

#include "game/globals.h"
#include "game/scene/data/game.h"
#include "game/startup.h"
#include "scenario.h"

namespace {

// Changes one setting in memory, plays the script and returns what use.data holds afterwards,
// which shows whether the script caused a save.
nlohmann::json runWithMusicOff(const std::string& script) {
  Scenario::Options o;
  o.startup = [] {
    // The change comes after startGame(), so only a later save can carry it into the file.
    startGame();
    GameInfo["isMusic"] = false;
  };
  Scenario game(o);
  EXPECT_TRUE(game.run(script));
  // The game must have ended before the file is read, or a save made on exit would be missed.
  game.finish();
  return nlohmann::json::parse(game.readDoc("use.data"), nullptr, false);
}

}  // namespace

TEST(Lifecycle, SuspendStoresTheSettingsAndAKillLosesThem) {
  EXPECT_EQ(runWithMusicOff("wait 100\nsuspend\nwait 50\nresume\nwait 50\n")["isMusic"], false);
  // With neither suspend nor exit the file still says true, so the change is lost.
  EXPECT_EQ(runWithMusicOff("wait 200\n")["isMusic"], true);
  EXPECT_EQ(runWithMusicOff("wait 100\nexit\n")["isMusic"], false);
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
  // Compares only the number of children, so things that move between the two dumps don't matter.
  EXPECT_EQ(before["children"].size(), after["children"].size());
}

TEST(Lifecycle, EachStartOfTheEngineShowsItsOwnLogoPageAndReachesHome) {
  // The second round runs in the same process and would show state left over from the first.
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("start " + std::to_string(run));
    Scenario game;
    // Fetched before the wait: holding the pointer keeps the page readable after it leaves the
    // screen, so removed() can be asked.
    eng::ObjectPtr logo = game.find("logo_page");
    EXPECT_TRUE(logo != nullptr);
    EXPECT_TRUE(game.waitForScene("scene.home", 4000));
    EXPECT_TRUE(logo && logo->removed());
  }
}

TEST(Lifecycle, ResumeCallsTheRegisteredCallbackOnlyOnAndroid) {
  for (const char* platform : {"Android", "Linux"}) {
    SCOPED_TRACE(platform);
    int calls = 0;
    Scenario::Options o;
    o.platform = platform;
    o.startup = [&calls] {
      startGame();
      // Like the designer's callback, which leaves the screen that registered it.
      Game->onSuspend([&calls, screen = std::string(64, 'd')] {
        Game->onResume();
        // Reads the capture after onResume() has returned. Its 64 characters exceed the usual
        // in-object string buffer and live on the heap, so the call counts only if the closure's
        // data is still intact.
        calls += screen.size() == 64;
      });
    };
    Scenario game(o);
    EXPECT_TRUE(game.run("wait 100\nsuspend\nresume\nwait 50\n"));
    game.finish();
    EXPECT_EQ(calls, std::string(platform) == "Android" ? 1 : 0);
  }
}
