// Each run gets its own scratch folder; the test fills its documents before the game starts.
#include "menus_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>

#include "engine/media/picture.h"

namespace fs = std::filesystem;

// Runs the game binary headless in a scratch folder and gives tests the means to read what it did.
// runMenus prepares the folder, lets the test fill the documents, writes the script, waits for the
// game to end and keeps its output and exit code. Dumps are then read from the same folder and
// searched by node name, and a node's centre can be fed into the script of a later run.
nlohmann::json MenuRun::dump(const std::string& file) const {
  std::ifstream in(dir / file);
  if (!in) return nullptr;
  // Parsing does not throw: malformed text gives a discarded value, which is no object, so the
  // node searches find nothing in it.
  return nlohmann::json::parse(in, nullptr, false);
}

MenuRun runMenus(const std::string& name, const std::string& script, const DocsSetup& setup,
                 const std::vector<std::string>& extraArgs) {
  MenuRun run;
  run.dir =
      fs::temp_directory_path() / ("grumbcar_menus_" + name + "_" + std::to_string(::getpid()));
  // A folder left under the same name is emptied first. Within one process, reusing a name
  // therefore deletes the earlier run's dumps.
  fs::remove_all(run.dir);
  fs::create_directories(run.docs());
  if (setup) setup(run.docs());
  // The temporary stream closes at the end of the statement, so the script is fully written before
  // the game starts.
  std::ofstream(run.dir / "script.txt") << script;
  // The cd makes the relative docs and script paths resolve inside the run's folder.
  std::string cmd = "cd '" + run.dir.string() + "' && '" + GRUMBCAR_BIN_DIR +
                    "/grumbcar' --headless --trace --renderer software --docs docs --script "
                    "script.txt";
  // Single quotes keep an argument with spaces in one piece, so an argument must not hold a single
  // quote itself.
  for (const auto& a : extraArgs) cmd += " '" + a + "'";
  // popen reads standard output alone, so error output is merged into it.
  cmd += " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return run;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) run.out.append(buf.data(), n);
  int st = ::pclose(p);
  // A process ended by a signal has no exit code and gives -1, as does a failed popen.
  run.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return run;
}

namespace {

// A parent is added before its children, which gives depth-first order. The pointers lead into the
// caller's tree.
void collect(const nlohmann::json& n, const std::string& name,
             std::vector<const nlohmann::json*>& out) {
  if (!n.is_object()) return;
  if (n.value("name", "") == name) out.push_back(&n);
  if (n.contains("children")) {
    for (const auto& c : n["children"]) collect(c, name, out);
  }
}

// Visibility is handed down, so a hidden ancestor hides what lies below it. A hidden match does
// not end the search: a visible node of the same name elsewhere still gives true.
bool shownBelow(const nlohmann::json& n, const std::string& name, bool visible) {
  if (!n.is_object()) return false;
  // A missing key counts as visible and opaque.
  visible = visible && n.value("isVisible", true) && n.value("alpha", 1.0) > 0;
  if (n.value("name", "") == name) return visible;
  if (n.contains("children")) {
    for (const auto& c : n["children"]) {
      if (shownBelow(c, name, visible)) return true;
    }
  }
  return false;
}

}  // namespace

// The result points into the tree, so the tree must outlive it; a temporary dump will do only for
// a comparison with nullptr.
const nlohmann::json* node(const nlohmann::json& tree, const std::string& name) {
  std::vector<const nlohmann::json*> all = nodes(tree, name);
  return all.empty() ? nullptr : all.front();
}

std::vector<const nlohmann::json*> nodes(const nlohmann::json& tree, const std::string& name) {
  std::vector<const nlohmann::json*> out;
  collect(tree, name, out);
  return out;
}

bool shown(const nlohmann::json& tree, const std::string& name) {
  return shownBelow(tree, name, true);
}

std::string at(const nlohmann::json& n) {
  const nlohmann::json& b = n["bounds"];
  const double x = (b["xMin"].get<double>() + b["xMax"].get<double>()) / 2;
  const double y = (b["yMin"].get<double>() + b["yMax"].get<double>()) / 2;
  return std::to_string(x) + " " + std::to_string(y);
}

void writeJson(const fs::path& file, const nlohmann::json& v) { std::ofstream(file) << v.dump(); }

nlohmann::json readJson(const fs::path& file) {
  std::ifstream in(file);
  if (!in) return nullptr;
  return nlohmann::json::parse(in, nullptr, false);
}

nlohmann::json writeCar(const fs::path& docs, long t) {
  const std::string id = std::to_string(t);
  // A small car picture: a coloured body over two dark wheels.
  eng::PixelImage img;
  img.w = 120;
  img.h = 80;
  img.rgba.assign(size_t(img.w) * img.h, 0);
  // The top byte is opaque alpha. The odd multiplier maps different low 24 bits of t to different
  // colours, so cars with nearby ids can be told apart.
  const uint32_t colour = 0xff000000u | uint32_t((t * 2654435761u) & 0x00ffffffu);
  for (int y = 10; y < 60; ++y) {
    for (int x = 10; x < 110; ++x) img.rgba[size_t(y) * img.w + x] = colour;
  }
  // The wheels start at row 55 while the body runs to row 59, so they must be painted after it to
  // stay dark where they overlap.
  for (int y = 55; y < 78; ++y) {
    for (int x = 20; x < 45; ++x) img.rgba[size_t(y) * img.w + x] = 0xff202020u;
    for (int x = 75; x < 100; ++x) img.rgba[size_t(y) * img.w + x] = 0xff202020u;
  }
  eng::savePixelsPNG(img, (docs / ("train_" + id + ".png")).string());
  eng::savePixelsPNG(img, (docs / ("train_" + id + "_s.png")).string());
  eng::savePixelsPNG(img, (docs / ("head_" + id + ".png")).string());
  writeJson(docs / ("trainShape_" + id), {{"head", nlohmann::json::object()}});
  return {{"train", {{"name", "train_" + id}, {"GridShapesFile", "trainShape_" + id}}},
          {"head",
           {{"name", "g1"},
            {"saveName", "head_" + id},
            {"wheel1", {{"name", "wheel1"}}},
            {"wheel2", {{"name", "wheel1"}}}}}};
}
