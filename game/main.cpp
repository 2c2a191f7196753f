// grumbcar: the game, its headless driver, and the level inspector for level makers.
#include <SDL.h>  // Required for: the message box when the resources are missing

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/files/folders.h"
#include "engine/headless/headless.h"
#include "engine/runtime/runtime.h"
#include "game/levels/level_config.h"  // Required for: the road-piece images of a level type
#include "game/norvale/helpers/level_inspector.h"
#include "game/resources_check.h"
#include "game/scene/data/parents_site.h"
#include "game/scene/helper/window_size.h"
#include "game/startup.h"

namespace {

// Filled by parseGameOptions from the arguments that the engine's own parser hands back.
struct GameOptions {
  std::string inspectLevel;  // set: print a level document's summary instead of playing
  std::string levelFolder;
  // parseGameOptions compares against this default to see whether a type was chosen, so the two
  // values must change together.
  int levelType = 2;  // whose road-piece images the inspected document is drawn with
  // Kept apart from the file name, so an empty name still selects inspection.
  bool inspect = false;
  std::string parentsSite;  // set: the web address behind the parents' gate
  bool help = false, version = false, fullscreen = false;
};

// Written by hand: an option added to or renamed in parseGameOptions needs its line here as well.
constexpr const char* kUsage =
    "Usage: grumbcar [OPTION]...\n"
    "Paint a car and drive it through night-time courses.\n"
    "\n"
    "  --docs DIR             the folder the game keeps its cars and settings in\n"
    "                         (default: ~/.local/share/grumbcar)\n"
    "  --window WxH           window size in pixels (default: the last size, else 960x640)\n"
    "  --fullscreen           start full screen (F11 or Alt+Enter switches)\n"
    "  --resources DIR        where the pictures, sounds and fonts are\n"
    "  --parents-site URL     the http or https address behind the parents' gate\n"
    "  --headless             run without a window or sound, on virtual time, with\n"
    "                         --script FILE, --trace, --stats, --seed N, --frames N,\n"
    "                         --platform NAME, --renderer software\n"
    "  --inspect-level FILE   print a level document's summary as JSON\n"
    "                         [--folder DIR] [--level-type N]\n"
    "  --help                 print this and exit\n"
    "  --version              print the version and exit\n"
    "\n"
    "Escape goes back; on the home screen it does nothing. F11 or Alt+Enter switches full\n"
    "screen; the choice and the window's size are remembered.\n";

// Stops at the first bad argument with `error` set, and `out` may then be partly filled, so use it
// only after a true result. When an option is repeated, the last value wins.
bool parseGameOptions(const std::vector<std::string>& rest, GameOptions& out, std::string& error) {
  for (size_t i = 0; i < rest.size(); ++i) {
    const std::string& arg = rest[i];
    if (arg == "--inspect-level" || arg == "--folder" || arg == "--level-type" ||
        arg == "--parents-site") {
      // A following word that starts with two dashes does not count as a value, so "--folder
      // --help" is an error and not a folder called "--help". A single dash is accepted as the
      // start of a value.
      if (i + 1 >= rest.size() || rest[i + 1].rfind("--", 0) == 0) {
        error = arg + " needs a value";
        return false;
      }
      if (arg == "--inspect-level") {
        out.inspect = true;
        // Stepping i here consumes the value, so the loop does not read it as an option next.
        out.inspectLevel = rest[++i];
      } else if (arg == "--parents-site") {
        out.parentsSite = rest[++i];
      } else if (arg == "--folder") {
        out.levelFolder = rest[++i];
      } else {
        const std::string& v = rest[++i];
        char* end = nullptr;
        long n = std::strtol(v.c_str(), &end, 10);
        // A character left at `end` rejects input such as "3x". A number too large for long comes
        // back as the largest or smallest long and fails the range test, which runs before the
        // narrowing to int.
        if (v.empty() || *end || n < 1 || n > 1000) {
          error = "--level-type needs a level type number";
          return false;
        }
        out.levelType = static_cast<int>(n);
      }
    } else if (arg == "--help" || arg == "-h") {
      out.help = true;
    } else if (arg == "--version") {
      out.version = true;
    } else if (arg == "--fullscreen") {
      out.fullscreen = true;
    } else {
      error = "unknown option " + arg + " (see grumbcar --help)";
      return false;
    }
  }
  // Checked after the loop because --folder may come before --inspect-level on the command line.
  if ((!out.levelFolder.empty() || out.levelType != 2) && !out.inspect) {
    error = "--folder and --level-type go with --inspect-level";
    return false;
  }
  return true;
}

}  // namespace

// Exit status: 0 for a normal end, 1 when the engine does not start, 2 for bad options, 3 for
// missing resources, 4 for a script cut off by --frames. Otherwise it is what inspectLevel or
// eng::run returned.
int main(int argc, char** argv) {
  eng::RunOptions opts;
  GameOptions game;
  std::vector<std::string> rest;
  std::string error;
  // The engine's parser runs first and fills `rest`; the game's parser is skipped if that fails,
  // so `error` keeps the first message.
  if (!eng::parseRunOptions(argc, argv, opts, rest, error) ||
      !parseGameOptions(rest, game, error)) {
    std::fprintf(stderr, "grumbcar: %s\n", error.c_str());
    return 2;
  }
  // Help, version and inspection all return before eng::init, so they need no shutdown.
  if (game.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (game.version) {
    std::printf("grumbcar %s\n", GRUMBCAR_VERSION);
    return 0;
  }
  if (game.inspect) {
    // This path does not reach eng::init, which is what receives opts otherwise, so the resource
    // folder is set by hand.
    if (!opts.resourceDir.empty()) eng::setFolderPath(eng::Folder::Resource, opts.resourceDir);
    return inspectLevel(game.inspectLevel,
                        {game.levelFolder, levelType(game.levelType).imagesSubfolder});
  }
  WindowRequest window;
  window.fullscreen = game.fullscreen;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // The arguments are scanned again to learn whether a size was asked for at all, in either
    // form: "--window 960x640" or "--window=960x640".
    window.sizeGiven = window.sizeGiven || a == "--window" || a.rfind("--window=", 0) == 0;
  }
  // Set before eng::init so that the request is in place when the engine starts.
  setWindowRequest(window);
  if (!eng::init(opts)) return 1;
  if (const std::string missing = missingResources(); !missing.empty()) {
    const std::string line = "the resources folder " + eng::folderPath(eng::Folder::Resource) +
                             " does not hold the game's pictures, sounds and fonts (missing " +
                             missing + "); name the right one with --resources DIR";
    std::fprintf(stderr, "grumbcar: %s\n", line.c_str());
    // A headless run has nobody to close a message box, so it gets only the line on stderr.
    if (!opts.headless)
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Grumbcar cannot start", line.c_str(),
                               nullptr);
    eng::shutdown();
    return 3;
  }
  // Has to come before eng::run, which does not return until the game is over.
  if (!game.parentsSite.empty()) setParentsSiteAddress(game.parentsSite);
  int status = eng::run(startGame);
  // A run that --frames cut off before its script ended did not end by itself: it must not
  // look like one that did.
  if (const int line = eng::unfinishedScriptLine();
      status == 0 && line > 0 && opts.maxFrames >= 0 &&
      eng::frameNumber() >= static_cast<uint64_t>(opts.maxFrames)) {
    std::fprintf(stderr,
                 "grumbcar: --frames %ld ended the run at line %d of %s, before the script\n",
                 opts.maxFrames, line, opts.scriptFile.c_str());
    status = 4;
  }
  eng::shutdown();
  return status;
}
