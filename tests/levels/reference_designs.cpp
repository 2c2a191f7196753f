// The reference designs, painted through the script driver's drags and taps in content units of
// the 960 x 640 window (480 x 320), the template filling the canvas at (10, -13)-(470, 257).
// Set GRUMBCAR_SHOT_DIR to keep a screenshot of each design just before it is saved.
#include "reference_designs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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

// Every painted cell of a template: the middle of the top rows only, for the corner buttons lie
// there, then the whole width.
std::string fillAll() { return fill(60, -10, 420, 66) + fill(15, 72, 468, 252); }

// A thin line of paint, one cell wide: one stroke.
std::string scribble() {
  std::ostringstream s;
  s << "drag 1 40 210 440 90 400\nwait 20\n";
  return s.str();
}

}  // namespace

const std::vector<ReferenceDesign>& referenceDesigns() {
  static const std::vector<ReferenceDesign> designs = {
      // the sports car's body lies below the corner buttons
      {"full body", "full_body", 4, fill(15, 72, 468, 252), {}},
      {"small blob", "small_blob", 1, fill(215, 118, 262, 148), {}},
      // the camper's roof box and the upper half of its body; stickers on the roof box
      {"tall top-heavy",
       "tall_top_heavy",
       11,
       fill(92, 16, 325, 60) + fill(22, 60, 458, 136),
       {{150, 14}, {265, 14}}}};
  return designs;
}

const std::vector<ReferenceDesign>& zooDesigns() {
  static const std::vector<ReferenceDesign> designs = [] {
    std::vector<ReferenceDesign> d = referenceDesigns();
    d.push_back({"long and low", "long_low", 1, fill(20, 200, 460, 240), {}});
    d.push_back({"short and tall", "short_tall", 1, fill(205, 0, 255, 240), {}});
    d.push_back({"tiny", "tiny", 1, fill(234, 128, 246, 134), {}});
    d.push_back({"half painted", "half_painted", 2, fill(15, 30, 230, 252), {}});
    d.push_back({"heavy, stickers on the roof",
                 "heavy_roof",
                 3,
                 fillAll(),
                 {{120, 40}, {190, 40}, {260, 40}, {330, 40}, {300, 200}}});
    d.push_back({"thin scribble", "scribble", 1, scribble(), {}});
    d.push_back({"monster truck", "monster", 7, fillAll(), {}});
    d.push_back({"taxi", "taxi", 9, fillAll(), {}});
    d.push_back({"train", "train", 12, fillAll(), {}});
    return d;
  }();
  return designs;
}

namespace {

::testing::AssertionResult makeDesign(Scenario& game, const ReferenceDesign& design,
                                      const std::string& shotName) {
  if (auto on = game.waitForScene("scene.draw"); !on) return on;
  const char* shots = std::getenv("GRUMBCAR_SHOT_DIR");
  // Drawn frames are only needed for screenshots; the save captures its pictures on its own.
  eng::setDrawingEnabled(shots != nullptr);
  if (auto painted = game.run(design.paint); !painted) return painted;
  if (auto next = tapNext(game); !next) return next << " after painting";
  if (auto next = tapNext(game); !next) return next << " after the wheels";
  for (size_t k = 0; k < design.stickers.size(); ++k) {
    const std::string icon = "icon_paster" + std::to_string(k + 1);
    eng::ObjectPtr o = game.find(icon);
    if (!o) return ::testing::AssertionFailure() << "no sticker icon " << icon;
    if (auto pulled = game.run(pull(centreOf(*o), design.stickers[k].x, design.stickers[k].y));
        !pulled)
      return pulled;
  }
  if (auto next = tapNext(game); !next) return next << " after the stickers";
  if (shots) {
    fs::create_directories(shots);
    const std::string path = game.shot(shotName + ".png");
    if (!path.empty())
      fs::copy_file(path, fs::path(shots) / fs::path(path).filename(),
                    fs::copy_options::overwrite_existing);
  }
  if (auto saved = tapNext(game); !saved) return saved << " asking to save";
  return game.waitForScene("scene.level");
}

// The documents folder once `designs` were saved, in order, starting from an empty folder.
std::map<std::string, std::string> savedFiles(const std::vector<ReferenceDesign>& designs,
                                              const std::string& shotStem) {
  std::map<std::string, std::string> docs;
  for (size_t i = 0; i < designs.size(); ++i) {
    Scenario::Options o;
    o.files = docs;
    Scenario game(o);
    if (!game.waitForScene("scene.home")) break;
    eng::gotoScene("scene.draw",
                   {eng::SceneEffect::None, 0, {{"courseId", designs[i].templateId}}});
    const auto made = makeDesign(game, designs[i], shotStem + std::to_string(i + 1));
    EXPECT_TRUE(made) << designs[i].name;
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
}

}  // namespace

::testing::AssertionResult makeReferenceDesign(Scenario& game, size_t index) {
  if (index >= referenceDesigns().size())
    return ::testing::AssertionFailure() << "no reference design " << index;
  return makeDesign(game, referenceDesigns()[index],
                    "reference_design_" + std::to_string(index + 1));
}

const std::map<std::string, std::string>& referenceDesignFiles() {
  static const std::map<std::string, std::string> files =
      savedFiles(referenceDesigns(), "reference_design_");
  return files;
}

namespace {

// The zoo takes a while to paint, and every course test is a program run of its own: the first
// run after this test program was built paints it and leaves it in the build folder, the others
// read it there. A lock keeps runs side by side from painting it twice.
std::map<std::string, std::string> cachedZoo() {
  const fs::path dir = fs::path(GRUMBCAR_BIN_DIR) / "car_zoo";
  const fs::path stamp = dir / "made_by";
  std::error_code ec;
  const auto built = fs::last_write_time("/proc/self/exe", ec);
  std::ostringstream maker;
  maker << (ec ? 0 : built.time_since_epoch().count()) << " " << zooDesigns().size();
  fs::create_directories(dir, ec);
  const int lock = ::open((dir.string() + ".lock").c_str(), O_CREAT | O_RDWR, 0644);
  if (lock >= 0) ::flock(lock, LOCK_EX);
  std::map<std::string, std::string> files;
  std::ifstream was(stamp);
  std::string line;
  if (std::getline(was, line) && line == maker.str()) {
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.path() == stamp) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      files[entry.path().filename().string()] = bytes.str();
    }
  } else {
    files = savedFiles(zooDesigns(), "zoo_car_");
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    for (const auto& [name, bytes] : files) std::ofstream(dir / name, std::ios::binary) << bytes;
    if (files.count("car_list.data")) std::ofstream(stamp) << maker.str() << "\n";
  }
  if (lock >= 0) ::close(lock);
  return files;
}

}  // namespace

const std::map<std::string, std::string>& zooFiles() {
  static const std::map<std::string, std::string> files = cachedZoo();
  return files;
}
