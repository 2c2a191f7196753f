// The reference designs, painted through the script driver's drags and taps in content units of
// the 960 x 640 window (480 x 320), the template filling the canvas at (10, -13)-(470, 257).
// Set GRUMBCAR_SHOT_DIR to keep a screenshot of each design just before it is saved.
#include "reference_designs.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/display/display_object.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/scene.h"
#include "tests/scenario/scenario.h"

namespace fs = std::filesystem;

namespace {

// Horizontal strokes 6 units apart, so every 10-unit cell row of the box gets paint.
std::string fill(double x0, double y0, double x1, double y1) {
  std::ostringstream s;
  for (double y = y0; y <= y1; y += 6)
    s << "drag 1 " << x0 << " " << y << " " << x1 << " " << y << " 200\nwait 20\n";
  return s.str();
}

// A sticker pulled from its panel icon straight up (a sideways pull scrolls the panel), then
// across to where it is dropped.
std::string pull(eng::Point icon, double x, double y) {
  std::ostringstream s;
  s << "down 2 " << icon.x << " " << icon.y << "\nwait 16\n";
  for (int i = 1; i <= 4; ++i) s << "move 2 " << icon.x << " " << icon.y - 4 * i << "\nwait 16\n";
  for (int i = 1; i <= 10; ++i)
    s << "move 2 " << icon.x + (x - icon.x) * i / 10 << " "
      << icon.y - 16 + (y - icon.y + 16) * i / 10 << "\nwait 16\n";
  s << "up 2 " << x << " " << y << "\nwait 300\n";
  return s.str();
}

// The designer's next button that is showing: the small one while painting, dressing and
// choosing wheels, the big one asking to save.
::testing::AssertionResult tapNext(Scenario& game) {
  for (const char* name : {"draw_next", "draw_next1"}) {
    eng::ObjectPtr b = game.find(name);
    if (b && b->isVisible) {
      const eng::Point p = centreOf(*b);
      auto tapped = game.tap(p.x, p.y);
      game.wait(300);
      return tapped;
    }
  }
  return ::testing::AssertionFailure() << "no next button showing";
}

struct Steps {
  std::string paint;
  std::vector<eng::Point> stickers;  // where stickers 1, 2, ... are dropped
};

Steps stepsOf(size_t index) {
  switch (index) {
    case 0:  // the sports car's body lies below the corner buttons
      return {fill(15, 72, 468, 252), {}};
    case 1:
      return {fill(215, 118, 262, 148), {}};
    default:  // the bus's roof box and the upper half of its body; stickers on the roof box
      return {fill(92, 16, 325, 60) + fill(22, 60, 458, 136), {{150, 14}, {265, 14}}};
  }
}

}  // namespace

const std::vector<ReferenceDesign>& referenceDesigns() {
  static const std::vector<ReferenceDesign> designs = {{"full body", "full_body", 4},
                                                       {"small blob", "small_blob", 1},
                                                       {"tall top-heavy", "tall_top_heavy", 11}};
  return designs;
}

::testing::AssertionResult makeReferenceDesign(Scenario& game, size_t index) {
  if (index >= referenceDesigns().size())
    return ::testing::AssertionFailure() << "no reference design " << index;
  if (auto on = game.waitForScene("scene.draw"); !on) return on;
  const char* shots = std::getenv("GRUMBCAR_SHOT_DIR");
  // Drawn frames are only needed for screenshots; the save captures its pictures on its own.
  eng::setDrawingEnabled(shots != nullptr);
  const Steps steps = stepsOf(index);
  if (auto painted = game.run(steps.paint); !painted) return painted;
  if (auto next = tapNext(game); !next) return next << " after painting";
  if (auto next = tapNext(game); !next) return next << " after the wheels";
  for (size_t k = 0; k < steps.stickers.size(); ++k) {
    const std::string icon = "icon_paster" + std::to_string(k + 1);
    eng::ObjectPtr o = game.find(icon);
    if (!o) return ::testing::AssertionFailure() << "no sticker icon " << icon;
    if (auto pulled = game.run(pull(centreOf(*o), steps.stickers[k].x, steps.stickers[k].y));
        !pulled)
      return pulled;
  }
  if (auto next = tapNext(game); !next) return next << " after the stickers";
  if (shots) {
    fs::create_directories(shots);
    const std::string path = game.shot("reference_design_" + std::to_string(index + 1) + ".png");
    if (!path.empty())
      fs::copy_file(path, fs::path(shots) / fs::path(path).filename(),
                    fs::copy_options::overwrite_existing);
  }
  if (auto saved = tapNext(game); !saved) return saved << " asking to save";
  return game.waitForScene("scene.level");
}

const std::map<std::string, std::string>& referenceDesignFiles() {
  static const std::map<std::string, std::string> files = [] {
    std::map<std::string, std::string> docs;
    for (size_t i = 0; i < referenceDesigns().size(); ++i) {
      Scenario::Options o;
      o.files = docs;
      Scenario game(o);
      if (!game.waitForScene("scene.home")) break;
      eng::gotoScene("scene.draw",
                     {eng::SceneEffect::None, 0, {{"courseId", referenceDesigns()[i].templateId}}});
      const auto made = makeReferenceDesign(game, i);
      EXPECT_TRUE(made) << referenceDesigns()[i].name;
      if (!made) break;
      docs.clear();
      for (const auto& entry : fs::directory_iterator(game.docs())) {
        const std::string name = entry.path().filename().string();
        if (name != "car_list.data" && name.rfind("train", 0) != 0 && name.rfind("head_", 0) != 0)
          continue;  // the settings and stars of these runs are not part of the cars
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        docs[name] = bytes.str();
      }
    }
    return docs;
  }();
  return files;
}
