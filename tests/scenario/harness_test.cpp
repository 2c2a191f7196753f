// The scenario harness itself: finding, touching and reading nodes of the running game.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/display/display_object.h"
#include "engine/input/touch.h"
#include "engine/runtime/runtime.h"
#include "scenario.h"

namespace fs = std::filesystem;

namespace {

// A square on top of the home screen that records the touches it takes in its fields.
void addProbe() {
  auto probe = eng::newRect(100, 100, 40, 40, &eng::stage());
  probe->name = "probe";
  probe->fields["taps"] = 0;
  // Only there to be left out: the dump further down must list taps and lastPhase but not this
  // nested object.
  probe->fields["record"] = nlohmann::json{{"kept", "out of dumps"}};
  // The probe owns its listener, so capturing a shared pointer would make a cycle that keeps the
  // probe alive for good.
  std::weak_ptr<eng::DisplayObject> weak = probe;
  probe->addTouchListener([weak](const eng::TouchEvent& e) {
    auto self = weak.lock();
    if (!self) return false;
    // The focus is taken per touch id when the touch begins and given back when it ends, so one
    // gesture's phases stay with the probe.
    if (e.phase == eng::Phase::Began) eng::setFocus(self.get(), e.id);
    if (e.phase == eng::Phase::Moved) self->x = e.x, self->y = e.y;
    if (e.phase == eng::Phase::Ended) {
      self->fields["taps"] = self->fields["taps"].get<int>() + 1;
      self->fields["lastPhase"] = "ended";
      eng::setFocus(nullptr, e.id);
    }
    return true;
  });
}

}  // namespace

TEST(Harness, FindsTapsDragsAndReadsTheGamesNodes) {
  Scenario game;
  ASSERT_TRUE(game.waitForScene("scene.home"));
  EXPECT_TRUE(game.printed("scene: scene.home"));
  EXPECT_TRUE(game.printed("File found: use.data"));
  EXPECT_EQ(game.find("no such node"), nullptr);
  EXPECT_FALSE(game.tap("no such node"));

  addProbe();
  ASSERT_TRUE(game.tap("probe"));
  EXPECT_EQ(game.field("probe", "taps"), 1);
  EXPECT_EQ(game.field("probe", "lastPhase"), "ended");
  // A field the node lacks reads as JSON null instead of failing.
  EXPECT_EQ(game.field("probe", "missing"), nullptr);

  ASSERT_TRUE(game.drag("probe", 300, 200, 200));
  // A drag ends with a release too, so the listener counts it as the second tap.
  EXPECT_EQ(game.field("probe", "taps"), 2);
  eng::ObjectPtr probe = game.find("probe");
  ASSERT_NE(probe, nullptr);
  EXPECT_NEAR(probe->x, 300, 1e-9);
  EXPECT_NEAR(probe->y, 200, 1e-9);

  const nlohmann::json tree = game.dump();
  EXPECT_EQ(tree.value("scene", ""), "scene.home");
  const nlohmann::json* node = findNode(tree, "probe");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ((*node)["fields"], (nlohmann::json{{"taps", 2}, {"lastPhase", "ended"}}));
  // The position is the square's centre: 300 less half the width of 40 gives 280.
  EXPECT_EQ((*node)["bounds"]["xMin"], 280);

  EXPECT_FALSE(game.run("fly away\n"));
  const double before = eng::nowMs();
  ASSERT_TRUE(game.run("wait 500\nwait 500\n"));
  // The tolerance is one frame at 60 a second, about 16.7 ms, for both waits together. An error of
  // a whole frame in each would fail.
  EXPECT_NEAR(eng::nowMs() - before, 1000, 1000.0 / 60);
  const std::string shot = game.shot("home.png");
  ASSERT_FALSE(shot.empty());
  EXPECT_GT(fs::file_size(shot), 1000u);
}

TEST(Harness, EachRunHasItsOwnDocumentsFolderAndLeavesNoneBehind) {
  // Declared outside the block so that the paths outlive the game and the run, whose folders must
  // be gone once both are destroyed.
  std::string docs, runDir;
  {
    Scenario::Options o;
    o.files["car_list.data"] = R"([{"id": 4}])";
    Scenario game(o);
    docs = game.docs();
    EXPECT_TRUE(game.printed("File found: car_list.data"));
    game.wait(100);
    EXPECT_EQ(game.readDoc("car_list.data"), R"([{"id": 4}])");
    // Started while the outer game still exists, so the two need separate folders at the same
    // time.
    ScenarioRun run = runScenario("leftover", "wait 50\n");
    EXPECT_EQ(run.status, 0) << run.out;
    runDir = run.dir;
    EXPECT_TRUE(fs::exists(fs::path(runDir) / "docs" / "use.data"));
  }
  EXPECT_FALSE(fs::exists(docs));
  EXPECT_FALSE(fs::exists(runDir));
}
