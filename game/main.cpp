// grumbcar: the game, its headless driver, and the level inspector for level makers.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/files/folders.h"
#include "engine/runtime/runtime.h"
#include "game/levels/level_config.h"  // Required for: the road-piece images of a level type
#include "game/norvale/helpers/level_inspector.h"
#include "game/scene/data/parents_site.h"
#include "game/startup.h"

namespace {

// Starts the program in one of two modes. The engine takes its own options first and leaves the
// remainder to parseGameOptions, which fills this struct. For an inspected level, main returns
// what inspectLevel gives without calling eng::init; otherwise it initialises the engine, runs
// startGame and shuts down. Bad options end with status 2 and a failed init with 1.
struct GameOptions {
  std::string inspectLevel;  // set: print a level document's summary instead of playing
  std::string levelFolder;
  int levelType = 2;  // whose road-piece images the inspected document is drawn with
  // Kept apart from inspectLevel so that an empty value still selects inspecting.
  bool inspect = false;
  std::string parentsSite;  // set: the web address behind the parents' gate
};

bool parseGameOptions(const std::vector<std::string>& rest, GameOptions& out, std::string& error) {
  for (size_t i = 0; i < rest.size(); ++i) {
    const std::string& arg = rest[i];
    if (arg == "--inspect-level" || arg == "--folder" || arg == "--level-type" ||
        arg == "--parents-site") {
      // The next argument is taken as the value even if it starts with dashes.
      if (i + 1 >= rest.size()) {
        error = arg + " needs a value";
        return false;
      }
      if (arg == "--inspect-level") {
        out.inspect = true;
        out.inspectLevel = rest[++i];
      } else if (arg == "--parents-site") {
        out.parentsSite = rest[++i];
      } else if (arg == "--folder") {
        out.levelFolder = rest[++i];
      } else {
        const std::string& v = rest[++i];
        char* end = nullptr;
        long n = std::strtol(v.c_str(), &end, 10);
        // *end catches trailing text such as 3x; a number too big for long is capped by strtol and
        // fails the upper limit.
        if (v.empty() || *end || n < 1 || n > 1000) {
          error = "--level-type needs a level type number";
          return false;
        }
        out.levelType = static_cast<int>(n);
      }
    } else {
      error = "unknown option " + arg;
      return false;
    }
  }
  // Tested after the loop so the options may come in any order.
  if ((!out.levelFolder.empty() || out.levelType != 2) && !out.inspect) {
    error = "--folder and --level-type go with --inspect-level";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  eng::RunOptions opts;
  GameOptions game;
  std::vector<std::string> rest;
  std::string error;
  if (!eng::parseRunOptions(argc, argv, opts, rest, error) ||
      !parseGameOptions(rest, game, error)) {
    std::fprintf(stderr, "grumbcar: %s\n", error.c_str());
    return 2;
  }
  if (game.inspect) {
    // Set by hand because eng::init is not called on this path.
    if (!opts.resourceDir.empty()) eng::setFolderPath(eng::Folder::Resource, opts.resourceDir);
    return inspectLevel(game.inspectLevel,
                        {game.levelFolder, levelType(game.levelType).imagesSubfolder});
  }
  if (!eng::init(opts)) return 1;
  if (!game.parentsSite.empty()) setParentsSiteAddress(game.parentsSite);
  int status = eng::run(startGame);
  eng::shutdown();
  return status;
}
