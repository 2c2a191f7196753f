// Screen tests on the real game. `Scenario` runs it in this process: headless, virtual time,
// SDL's software renderer, a fresh documents folder per test; a check that fails while it runs
// leaves a screenshot of that moment in <build>/scenario_failures/ and the test's output shows
// what the game printed. `runScenario` runs the executable itself, exactly as QA does.
//
//   #include "scenario.h"
//
//   TEST(Home, PlayButtonOpensThePicker) {
//     Scenario game;                                // the game, started on an empty folder
//     ASSERT_TRUE(game.waitForScene("scene.home"));  // current, and its transition over
//     ASSERT_TRUE(game.tap("btn_play"));             // down and up at the centre of its bounds
//     ASSERT_TRUE(game.waitForScene("scene.select"));
//     EXPECT_EQ(game.field("cell_1", "typeName"), "bus");  // a free field the game set
//     ASSERT_TRUE(game.drag("sticker_3", 200, 150));       // to a content point, over 300 ms
//     ASSERT_TRUE(game.run("wait 500\nkey back"));         // any lines of a headless script
//     EXPECT_TRUE(game.printed("File found: car_list.data"));
//     EXPECT_EQ(game.readDoc("car_list.data"), "[]");
//   }
//
// Options set the window, platform, seed, files already in the documents folder, and what runs
// at start-up (the game's own start-up unless told otherwise):
//
//   Scenario::Options o;
//   o.windowW = 2400, o.windowH = 1080, o.platform = "Android";
//   o.files["car_list.data"] = R"([{"id": 1}])";
//   Scenario game(o);
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/display/display_object.h"

class Scenario {
 public:
  struct Options {
    int windowW = 960, windowH = 640;  // device pixels
    std::string platform;              // "" = Linux
    uint32_t seed = 0;
    std::map<std::string, std::string> files;  // documents folder contents before start-up
    std::function<void()> startup;             // empty: the game's start-up
  };

  Scenario();
  explicit Scenario(const Options& options);
  ~Scenario();
  Scenario(const Scenario&) = delete;
  Scenario& operator=(const Scenario&) = delete;

  // Lets ms of virtual time pass, frame by frame.
  void wait(double ms);
  // Frames until the named scene is current and no scene change is under way.
  ::testing::AssertionResult waitForScene(const std::string& name, double timeoutMs = 10000);
  ::testing::AssertionResult waitFor(const std::function<bool()>& done, double timeoutMs = 10000);
  std::string scene() const;

  // The first live object of that name in drawing order, or of that text for `findText`.
  eng::ObjectPtr find(const std::string& name) const;
  eng::ObjectPtr findText(const std::string& text) const;
  // A free field the game set on the named object; null when the object or field is missing.
  nlohmann::json field(const std::string& name, const std::string& key) const;

  // Touches go through the script driver, as QA's scripts do; coordinates are content units.
  ::testing::AssertionResult tap(const std::string& name);
  ::testing::AssertionResult tap(double x, double y);
  ::testing::AssertionResult drag(const std::string& name, double toX, double toY, double ms = 300);
  ::testing::AssertionResult drag(const std::string& from, const std::string& to, double ms = 300);
  ::testing::AssertionResult run(const std::string& scriptLines);

  nlohmann::json dump() const;
  // A screenshot in the run's folder; the full path, or "" when it could not be written.
  std::string shot(const std::string& file);

  // Console lines the game printed, in order (scene changes included).
  const std::vector<std::string>& lines() const { return lines_; }
  bool printed(const std::string& part) const;

  // Ends the run the way a killed process ends: no exit event. Files stay readable.
  void finish();
  const std::string& docs() const { return docs_; }
  std::string readDoc(const std::string& name) const;  // "" when missing

 private:
  void start(const Options& options);
  std::string dir_, docs_;
  std::vector<std::string> lines_;
  bool running_ = false;
};

// Centre of an object's content bounds.
eng::Point centreOf(const eng::DisplayObject& o);

struct ScenarioRun {
  int status = -1;
  std::string out;  // standard output and error (the trace)
  std::string dir;  // scratch folder holding docs/, the script and the dumps
  nlohmann::json dump(const std::string& file) const;
  std::shared_ptr<void> cleanup;  // removes `dir` unless the test failed
};

// Writes `script` to a file and runs grumbcar --headless --trace --renderer software
// --docs <dir>/docs with it.
ScenarioRun runScenario(const std::string& name, const std::string& script,
                        const std::vector<std::string>& extraArgs = {});

// Depth-first search of a dumped display tree for the first node with this name.
const nlohmann::json* findNode(const nlohmann::json& node, const std::string& name);
