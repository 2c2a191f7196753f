// The scenario harness: in-process runs of the game, and runs of the real executable.
#include "scenario.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/headless/headless.h"
#include "engine/render/render.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/scene.h"
#include "game/startup.h"

namespace fs = std::filesystem;

namespace {

// Runs the game inside the test process, one fixed-length frame at a time, or as a child process
// fed a script file. An in-process run fills a scratch folder, starts the engine on it, and then
// moves on as waits and script lines are carried out; taps and drags are turned into script text
// for run(). The running Scenario is published in liveRun for the failure listener, and finish()
// withdraws it before the engine shuts down. With one such pointer and one engine behind free
// functions, runs must follow one another, not overlap.
constexpr double kFrameMs = 1000.0 / 60.0;

Scenario* liveRun = nullptr;  // the run a failing check photographs
std::string liveTest;         // its test's name, read before any check can fail

// The name goes into folder and file names, so the slashes of parameterized tests are replaced:
// Sizes/Home.Opens/0 becomes Sizes_Home.Opens_0.
std::string testName() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "outside";
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return name;
}

bool testFailed() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return info && info->result()->Failed();
}

fs::path scratchFolder(const std::string& name) {
  // The process id keeps test processes running side by side apart. Within one process the same
  // name gives the same path, so a second run in one test wipes the first one's folder.
  fs::path dir =
      fs::temp_directory_path() / ("grumbcar_scenario_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "docs");
  return dir;
}

// Photographs the screen at the moment a check fails, while the game is still in that state.
// GoogleTest holds its own lock while it reports a result: nothing here may ask it anything.
class ShotOnFailure : public ::testing::EmptyTestEventListener {
  void OnTestPartResult(const ::testing::TestPartResult& result) override {
    if (!result.failed() || !liveRun) return;
    fs::path folder = fs::path(GRUMBCAR_BIN_DIR) / "scenario_failures";
    // The error code keeps a failed folder creation from throwing in the middle of GoogleTest's
    // report.
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string file =
        (folder / (liveTest + "-" + std::to_string(++count_) + ".png")).string();
    if (eng::saveScreenshot(file))
      std::printf("scenario: screenshot of the failure: %s\n", file.c_str());
  }
  // Never reset between tests, so several failures in one test get separate pictures.
  int count_ = 0;
};

// Listeners outlive a single test, so a second one would photograph each failure twice.
// GoogleTest's list owns what is appended, hence the plain new.
void listenForFailures() {
  static bool added = false;
  if (added) return;
  added = true;
  ::testing::UnitTest::GetInstance()->listeners().Append(new ShotOnFailure);
}

// Parents are tested before their children. A removed object hides its whole subtree, and the kind
// check is what makes the cast to Group valid.
eng::ObjectPtr search(const eng::ObjectPtr& o,
                      const std::function<bool(const eng::DisplayObject&)>& hit) {
  if (!o || o->removed()) return nullptr;
  if (hit(*o)) return o;
  if (o->kind == eng::Kind::Group || o->kind == eng::Kind::Container) {
    for (const auto& c : static_cast<const eng::Group&>(*o).children()) {
      if (auto found = search(c, hit)) return found;
    }
  }
  return nullptr;
}

}  // namespace

eng::Point centreOf(const eng::DisplayObject& o) {
  eng::Box b = o.contentBounds();
  // An object without extent has no middle, so its own origin stands in.
  if (b.empty()) return o.localToContent(0, 0);
  return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

Scenario::Scenario() { start(Options{}); }

Scenario::Scenario(const Options& options) { start(options); }

void Scenario::start(const Options& options) {
  listenForFailures();
  fs::path dir = scratchFolder(testName());
  dir_ = dir.string();
  docs_ = (dir / "docs").string();
  // Written before the engine starts, so the game's start-up already finds them.
  for (const auto& [name, text] : options.files) std::ofstream(dir / "docs" / name) << text;
  eng::RunOptions o;
  o.headless = true;
  o.softwareRenderer = true;
  o.trace = true;
  o.windowW = options.windowW;
  o.windowH = options.windowH;
  o.platformName = options.platform;
  o.seed = options.seed;
  o.docsDir = docs_;
  o.resourceDir = GRUMBCAR_RES_DIR;
  o.maxFrames = 0;  // run() only starts the game; the harness steps the frames
  if (!eng::init(o)) {
    // A constructor cannot use ASSERT, so the failure is recorded and running_ stays false; later
    // calls then return a failure or an empty value.
    ADD_FAILURE() << "the engine did not start";
    return;
  }
  // Installed before eng::run so that start-up output is captured too. It holds this, which is one
  // reason a Scenario cannot be copied.
  eng::setPrintSink([this](const std::string& line) { lines_.push_back(line); });
  running_ = true;
  liveRun = this;
  liveTest = testName();
  eng::run(options.startup ? options.startup : std::function<void()>(startGame));
}

void Scenario::finish() {
  // The destructor calls this again after an explicit finish(), so a second call must do nothing.
  if (!running_) return;
  liveRun = nullptr;
  eng::shutdown();
  running_ = false;
}

Scenario::~Scenario() {
  const bool failed = testFailed();
  // After an explicit finish() the lines are not printed, but the folder is still kept.
  if (failed && running_) {
    std::printf("scenario: the game printed:\n");
    for (const auto& l : lines_) std::printf("  %s\n", l.c_str());
  }
  finish();
  std::error_code ec;
  if (failed) {
    std::printf("scenario: its folder is kept: %s\n", dir_.c_str());
  } else {
    fs::remove_all(dir_, ec);
  }
}

void Scenario::wait(double ms) {
  if (!running_) return;
  // Time passes in whole frames: wait(20) steps two, about 33.3 ms. The small tolerance in the
  // loop stops rounding from adding a 31st frame to wait(500).
  const double until = eng::nowMs() + ms;
  while (eng::nowMs() + 1e-6 < until) eng::stepFrame(kFrameMs);
}

::testing::AssertionResult Scenario::waitFor(const std::function<bool()>& done, double timeoutMs) {
  if (!running_) return ::testing::AssertionFailure() << "the game is not running";
  const double until = eng::nowMs() + timeoutMs;
  // The condition is tested before the clock, so one that already holds costs no frame and one met
  // on the last frame still passes.
  while (!done()) {
    if (eng::nowMs() >= until) {
      return ::testing::AssertionFailure()
             << "still waiting after " << timeoutMs << " ms (scene \"" << scene() << "\")";
    }
    eng::stepFrame(kFrameMs);
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult Scenario::waitForScene(const std::string& name, double timeoutMs) {
  // The name alone is not enough, since it may match while the transition is still running.
  auto result =
      waitFor([&] { return eng::currentSceneName() == name && !eng::sceneChanging(); }, timeoutMs);
  if (!result) result << " for scene \"" << name << "\"";
  return result;
}

std::string Scenario::scene() const { return running_ ? eng::currentSceneName() : ""; }

eng::ObjectPtr Scenario::find(const std::string& name) const {
  if (!running_) return nullptr;
  return search(eng::stage().shared_from_this(),
                [&](const eng::DisplayObject& o) { return o.name == name; });
}

eng::ObjectPtr Scenario::findText(const std::string& text) const {
  if (!running_) return nullptr;
  return search(eng::stage().shared_from_this(), [&](const eng::DisplayObject& o) {
    return o.kind == eng::Kind::Text && static_cast<const eng::Text&>(o).text == text;
  });
}

nlohmann::json Scenario::field(const std::string& name, const std::string& key) const {
  eng::ObjectPtr o = find(name);
  // A field that holds null looks the same as a missing one.
  if (!o || !o->fields.contains(key)) return nullptr;
  return o->fields[key];
}

::testing::AssertionResult Scenario::run(const std::string& scriptLines) {
  if (!running_) return ::testing::AssertionFailure() << "the game is not running";
  std::string error;
  if (!eng::runScriptLines(scriptLines, error)) return ::testing::AssertionFailure() << error;
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult Scenario::tap(double x, double y) {
  // The stream writes six significant digits, so 123.456789 is sent as 123.457.
  std::ostringstream s;
  s << "tap " << x << ' ' << y << '\n';
  return run(s.str());
}

::testing::AssertionResult Scenario::tap(const std::string& name) {
  eng::ObjectPtr o = find(name);
  if (!o) return ::testing::AssertionFailure() << "nothing named \"" << name << "\" to tap";
  // The touch goes to a point, not to the object, so whatever takes touches there receives it.
  eng::Point p = centreOf(*o);
  return tap(p.x, p.y);
}

::testing::AssertionResult Scenario::drag(const std::string& name, double toX, double toY,
                                          double ms) {
  eng::ObjectPtr o = find(name);
  if (!o) return ::testing::AssertionFailure() << "nothing named \"" << name << "\" to drag";
  eng::Point p = centreOf(*o);
  std::ostringstream s;
  s << "drag 0 " << p.x << ' ' << p.y << ' ' << toX << ' ' << toY << ' ' << ms << '\n';
  return run(s.str());
}

::testing::AssertionResult Scenario::drag(const std::string& from, const std::string& to,
                                          double ms) {
  // The target's centre is read once, before the drag begins; a target that moves meanwhile is not
  // followed.
  eng::ObjectPtr target = find(to);
  if (!target) return ::testing::AssertionFailure() << "nothing named \"" << to << "\" to drag to";
  eng::Point p = centreOf(*target);
  return drag(from, p.x, p.y, ms);
}

nlohmann::json Scenario::dump() const { return running_ ? eng::dumpTree() : nullptr; }

std::string Scenario::shot(const std::string& file) {
  if (!running_) return "";
  // The picture lies in the scratch folder and is deleted with it when the test passes.
  const std::string path = (fs::path(dir_) / file).string();
  return eng::saveScreenshot(path) ? path : "";
}

bool Scenario::printed(const std::string& part) const {
  for (const auto& l : lines_) {
    if (l.find(part) != std::string::npos) return true;
  }
  return false;
}

std::string Scenario::readDoc(const std::string& name) const {
  std::ifstream in(fs::path(docs_) / name, std::ios::binary);
  if (!in) return "";
  return std::string(std::istreambuf_iterator<char>(in), {});
}

nlohmann::json ScenarioRun::dump(const std::string& file) const {
  std::ifstream in(fs::path(dir) / file);
  if (!in) return nullptr;
  // Malformed text gives a discarded value instead of an exception, distinct from the null for a
  // missing file.
  return nlohmann::json::parse(in, nullptr, false);
}

ScenarioRun runScenario(const std::string& name, const std::string& script,
                        const std::vector<std::string>& extraArgs) {
  ScenarioRun run;
  fs::path dir = scratchFolder(testName() + "_" + name);
  run.dir = dir.string();
  // A shared_ptr built with a deleter runs it even for a null pointer, once the last copy of the
  // ScenarioRun is gone. The test's result is therefore asked for then, and dir is captured by
  // value because the local is gone by that time.
  run.cleanup = std::shared_ptr<void>(nullptr, [dir](void*) {
    std::error_code ec;
    if (testFailed()) {
      std::printf("scenario: its folder is kept: %s\n", dir.c_str());
    } else {
      fs::remove_all(dir, ec);
    }
  });
  std::ofstream(dir / "script.txt") << script;
  // The relative docs and script.txt arguments resolve only after the cd into the scratch folder.
  std::string cmd =
      std::string("cd '") + dir.string() + "' && '" + GRUMBCAR_BIN_DIR +
      "/grumbcar' --headless --trace --renderer software --docs docs --script script.txt";
  for (const auto& a : extraArgs) cmd += " '" + a + "'";
  cmd += " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return run;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) run.out.append(buf.data(), n);
  int st = ::pclose(p);
  // This is the shell's status, which passes on the program's exit code; -1 means the shell did
  // not exit normally.
  run.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return run;
}

// The result points into the tree passed in, so that tree must outlive it.
const nlohmann::json* findNode(const nlohmann::json& node, const std::string& name) {
  if (node.is_object() && node.value("name", "") == name) return &node;
  if (node.is_object() && node.contains("children")) {
    for (const auto& c : node["children"]) {
      if (const nlohmann::json* hit = findNode(c, name)) return hit;
    }
  }
  return nullptr;
}
