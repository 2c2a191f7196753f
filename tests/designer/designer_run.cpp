// The designer is opened straight after the logo page, the way the picker would open it.
#include "designer_run.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/display/display_object.h"
#include "engine/runtime/events.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/timers.h"
#include "engine/scene/scene.h"
#include "game/scene/helper/canvas.h"
#include "game/startup.h"

namespace fs = std::filesystem;

namespace {

// Depth first, the object itself before its children, so a repeated name gives the first one met.
// The pointer is borrowed from the tree, and null means no match.
const eng::DisplayObject* findNamed(const eng::DisplayObject& o, const std::string& name) {
  if (o.name == name) return &o;
  if (auto* g = dynamic_cast<const eng::Group*>(&o))
    for (const auto& c : g->children())
      if (const eng::DisplayObject* hit = findNamed(*c, name)) return hit;
  return nullptr;
}

// Same walk as findNamed, but it goes on below a match and appends to `out` without clearing it.
void collectNamed(const eng::DisplayObject& o, const std::string& name,
                  std::vector<const eng::DisplayObject*>& out) {
  if (o.name == name) out.push_back(&o);
  if (auto* g = dynamic_cast<const eng::Group*>(&o))
    for (const auto& c : g->children()) collectNamed(*c, name, out);
}

// Takes the designer's state at one moment as plain JSON, so a test can compare moments after the
// engine is gone. Most parts are written only if their object is on the stage; a key that is
// absent therefore means the object was not found.
nlohmann::json note() {
  nlohmann::json n;
  n["scene"] = eng::currentSceneName();
  eng::Scene* s = eng::currentScene();
  if (s && s->view) n["containerIndex"] = s->view->fields.value("containerIndex", 1);
  const eng::DisplayObject& st = eng::stage();
  // The cast gives null both for a missing object and for one of another type, and the painting
  // keys are then left out.
  if (auto* head = dynamic_cast<const CanvasPart*>(findNamed(st, "headCanvas"))) {
    n["isDrawed"] = head->isDrawed;
    nlohmann::json cells = nlohmann::json::array();
    for (const auto& [id, cell] : head->shapeMsg) cells.push_back(id);
    n["cells"] = cells;
    if (auto* c = findNamed(st, "canvasGroup"))
      n["outline"] = c->fields.value("outline", nlohmann::json());
    if (head->snapshot) {
      int painted = 0;
      // Any non-zero top byte counts the texel once, so this measures how much is covered and not
      // how strongly.
      for (uint32_t px : head->snapshot->paint().rgba) painted += (px >> 24) > 0;
      n["paintedTexels"] = painted;
    }
  }
  // False here covers both hidden and absent. Only the object's own flag is read, so a hidden
  // parent does not show.
  for (const char* b : {"draw_home", "draw_home1", "draw_next1", "draw_next", "controlBar",
                        "paintPanel", "wheelPanel", "pasterPanel", "modelSign"}) {
    const eng::DisplayObject* o = findNamed(st, b);
    n["shown"][b] = o && o->isVisible;
  }
  if (const eng::DisplayObject* car = findNamed(st, "carGroup")) {
    nlohmann::json stickers = nlohmann::json::array();
    // The cast is unchecked: whatever is named carGroup has to be a Group.
    for (const auto& c : static_cast<const eng::Group*>(car)->children()) {
      if (c->fields.value("tag", "") == "head")
        stickers.push_back({{"name", c->name},
                            {"x", c->x},
                            {"y", c->y},
                            {"scale", c->xScale},
                            {"canControl", c->fields.value("canControl", false)}});
    }
    n["stickers"] = stickers;
    nlohmann::json wheels = nlohmann::json::array();
    // rfind with position 0 is a prefix test, so wheel1 and wheel2 both match.
    for (const auto& c : static_cast<const eng::Group*>(car)->children())
      if (c->name.rfind("wheel", 0) == 0)
        wheels.push_back({{"name", c->name}, {"x", c->x}, {"y", c->y}});
    n["wheels"] = wheels;
  }
  if (const eng::DisplayObject* list = findNamed(st, "wheelPanelList")) n["wheelListX"] = list->x;
  // Level select keeps the parameters it will hand to the driving scene on its view.
  if (const eng::DisplayObject* params = findNamed(st, "scene.level"))
    n["levelParams"] = params->fields.value("params", nlohmann::json());
  for (const char* listName : {"wheelPanelList", "pasterPanelList"}) {
    if (auto* list = dynamic_cast<const eng::Group*>(findNamed(st, listName)))
      for (const auto& c : list->children())
        if (c->name.rfind("icon_", 0) == 0) {
          // Content coordinates are what the scripts' touches use, so a test can start a pull
          // right at this point.
          const eng::Point at = c->localToContent(0, 0);
          n["icons"][c->name] = {at.x, at.y};
        }
  }
  if (auto* bar = dynamic_cast<const eng::Group*>(findNamed(st, "penBar")))
    for (const auto& c : bar->children()) {
      // Pens are noted by the middle of their bounds, not by their origin as the icons are.
      const eng::Box b = c->contentBounds();
      n["pens"][c->name] = {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    }
  // Unlike "shown", a button that is absent gets no entry here.
  for (const char* b : {"draw_home", "draw_home1", "draw_next1", "draw_next", "skeleton"})
    if (const eng::DisplayObject* o = findNamed(st, b)) {
      const eng::Point at = o->localToContent(0, 0);
      n["at"][b] = {at.x, at.y};
    }
  // Several objects can carry this name; the value comes from the first in tree order.
  std::vector<const eng::DisplayObject*> knobs;
  collectNamed(st, "skeleton", knobs);
  if (!knobs.empty()) n["sizeValue"] = knobs.front()->fields.value("value", 49);
  return n;
}

}  // namespace

// A missing file gives null and unreadable JSON gives a discarded value instead of an exception.
// Both fail is_object() and is_array(), which is how the tests notice.
nlohmann::json DesignerRun::file(const std::string& name) const {
  std::ifstream in(fs::path(dir) / "docs" / name);
  if (!in) return nullptr;
  return nlohmann::json::parse(in, nullptr, false);
}

nlohmann::json DesignerRun::carList() const { return file("car_list.data"); }

bool DesignerRun::exists(const std::string& name) const {
  return fs::exists(fs::path(dir) / "docs" / name);
}

// Prepares the scratch folder, writes the script, runs the game on it and returns the collected
// notes. When the setup command or the engine fails, it returns early with no notes, so callers
// check the number of notes before indexing them.
DesignerRun runDesigner(const std::string& name, const std::string& script,
                        const DesignerOptions& opts) {
  DesignerRun run;
  fs::path dir =
      fs::temp_directory_path() / ("grumbcar_designer_" + name + "_" + std::to_string(::getpid()));
  // The process id in the folder name keeps test processes apart, while runs of one name within a
  // process share the folder. That sharing is what keepDocs builds on.
  if (!opts.keepDocs) fs::remove_all(dir);
  fs::create_directories(dir / "docs");
  run.dir = dir.string();
  // Runs after docs exists and from the scratch folder, so commands can write to docs/...
  // directly.
  if (!opts.docsSetup.empty()) {
    const std::string cmd = "cd '" + dir.string() + "' && " + opts.docsSetup;
    if (std::system(cmd.c_str()) != 0) return run;
  }
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the engine is given its path.
  std::ofstream(dir / "script.txt") << script << "\nwait 50\n";
  eng::RunOptions o;
  o.headless = true;
  o.softwareRenderer = true;
  o.windowW = opts.windowW;
  o.windowH = opts.windowH;
  o.docsDir = (dir / "docs").string();
  o.scriptFile = (dir / "script.txt").string();
  o.resourceDir = GRUMBCAR_RES_DIR;
  o.platformName = opts.platform;
  if (!eng::init(o)) return run;
  const int courseId = opts.courseId;
  // Frames are drawn only for scripts that take screenshots; saving captures on its own.
  const bool shots = script.find("shot ") != std::string::npos;
  // `run` is captured by reference so the notes land in the returned object; it outlives the
  // engine, which is shut down below. The other two are copied because the timer fires later.
  eng::run([&run, courseId, shots] {
    startGame();
    eng::setDrawingEnabled(false);
    // Scripts wait 3300 ms, which leaves the scene 300 ms to open before the first touch.
    eng::performWithDelay(3000, [courseId, shots](const eng::TimerEvent&) {
      eng::setDrawingEnabled(shots);
      eng::gotoScene("scene.draw", {eng::SceneEffect::None, 0, {{"courseId", courseId}}});
    });
    eng::addKeyListener([&run](const eng::KeyEvent& k) {
      // Only the press counts; without the `down` test the release would add a second note.
      if (k.keyName == "p" && k.down) run.notes.push_back(note());
      return false;
    });
  });
  eng::shutdown();
  return run;
}

// Needs at least one point, because the release repeats the last one. Two points give a down, one
// move and an up at the second point, each followed by a 16 ms wait.
std::string stroke(int id, const std::vector<std::pair<double, double>>& points) {
  std::ostringstream s;
  for (size_t i = 0; i < points.size(); ++i) {
    const char* verb = i == 0 ? "down" : "move";
    s << verb << " " << id << " " << points[i].first << " " << points[i].second << "\nwait 16\n";
  }
  s << "up " << id << " " << points.back().first << " " << points.back().second << "\nwait 16\n";
  return s.str();
}
