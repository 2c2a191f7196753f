// First launch on an empty documents folder, through the real game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "scenario.h"

namespace fs = std::filesystem;

namespace {

// Parsing runs with exceptions off, so a missing or malformed file gives a discarded value that
// equals none of the expected ones: the comparison fails instead of throwing.
nlohmann::json readJson(const fs::path& p) {
  std::ifstream in(p);
  return nlohmann::json::parse(in, nullptr, false);
}

// A result of -1 means that the page is gone or has no alpha. It lies outside the 0 to 1 the fade
// runs through, so it can't pass for a real reading.
double logoAlpha(const ScenarioRun& run, const std::string& dump) {
  nlohmann::json tree = run.dump(dump);
  const nlohmann::json* page = findNode(tree, "logo_page");
  return page ? page->value("alpha", -1.0) : -1.0;
}

}  // namespace

TEST(FirstLaunch, CreatesDefaultsThenShowsTheLogoThenFadesToHome) {
  // A dump is taken when its frame is drawn and the script goes on with the next frame, so these
  // land on the frames at 2050, 2066.7, 2533.3 and 2550 ms.
  ScenarioRun run = runScenario("first_launch",
                                "wait 2050\n"
                                "dump fade_starts.json\n"
                                "dump one_frame_in.json\n"
                                "wait 450\n"
                                "dump last_frame.json\n"
                                "dump faded.json\n"
                                "wait 300\n"
                                "dump after.json\n");
  ASSERT_EQ(run.status, 0) << run.out;

  const fs::path docs = fs::path(run.dir) / "docs";
  EXPECT_EQ(readJson(docs / "car_list.data"), nlohmann::json::array());
  EXPECT_EQ(readJson(docs / "level_stars.data"), nlohmann::json::array());
  // This comparison takes no account of member order, which is why the raw text is checked
  // separately below.
  EXPECT_EQ(readJson(docs / "use.data"), (nlohmann::json{{"isMusic", true},
                                                         {"coursePage", 1},
                                                         {"saveCount", 0},
                                                         {"soundEffects", true},
                                                         {"volume", 1.0},
                                                         {"windowFullscreen", false},
                                                         {"windowWidth", 960},
                                                         {"windowHeight", 640}}));
  // The members older games wrote come first, as they always did; the newer ones follow them.
  std::ifstream written(docs / "use.data");
  const std::string text((std::istreambuf_iterator<char>(written)), {});
  // Calling rfind with position 0 and comparing with 0 tests for a prefix.
  EXPECT_EQ(text.rfind(R"({"coursePage":1,"isMusic":true,"saveCount":0,)", 0), 0u) << text;

  size_t home = run.out.find("scene: scene.home");
  ASSERT_NE(home, std::string::npos) << run.out;
  // Each file must first be reported missing, then found once its defaults are written, and both
  // before the home scene starts. The message is matched letter for letter, its spelling included.
  for (const std::string file : {"car_list.data", "level_stars.data", "use.data"}) {
    size_t missing = run.out.find("File dos not exist: " + file + "\n");
    size_t found = run.out.find("File found: " + file + "\n");
    ASSERT_NE(missing, std::string::npos) << file << "\n" << run.out;
    EXPECT_LT(missing, found);
    EXPECT_LT(found, home);
  }

  // The first frame needs a run of its own, because the script above lets 2050 ms pass before its
  // first dump.
  ScenarioRun firstFrame = runScenario("first_frame", "dump first_frame.json\n");
  const nlohmann::json first = firstFrame.dump("first_frame.json");
  const nlohmann::json* page = findNode(first, "logo_page");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->value("alpha", -1.0), 1.0);
  EXPECT_NE(findNode(*page, "logo"), nullptr);
  // The fallback "?" differs from the expected empty name, so a dump without a scene member fails
  // here.
  EXPECT_EQ(first.value("scene", "?"), "");
  EXPECT_NEAR(logoAlpha(run, "fade_starts.json"), 1.0, 1e-9);
  // The fade lasts 500 ms from 2050 and a frame is 16.67 ms, so one frame in the alpha is 1 -
  // 0.0333 = 0.9667. At 2533.3 ms one frame is left, which gives 0.0333.
  EXPECT_NEAR(logoAlpha(run, "one_frame_in.json"), 1.0 - (1000.0 / 60) / 500, 1e-3);
  EXPECT_NEAR(logoAlpha(run, "last_frame.json"), (1000.0 / 60) / 500, 1e-3);
  // At 2550 ms the page must have left the tree, not merely be at alpha 0.
  EXPECT_EQ(findNode(run.dump("faded.json"), "logo_page"), nullptr);
  EXPECT_EQ(findNode(run.dump("after.json"), "logo_page"), nullptr);
  EXPECT_EQ(run.dump("after.json").value("scene", ""), "scene.home");
}

TEST(FirstLaunch, MalformedScriptLineStopsTheRun) {
  ScenarioRun run = runScenario("bad_script", "wait 100\njump 3 4\n");
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.out.find("script line 2: \"jump 3 4\""), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("scene:"), std::string::npos) << run.out;
}
