// From a tap on a menu button to the next screen's first frame: building each menu screen and
// drawing its first frame, with 40 saved cars in the documents folder; resident memory after.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/display/display_object.h"
#include "engine/media/picture.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/scene.h"
#include "game/globals.h"
#include "game/startup.h"

namespace fs = std::filesystem;

namespace {

// 40 cars with pictures of the size a 960 x 640 screen saves.
void writeCars(const fs::path& docs) {
  // Clears what an earlier run left, so the folder holds exactly the cars written below.
  fs::remove_all(docs);
  fs::create_directories(docs);
  eng::PixelImage whole;
  whole.w = 920;
  whole.h = 540;
  // Widening to size_t comes before the multiplication, so the product is not computed in int.
  // Here it is 496,800 pixels.
  whole.rgba.assign(size_t(whole.w) * whole.h, 0xff3366ccu);
  eng::PixelImage thumb;
  // Three tenths of the full picture each way: 920 becomes 276 and 540 becomes 162.
  thumb.w = 276;
  thumb.h = 162;
  thumb.rgba.assign(size_t(thumb.w) * thumb.h, 0xff3366ccu);
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < 40; ++i) {
    // Consecutive numbers give each car its own file names, and the list entry below refers to its
    // files by the same suffix.
    const std::string t = std::to_string(1766500000 + i);
    eng::savePixelsPNG(whole, (docs / ("train_" + t + ".png")).string());
    eng::savePixelsPNG(thumb, (docs / ("train_" + t + "_s.png")).string());
    eng::savePixelsPNG(whole, (docs / ("head_" + t + ".png")).string());
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file.
    std::ofstream(docs / ("trainShape_" + t)) << R"({"head": {}})";
    list.push_back({{"train", {{"name", "train_" + t}, {"GridShapesFile", "trainShape_" + t}}},
                    {"head",
                     {{"name", "g1"},
                      {"saveName", "head_" + t},
                      {"wheel1", {{"name", "wheel1"}}},
                      {"wheel2", {{"name", "wheel1"}}}}}});
  }
  std::ofstream(docs / "car_list.data") << list.dump();
}

bool started = false;

// Runs the costly setup on the first benchmark that asks for it; later ones return at once. If
// init fails, started stays false, so screen reports an error and the next benchmark tries again.
void startOnce() {
  if (started) return;
  const fs::path docs = fs::temp_directory_path() / "grumbcar_bench_menus";
  writeCars(docs);
  eng::RunOptions o;
  o.headless = true;
  o.softwareRenderer = true;
  o.docsDir = docs.string();
  o.resourceDir = GRUMBCAR_RES_DIR;
  if (!eng::init(o)) return;
  startGame();
  // These frames pass before any screen is timed.
  for (int i = 0; i < 200; ++i) eng::stepFrame();
  started = true;
}

// Takes the second field of statm, the resident pages, and counts 4096 bytes for each: 512 pages
// give 2 MB. If the file cannot be read the result is 0.
double residentMB() {
  std::ifstream in("/proc/self/statm");
  long pages = 0, resident = 0;
  in >> pages >> resident;
  return resident * 4096.0 / (1024 * 1024);
}

void screen(benchmark::State& state, const std::string& name, const nlohmann::json& params) {
  startOnce();
  if (!started) {
    state.SkipWithError("the game did not start");
    return;
  }
  for (auto _ : state) {
    // With no transition effect, one step after the switch is what the timing counts as the first
    // frame.
    eng::gotoScene(name, {eng::SceneEffect::None, 0, params});
    eng::stepFrame();
  }
  // Checked after the loop, because a screen that failed to open would otherwise leave a plausible
  // time.
  if (eng::currentSceneName() != name) state.SkipWithError("the screen did not open");
  // Thirty further frames run untimed before memory is read.
  for (int i = 0; i < 30; ++i) eng::stepFrame();
  state.counters["residentMB"] = residentMB();
}

void home(benchmark::State& s) { screen(s, "scene.home", nullptr); }
void picker(benchmark::State& s) { screen(s, "scene.course", nullptr); }
void designer(benchmark::State& s) { screen(s, "scene.draw", {{"courseId", 5}}); }
void levelSelect(benchmark::State& s) {
  screen(s, "scene.level", {{"isCreateTrain", false}, {"trainID", 40}});
}
void gallery40(benchmark::State& s) { screen(s, "scene.gallery", nullptr); }

}  // namespace

// All five share one process and one started game, so the memory figure of a later screen includes
// whatever the earlier ones left behind.
BENCHMARK(home)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(picker)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(designer)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(levelSelect)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(gallery40)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_MAIN();
